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

bool readFile(const wxString& path, wxString& text)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
    {
        vantryDebug(wxString::Format("cannot read \"%s\"", path));
        return false;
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
    return readFile(path, text) && LoadSeedText(text, path);
}

bool SimulatedControlSystem::LoadScriptFile(const wxString& path)
{
    wxString text;
    return readFile(path, text) && LoadScriptText(text, path);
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
