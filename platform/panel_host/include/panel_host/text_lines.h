// The one way the simulator reads what it reads -- site files, scenarios, layouts -- as lines,
// and the two things every reader does with a line: refuse one holding a NUL byte, and quote a
// refused one without flooding the terminal.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace panel_host {

// The whole of a regular file, or nothing. Only a regular file is read: a pipe or a device
// would never end ("not a regular file" in *reason). What was opened is what is judged, so a pipe
// that takes the file's place just before the open (a link swapped) is refused, never waited on.
// A file that cannot be opened or whose read fails part-way (a failing disk or share) gives the
// system's reason ("Input/output error"). What was read before the failure is no part of any
// content: half a file would read as a shorter one.
bool readTextFile(const std::filesystem::path& file, std::string* text, std::string* reason);

// The lines of a text, one at a time. A line ends in LF, CR LF or CR alone (a file saved by a
// tool that ends lines in CR would otherwise read as one long line); a last line without an end
// is a line, a text that ends in a line end has no empty line after it. A UTF-8 byte order mark
// at the start of the text, which some editors write, is no part of its first line. A stream
// whose reading fails ends there, its badbit set, as a stream's own reads end: the failure never
// leaves next().
class TextLines {
public:
    explicit TextLines(std::istream& in) : in_(in) {}
    // The next line, without its end; false when nothing is left.
    bool next(std::string* line);
    // The number of the line next() gave last, from 1; the count of lines once it returned false.
    int number() const { return number_; }

private:
    std::istream& in_;
    int number_ = 0;
};

// Why a line holding a NUL byte cannot be taken ("" for a line without one): a component gets
// its texts as C strings, so whatever follows the NUL would be lost without a word.
std::string nulByteFault(std::string_view line);

// A line, or a word of one, as a message quotes it: whole up to 200 characters, else its first
// 200 and its length (a junk line of megabytes would bury the message); a NUL byte shows as \0.
std::string lineEcho(std::string_view text);

}  // namespace panel_host
