// Reading a whole file that Tarnmoor or its layers are given by name (model, TX chain, workstation
// names, launch.ini, the simulated control system's seed and script). Such a path may name
// anything: a pipe nobody writes would block the open for ever, a device such as /dev/zero never
// ends, a huge file would be read into memory whole. Only a regular file is read, and only when it
// is no larger than a bound that none of these files comes near. Plain C++ and POSIX, so that
// every layer can use it, whatever part of wxWidgets it links.
#pragma once

#include <cstddef>
#include <string>

namespace qvradiopel {

// The largest file read: real ones are a few kilobytes.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// The file's bytes. False, with the reason in error ("not a regular file", "larger than 16 MiB",
// or the system's reason, such as "No such file or directory"), when path names no regular file,
// one larger than maxBytes, or one that cannot be read. Never waits for a writer.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error,
                     std::size_t maxBytes = kMaxFileBytes);

}  // namespace qvradiopel
