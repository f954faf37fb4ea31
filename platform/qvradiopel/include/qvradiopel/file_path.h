// Paths between the file system and the program's text. To the file system a path is a string of
// bytes, and a person's folder may hold any: "données", "スタジオ 7", or a byte that is no UTF-8 at
// all, left by an older system. The locale's conversion, which the toolkit uses for the
// environment and for file names in a program without a display, drops a path holding a byte it
// cannot decode (under LANG=C every byte above 127). So every path that Tarnmoor and its layers
// take from the environment or a file, and every path they hand to the file system, passes
// through here instead: the rule lives in this one place.
//
// The wxString form decodes UTF-8 and keeps every other byte as a character of its own from a
// private-use plane, which turns back into the same byte; the toolkit's own file-name conversion
// in a program with a display does the same. Both ways are exact, whatever the locale.
#pragma once

#include <wx/strconv.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

namespace qvradiopel {

// The path that these bytes name, as text.
wxString PathFromBytes(const std::string& bytes);
// The bytes that the file system is given for the path.
std::string PathBytes(const wxString& path);

// The conversion itself, for the toolkit's own file-name calls: a program with a display makes it
// wxConvFileName, so that what the toolkit opens by name (its single-instance lock, a picture it
// saves) follows the same rule whatever the locale or G_FILENAME_ENCODING say.
wxMBConv& PathConversion();

// The value of a variable of the environment, byte for byte: paths and settings alike. Empty when
// the variable is unset or empty (both mean "not set").
wxString EnvironmentValue(const char* name);

// A path as a message shows it: its characters as they are, every byte that is no UTF-8 and every
// control character as \xNN.
wxString ShownPath(const wxString& path);
// Any bytes shown the same way (a line of a file), at most the first maxCharacters characters of
// them; a byte that is no UTF-8 counts as one character.
wxString ShownBytes(const std::string& bytes, std::size_t maxCharacters = std::string::npos);
// How many characters the bytes hold, counted as ShownBytes counts them.
std::size_t CharacterCount(const std::string& bytes);

}  // namespace qvradiopel
