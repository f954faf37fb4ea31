/*
 * Cuts the bytes of a simulation file into numbered lines and decodes each from UTF-8. A line that
 * can't be decoded is reported at once and kept as raw bytes, so that the parser can still look at
 * what it was. EchoedLine gives messages a bounded form of a line.
 */
#include "SimulationLines.h"

#include "qvradiopel/file_path.h"
#include "vantry/SimulatedControlSystem.h"

#include <utility>

namespace
{

// A junk line of megabytes must not flood the output: this much of it tells what it was.
constexpr std::size_t ECHOED_CHARACTERS = 200;

const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The reason a line cannot be parsed at all; empty when it can.
wxString refusal(const std::string& line, const wxString& decoded)
{
    // FromUTF8 returns an empty string for invalid bytes, so an empty result from a line that had
    // bytes means the decoding failed.
    if (!line.empty() && decoded.empty())
        return "line not UTF-8 and ignored";
    if (line.find('\0') != std::string::npos)
        return "line holds a NUL byte; line ignored";
    return wxString();
}

}  // namespace

std::vector<SimulationLine> SplitSimulationLines(const std::string& bytes, const wxString& origin)
{
    std::vector<SimulationLine> lines;
    std::size_t start = bytes.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0 ? BYTE_ORDER_MARK.size() : 0;
    // A line break at the very end yields one more, empty line, and empty input yields a single
    // empty line.
    for (std::size_t number = 1; start <= bytes.size(); ++number)
    {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // In "a\r\nb" the break at 1 is two bytes long, so the next line starts at 3. Without a
        // further break, end is the size and start passes it, which ends the loop.
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);

        wxString decoded = wxString::FromUTF8(line.data(), line.size());
        const wxString reason = refusal(line, decoded);
        if (reason.empty())
        {
            lines.push_back(SimulationLine{number, std::move(decoded), std::string(), false});
            continue;
        }
        // The echo needs the bytes, so it must come before they are moved into the result.
        vantryDebug(
            wxString::Format("%s:%zu: %s: %s", qvradiopel::ShownPath(origin), number, reason, EchoedLine(line)));
        lines.push_back(SimulationLine{number, wxString(), std::move(line), true});
    }
    return lines;
}

wxString EchoedLine(const std::string& bytes)
{
    const std::size_t characters = qvradiopel::CharacterCount(bytes);
    if (characters <= ECHOED_CHARACTERS)
        return qvradiopel::ShownBytes(bytes);
    // A line of 250 characters shows its first 200, then "... (250 characters)".
    return wxString::Format("%s... (%zu characters)", qvradiopel::ShownBytes(bytes, ECHOED_CHARACTERS), characters);
}

wxString EchoedLine(const wxString& line)
{
    return EchoedLine(line.utf8_string());
}
