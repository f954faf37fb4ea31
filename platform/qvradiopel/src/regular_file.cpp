/*
 * Reads a whole regular file into a string under a byte limit, or returns false with the reason in
 * words. The limit is tested twice, on the size reported at opening and on the running total while
 * reading. Whichever step fails, the caller gets an empty string, never a partial one.
 */
#include "qvradiopel/regular_file.h"

#include "kelm_win32_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace qvradiopel {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// 16777216 gives "larger than 16 MiB"; 1000, no whole number of MiB, gives "larger than 1000
// bytes".
std::string tooLarge(std::size_t maxBytes)
{
    return maxBytes % kMiB == 0 ? "larger than " + std::to_string(maxBytes / kMiB) + " MiB"
                                : "larger than " + std::to_string(maxBytes) + " bytes";
}

// Closes the descriptor on every way out of the reader. Copying is deleted because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error, std::size_t maxBytes)
{
    bytes.clear();
    // Opened without waiting and judged on what was opened: a pipe that takes the file's place
    // is never read.
    const kelm_win32::OpenedFile found = kelm_win32::openRegularFile(path.c_str());
    if (found.notRegular) {
        error = "not a regular file";
        return false;
    }
    if (found.descriptor < 0) {
        error = std::strerror(found.error);
        return false;
    }
    const Descriptor file(found.descriptor);
    struct stat opened;
    if (fstat(file.get(), &opened) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A file of exactly maxBytes passes; one more byte is refused before anything is read.
    if (static_cast<std::uintmax_t>(opened.st_size) > maxBytes) {
        error = tooLarge(maxBytes);
        return false;
    }
    // The size is only a hint: the file may grow while it is read, and some report none.
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the call before any data arrived, so nothing is lost by reading
            // again.
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (got == 0) {
            return true;
        }
        // Tested before appending, so the string never grows past the limit.
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = tooLarge(maxBytes);
            bytes.clear();
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace qvradiopel
