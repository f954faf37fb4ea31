// Reading the simulated control system's seed and script files. Both are line based; '#' starts a
// comment; texts are written in double quotes with \" and \\ as escapes.
//
// Seed file:
//   device <d>                                   following slot lines belong to device d (28)
//   slot <n> "<text>"                            the slot's text at start
//   studio <ws> switch <n> source <src>          the source studio ws puts on switch n
// Script file (times in milliseconds after the client connected):
//   at <ms> set [device <d>] slot <n> "<text>"   the control system changes a slot
//   at <ms> command [device <d>] "<text>"        another studio writes a command to slot 2
//   at <ms> closedown                            the control system closes the client down

#include "vantry/SimulatedControlSystem.h"

#include <wx/ffile.h>
#include <wx/tokenzr.h>

#include <string>

namespace
{

constexpr unsigned DEFAULT_DEVICE = 28;

// Splits one line into words; a double-quoted word keeps its blanks. False on an open quote.
bool splitWords(const wxString& line, std::vector<wxString>& words, std::vector<bool>& quoted)
{
    words.clear();
    quoted.clear();
    size_t i = 0;
    while (i < line.length())
    {
        const wxUniChar c = line[i];
        if (c == ' ' || c == '\t' || c == '\r')
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        wxString word;
        if (c == '"')
        {
            ++i;
            bool closed = false;
            while (i < line.length())
            {
                wxUniChar d = line[i++];
                if (d == '\\' && i < line.length())
                    d = line[i++];
                else if (d == '"')
                {
                    closed = true;
                    break;
                }
                word += d;
            }
            if (!closed)
                return false;
            words.push_back(word);
            quoted.push_back(true);
            continue;
        }
        while (i < line.length() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            word += line[i++];
        words.push_back(word);
        quoted.push_back(false);
    }
    return true;
}

bool toNumber(const wxString& word, long& number)
{
    return word.ToLong(&number) && number >= 0;
}

// A line's bytes as they can be shown: printable ASCII as it is, every other byte as \xNN.
wxString shownBytes(const std::string& bytes)
{
    wxString shown;
    for (const unsigned char c : bytes)
    {
        if (c >= 0x20 && c < 0x7f)
            shown += static_cast<char>(c);
        else
            shown += wxString::Format("\\x%02X", static_cast<unsigned>(c));
    }
    return shown;
}

// The file as text, decoded line by line: a line that is not UTF-8 is reported and read as an
// empty line (the lines after it keep their numbers), and the rest of the file is read as usual.
// False when the file cannot be read; badLines tells how many lines were not UTF-8.
bool readFile(const wxString& path, wxString& text, size_t& badLines)
{
    text.clear();
    badLines = 0;
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened())
    {
        char buffer[4096];
        size_t got = 0;
        while ((got = file.Read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
    }
    if (!file.IsOpened() || file.Error())
    {
        vantryDebug(wxString::Format("cannot read \"%s\"", path));
        return false;
    }
    size_t lineNumber = 0;
    for (size_t start = 0; start <= bytes.size();)
    {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        ++lineNumber;
        const wxString decoded = wxString::FromUTF8(line.data(), line.size());
        if (!line.empty() && decoded.empty())
        {
            vantryDebug(wxString::Format("%s:%zu: line not UTF-8 and ignored: %s", path, lineNumber,
                                         shownBytes(line)));
            ++badLines;
        }
        else
            text += decoded;
        if (end < bytes.size())
            text += '\n';
        start = end + 1;
    }
    return true;
}

void complain(const wxString& origin, size_t lineNumber, const wxString& line)
{
    vantryDebug(wxString::Format("%s:%zu: line not understood and ignored: %s", origin, lineNumber,
                                 line));
}

}  // namespace

bool SimulatedControlSystem::LoadSeedFile(const wxString& path)
{
    wxString text;
    size_t badLines = 0;
    return readFile(path, text, badLines) && LoadSeedText(text, path) && badLines == 0;
}

bool SimulatedControlSystem::LoadScriptFile(const wxString& path)
{
    wxString text;
    size_t badLines = 0;
    return readFile(path, text, badLines) && LoadScriptText(text, path) && badLines == 0;
}

bool SimulatedControlSystem::LoadSeedText(const wxString& text, const wxString& origin)
{
    bool allUnderstood = true;
    long device = DEFAULT_DEVICE;
    std::vector<wxString> w;
    std::vector<bool> quoted;
    size_t lineNumber = 0;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        ++lineNumber;
        if (!splitWords(line, w, quoted))
        {
            complain(origin, lineNumber, line);
            allUnderstood = false;
            continue;
        }
        long a = 0, b = 0, c = 0;
        if (w.empty())
            continue;
        if (w.size() == 2 && w[0] == "device" && toNumber(w[1], a))
            device = a;
        else if (w.size() == 3 && w[0] == "slot" && toNumber(w[1], a) && quoted[2])
            SeedSlot(device, a, w[2]);
        else if (w.size() == 6 && w[0] == "studio" && toNumber(w[1], a) && w[2] == "switch" &&
                 toNumber(w[3], b) && w[4] == "source" && w[5].ToLong(&c))
            SetStudioSource(a, b, c);
        else
        {
            complain(origin, lineNumber, line);
            allUnderstood = false;
        }
    }
    return allUnderstood;
}

bool SimulatedControlSystem::LoadScriptText(const wxString& text, const wxString& origin)
{
    bool allUnderstood = true;
    std::vector<wxString> w;
    std::vector<bool> quoted;
    size_t lineNumber = 0;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        ++lineNumber;
        long at = 0;
        if (!splitWords(line, w, quoted))
            w = {"?"};
        if (w.empty())
            continue;
        bool understood = w.size() >= 3 && w[0] == "at" && toNumber(w[1], at);
        size_t next = 3;
        long device = DEFAULT_DEVICE;
        if (understood && w.size() >= next + 2 && w[next] == "device")
        {
            understood = toNumber(w[next + 1], device);
            next += 2;
        }
        long slot = 0;
        if (understood && w[2] == "set" && w.size() == next + 3 && w[next] == "slot" &&
            toNumber(w[next + 1], slot) && quoted[next + 2])
        {
            const wxString value = w[next + 2];
            ScheduleAt(at, [this, device, slot, value] { InjectRevertive(device, slot, value); });
        }
        else if (understood && w[2] == "command" && w.size() == next + 1 && quoted[next])
        {
            const wxString value = w[next];
            ScheduleAt(at, [this, device, value] { InjectCommand(device, value); });
        }
        else if (understood && w[2] == "closedown" && w.size() == 3)
            ScheduleAt(at, [this] { InjectClosedown(); });
        else
        {
            complain(origin, lineNumber, line);
            allUnderstood = false;
        }
    }
    return allUnderstood;
}
