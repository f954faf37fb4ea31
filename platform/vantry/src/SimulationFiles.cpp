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

#include "SimulatedSwitching.h"
#include "qvradiopel/regular_file.h"

#include <wx/tokenzr.h>

#include <climits>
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

// The numbers of one line. A word that is a whole number but lies outside the range of what it
// stands for is remembered, so that the line is refused for that reason rather than read as
// another number.
class LineNumbers
{
public:
    // True when word is a whole number from lowest to highest.
    bool Read(const wxString& word, const char* name, long long lowest, long long highest, long long& number)
    {
        if (!isWholeNumber(word))
            return false;
        if (word.ToLongLong(&number) && number >= lowest && number <= highest)
            return true;
        if (m_outOfRange.empty())
            m_outOfRange = wxString::Format("%s %s is out of range (%lld to %lld)", name, word, lowest, highest);
        return false;
    }
    // What was out of range; empty when nothing was.
    const wxString& OutOfRange() const { return m_outOfRange; }

private:
    static bool isWholeNumber(const wxString& word)
    {
        const size_t first = !word.empty() && (word[0] == '-' || word[0] == '+') ? 1 : 0;
        if (first == word.length())
            return false;
        for (size_t i = first; i < word.length(); ++i)
            if (word[i] < '0' || word[i] > '9')
                return false;
        return true;
    }

    wxString m_outOfRange;
};

// The ranges of the files' numbers: devices and slots are unsigned, studios and switches those
// of the switching rules, sources ints, times longs.
constexpr long long LOWEST_UNSIGNED = 0;
constexpr long long HIGHEST_UNSIGNED = UINT_MAX;
constexpr long long LOWEST_TIME = 0;
constexpr long long HIGHEST_TIME = LONG_MAX;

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
// False, with a line naming the file, when it cannot be read: only a regular file of a sane size
// is (see regular_file.h); badLines tells how many lines were not UTF-8.
bool readFile(const wxString& path, wxString& text, size_t& badLines)
{
    text.clear();
    badLines = 0;
    std::string bytes;
    std::string error;
    if (!qvradiopel::ReadRegularFile(std::string(path.fn_str()), bytes, error))
    {
        vantryDebug(wxString::Format("cannot read \"%s\": %s", path, error));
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

void complain(const wxString& origin, size_t lineNumber, const wxString& line, const LineNumbers& numbers)
{
    if (!numbers.OutOfRange().empty())
        vantryDebug(wxString::Format("%s:%zu: %s; line ignored: %s", origin, lineNumber, numbers.OutOfRange(), line));
    else
        vantryDebug(wxString::Format("%s:%zu: line not understood and ignored: %s", origin, lineNumber, line));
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
    unsigned device = DEFAULT_DEVICE;
    std::vector<wxString> w;
    std::vector<bool> quoted;
    size_t lineNumber = 0;
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        ++lineNumber;
        LineNumbers numbers;
        if (!splitWords(line, w, quoted))
        {
            complain(origin, lineNumber, line, numbers);
            allUnderstood = false;
            continue;
        }
        long long a = 0, b = 0, c = 0;
        if (w.empty())
            continue;
        if (w.size() == 2 && w[0] == "device" && numbers.Read(w[1], "device", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, a))
            device = static_cast<unsigned>(a);
        else if (w.size() == 3 && w[0] == "slot" &&
                 numbers.Read(w[1], "slot", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, a) && quoted[2])
            SeedSlot(device, static_cast<unsigned>(a), w[2]);
        else if (w.size() == 6 && w[0] == "studio" &&
                 numbers.Read(w[1], "studio", 0, SimulatedSwitching::HIGHEST_WORKSTATION, a) && w[2] == "switch" &&
                 numbers.Read(w[3], "switch", SimulatedSwitching::FIRST_SWITCH,
                              SimulatedSwitching::LAST_SWITCH, b) && w[4] == "source" &&
                 numbers.Read(w[5], "source", INT_MIN, INT_MAX, c))
            SetStudioSource(static_cast<int>(a), static_cast<unsigned>(b), static_cast<int>(c));
        else
        {
            complain(origin, lineNumber, line, numbers);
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
        LineNumbers numbers;
        long long at = 0;
        if (!splitWords(line, w, quoted))
            w = {"?"};
        if (w.empty())
            continue;
        bool understood = w.size() >= 3 && w[0] == "at" && numbers.Read(w[1], "time", LOWEST_TIME, HIGHEST_TIME, at);
        size_t next = 3;
        long long device = DEFAULT_DEVICE;
        if (understood && w.size() >= next + 2 && w[next] == "device")
        {
            understood = numbers.Read(w[next + 1], "device", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, device);
            next += 2;
        }
        long long slot = 0;
        const long atMs = static_cast<long>(at);
        const unsigned onDevice = static_cast<unsigned>(device);
        if (understood && w[2] == "set" && w.size() == next + 3 && w[next] == "slot" &&
            numbers.Read(w[next + 1], "slot", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, slot) && quoted[next + 2])
        {
            const wxString value = w[next + 2];
            const unsigned toSlot = static_cast<unsigned>(slot);
            ScheduleAt(atMs, [this, onDevice, toSlot, value] { InjectRevertive(onDevice, toSlot, value); });
        }
        else if (understood && w[2] == "command" && w.size() == next + 1 && quoted[next])
        {
            const wxString value = w[next];
            ScheduleAt(atMs, [this, onDevice, value] { InjectCommand(onDevice, value); });
        }
        else if (understood && w[2] == "closedown" && w.size() == 3)
            ScheduleAt(atMs, [this] { InjectClosedown(); });
        else
        {
            complain(origin, lineNumber, line, numbers);
            allUnderstood = false;
        }
    }
    return allUnderstood;
}
