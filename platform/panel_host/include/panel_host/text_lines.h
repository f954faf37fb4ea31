// The one way the simulator splits what it reads -- site files, scenarios, layouts -- into lines.
#pragma once

#include <istream>
#include <string>

namespace panel_host {

// The next line of in, without its end: a line ends in LF, CR LF or CR alone (a file saved by
// a tool that ends lines in CR would otherwise read as one long line). False when nothing is
// left; a last line without an end is a line, a file that ends in a line end has no empty line
// after it.
bool readLine(std::istream& in, std::string* line);

}  // namespace panel_host
