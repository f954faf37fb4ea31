// Reading the simulated control system's seed and script files. Both are line based (LF, CR LF or
// CR, see SimulationLines.h); '#' starts a comment; texts are written in double quotes with \" and
// \\ as escapes.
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
#include "SimulationLines.h"
#include "qvradiopel/file_path.h"
#include "qvradiopel/regular_file.h"

#include <climits>
#include <string>

namespace
{

constexpr unsigned DEFAULT_DEVICE = 28;

// Splits one line into words; a double-quoted word keeps its blanks. False on an open quote.
bool splitWords(const wxString& line, std::vector<wxString>& words, std::vector<bool>& quoted)
{
    const auto isBlank = [](wxUniChar c) { return c == ' ' || c == '\t' || c == '\r'; };
    words.clear();
    quoted.clear();
    size_t i = 0;
    while (i < line.length())
    {
        const wxUniChar c = line[i];
        if (isBlank(c))
        {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        if (c == '"')
        {
            ++i;
            wxString word;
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
        // Taken whole, not character by character: a junk line may be megabytes long.
        const size_t start = i;
        while (i < line.length() && !isBlank(line[i]))
            ++i;
        words.push_back(line.Mid(start, i - start));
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

// The file's bytes; false, with a line naming the file, when it cannot be read: only a regular
// file of a sane size is (see regular_file.h).
bool readFile(const wxString& path, std::string& bytes)
{
    std::string error;
    if (qvradiopel::ReadRegularFile(qvradiopel::PathBytes(path), bytes, error))
        return true;
    vantryDebug(wxString::Format("cannot read \"%s\": %s", qvradiopel::ShownPath(path), error));
    return false;
}

void complain(const wxString& origin, size_t lineNumber, const wxString& line, const LineNumbers& numbers)
{
    if (!numbers.OutOfRange().empty())
        vantryDebug(wxString::Format("%s:%zu: %s; line ignored: %s", qvradiopel::ShownPath(origin), lineNumber,
                                     numbers.OutOfRange(), EchoedLine(line)));
    else
        vantryDebug(wxString::Format("%s:%zu: line not understood and ignored: %s", qvradiopel::ShownPath(origin),
                                     lineNumber, EchoedLine(line)));
}

// Whether a refused line was meant as a device line: its first word, after blanks and a stray
// byte order mark, is "device".
bool wasDeviceLine(const std::string& bytes)
{
    size_t start = bytes.find_first_not_of(" \t");
    if (start == std::string::npos)
        return false;
    if (bytes.compare(start, 3, "\xEF\xBB\xBF") == 0)
        start += 3;
    const std::string keyword = "device";
    const size_t after = start + keyword.size();
    return bytes.compare(start, keyword.size(), keyword) == 0 &&
           (after == bytes.size() || std::string(" \t#").find(bytes[after]) != std::string::npos);
}

// The seed file's lines. A slot line belongs to the device of the last device line; after a device
// line that was refused, the slot lines that follow belong to no known device and are refused
// too, until the next good device line.
bool loadSeedLines(SimulatedControlSystem& system, const std::vector<SimulationLine>& lines, const wxString& origin)
{
    bool allUnderstood = true;
    unsigned device = DEFAULT_DEVICE;
    size_t refusedDeviceLine = 0;  // 0: the device is known
    std::vector<wxString> w;
    std::vector<bool> quoted;
    for (const SimulationLine& line : lines)
    {
        LineNumbers numbers;
        long long a = 0, b = 0, c = 0;
        const bool parsed = !line.refused && splitWords(line.text, w, quoted);
        if (parsed && w.empty())
            continue;
        if (parsed && w.size() == 2 && w[0] == "device" &&
            numbers.Read(w[1], "device", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, a))
        {
            device = static_cast<unsigned>(a);
            refusedDeviceLine = 0;
            continue;
        }
        if (parsed && w.size() == 3 && w[0] == "slot" &&
            numbers.Read(w[1], "slot", LOWEST_UNSIGNED, HIGHEST_UNSIGNED, a) && quoted[2])
        {
            if (refusedDeviceLine == 0)
                system.SeedSlot(device, static_cast<unsigned>(a), w[2]);
            else
            {
                vantryDebug(wxString::Format("%s:%zu: the device line %zu before it was refused; line ignored: %s",
                                             qvradiopel::ShownPath(origin), line.number, refusedDeviceLine,
                                             EchoedLine(line.text)));
                allUnderstood = false;
            }
            continue;
        }
        if (parsed && w.size() == 6 && w[0] == "studio" &&
            numbers.Read(w[1], "studio", 0, SimulatedSwitching::HIGHEST_WORKSTATION, a) && w[2] == "switch" &&
            numbers.Read(w[3], "switch", SimulatedSwitching::FIRST_SWITCH, SimulatedSwitching::LAST_SWITCH, b) &&
            w[4] == "source" && numbers.Read(w[5], "source", INT_MIN, INT_MAX, c))
        {
            system.SetStudioSource(static_cast<int>(a), static_cast<unsigned>(b), static_cast<int>(c));
            continue;
        }
        // Refused: a line that could not be read was reported when it was read.
        if (!line.refused)
            complain(origin, line.number, line.text, numbers);
        allUnderstood = false;
        if (wasDeviceLine(line.refused ? line.bytes : line.text.utf8_string()))
            refusedDeviceLine = line.number;
    }
    return allUnderstood;
}

// The script file's lines; each names its own device.
bool loadScriptLines(SimulatedControlSystem& system, const std::vector<SimulationLine>& lines,
                     const wxString& origin)
{
    bool allUnderstood = true;
    std::vector<wxString> w;
    std::vector<bool> quoted;
    for (const SimulationLine& line : lines)
    {
        LineNumbers numbers;
        long long at = 0;
        if (line.refused)
        {
            allUnderstood = false;
            continue;
        }
        if (!splitWords(line.text, w, quoted))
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
            system.ScheduleAt(atMs, [&system, onDevice, toSlot, value] {
                system.InjectRevertive(onDevice, toSlot, value);
            });
        }
        else if (understood && w[2] == "command" && w.size() == next + 1 && quoted[next])
        {
            const wxString value = w[next];
            system.ScheduleAt(atMs, [&system, onDevice, value] { system.InjectCommand(onDevice, value); });
        }
        else if (understood && w[2] == "closedown" && w.size() == 3)
            system.ScheduleAt(atMs, [&system] { system.InjectClosedown(); });
        else
        {
            complain(origin, line.number, line.text, numbers);
            allUnderstood = false;
        }
    }
    return allUnderstood;
}

}  // namespace

bool SimulatedControlSystem::LoadSeedFile(const wxString& path)
{
    std::string bytes;
    return readFile(path, bytes) && loadSeedLines(*this, SplitSimulationLines(bytes, path), path);
}

bool SimulatedControlSystem::LoadScriptFile(const wxString& path)
{
    std::string bytes;
    return readFile(path, bytes) && loadScriptLines(*this, SplitSimulationLines(bytes, path), path);
}

bool SimulatedControlSystem::LoadSeedText(const wxString& text, const wxString& origin)
{
    return loadSeedLines(*this, SplitSimulationLines(text.utf8_string(), origin), origin);
}

bool SimulatedControlSystem::LoadScriptText(const wxString& text, const wxString& origin)
{
    return loadScriptLines(*this, SplitSimulationLines(text.utf8_string(), origin), origin);
}
