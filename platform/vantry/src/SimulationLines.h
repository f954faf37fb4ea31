#pragma once
// The lines of the simulated control system's seed and script files, as their parsers take them,
// and how a message echoes a line.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

struct SimulationLine
{
    std::size_t number;  // from 1, as an editor counts them
    wxString text;       // the line decoded; empty when refused
    std::string bytes;   // the line as read, kept only when refused
    bool refused;        // reported already, never parsed
};

// Splits a file's bytes into lines at LF, CR LF or CR (files written on any system), a UTF-8 byte
// order mark at the very start skipped. A line that is not UTF-8, or that holds a NUL, is reported
// with origin and its number and marked refused; the lines after it keep their numbers.
std::vector<SimulationLine> SplitSimulationLines(const std::string& bytes, const wxString& origin);

// A line as a message echoes it: a byte that is no UTF-8 and every control character (a NUL among
// them) as \xNN, and of a long line only the first 200 characters, followed by its length.
wxString EchoedLine(const std::string& bytes);
wxString EchoedLine(const wxString& line);
