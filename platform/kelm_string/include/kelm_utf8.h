// UTF-8 for byte texts. Every text of the system (names, titles, labels, commands) is kept and
// counted in bytes, and holds UTF-8 wherever it goes beyond ASCII. These helpers let byte code
// keep characters whole: a limit stays a number of bytes, but a text shortened to one ends on a
// whole character, since half a character shows as rubbish on every reader.
//
// A character is a valid UTF-8 sequence (no overlong form, no surrogate, nothing above U+10FFFF).
// A byte that starts none is taken as a unit of its own and kept as it is: text from a device or
// an older file that is not UTF-8 passes through unchanged. Nothing depends on the locale.
#pragma once

#include <cstddef>
#include <string>

namespace kelm_utf8 {

// How many bytes of text[0, length) a cut to at most maxBytes keeps: length when it fits, else
// the bytes up to the end of the last whole character (or byte that starts none) within maxBytes.
std::size_t wholeCharacterLength(const char* text, std::size_t length, std::size_t maxBytes);

// How many bytes the character that starts at text[at] takes (at < length); 0 when the byte there
// starts none (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, or
// beyond U+10FFFF).
std::size_t characterLength(const char* text, std::size_t length, std::size_t at);

// A lower-case copy: every letter of ASCII, Latin-1, Latin Extended-A, -B and Additional, Greek,
// Cyrillic, Armenian and fullwidth Latin. Other characters (scripts without case among them) and
// bytes that start no character are copied unchanged. A lower-case letter may take a different
// number of bytes than its capital ("İ" gives "i").
std::string lower(const std::string& text);

// Position in text of the first place, at or after the byte position start, that reads as needle
// once both are in lower case (an empty needle is found at start); std::string::npos when none or
// when start is past the end.
std::size_t findIgnoringCase(const std::string& text, const std::string& needle, std::size_t start);

}  // namespace kelm_utf8
