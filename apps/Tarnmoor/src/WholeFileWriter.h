#pragma once
// Writing a whole file that the program is given by name (the screenshot). Such a path may name
// anything: a pipe nobody reads would block the open for ever, a device takes the bytes or fails
// without holding a file, and a write may fail half-way (a full disk, a file size limit) or only
// when the last bytes reach the disk. So the file is written beside its place under a name of its
// own, flushed to the disk and checked, and only then renamed into place: the path holds its old
// content or the whole new one, never a part.

#include <string>

// Makes bytes the content of the file at path, a regular file or a new one in an existing folder.
// A link is written through: the file at the end of its chain (or the path a link to nothing
// names) gets the bytes, and the link stays. A replaced file keeps its mode, and its owner and group
// where the system lets this user give them. False, with the reason in error, when path names a
// folder, pipe, device or other special file ("a folder, not a regular file", ...), a file its
// user may not write ("Permission denied": it is left as it was), or when any step fails (the
// system's reason, such as "No space left on device" or "File too large"); the temporary file is
// removed then.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);
