#include "kelm_win32_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelm_win32 {

namespace {

// Reads of the file wait as reads of a file do (a file ignores the flag; a share may not).
bool clearNonBlocking(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != -1;
}

}  // namespace

OpenedFile openRegularFile(const char* path) {
    OpenedFile file;
    // The look at the path only keeps devices shut; it decides nothing about what is read.
    struct stat status;
    if (stat(path, &status) != 0) {
        file.error = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.notRegular = true;
        return file;
    }
    // O_NONBLOCK: a pipe found here after all opens without waiting for a writer. O_NOCTTY: a
    // terminal found here never becomes the process's own.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        file.error = errno;
        return file;
    }
    if (fstat(descriptor, &status) != 0) {
        file.error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        file.notRegular = true;
    } else if (!clearNonBlocking(descriptor)) {
        file.error = errno;
    } else {
        file.descriptor = descriptor;
        return file;
    }
    close(descriptor);
    return file;
}

}  // namespace kelm_win32
