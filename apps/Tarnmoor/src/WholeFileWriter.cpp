#include "WholeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace
{

std::string specialKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A file of its own beside the target, created new (never an existing pipe or device of that
// name), so nothing else writes into it.
int createBeside(const std::string& path, std::string& temporary)
{
    const std::string stem = folderOf(path) + "/.tarnmoor-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        temporary = stem + std::to_string(attempt);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t put = write(fd, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
        {
            if (put == 0)
                errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    struct stat existing;
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
    {
        error = std::strerror(errno);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode))
    {
        error = specialKind(existing.st_mode) + ", not a regular file";
        return false;
    }
    std::string temporary;
    const int fd = createBeside(path, temporary);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    // A file that is replaced keeps who may read it.
    bool done = (!exists || fchmod(fd, existing.st_mode & 07777) == 0) && writeAll(fd, bytes) && fsync(fd) == 0;
    int failure = done ? 0 : errno;
    if (close(fd) != 0 && done)
    {
        done = false;
        failure = errno;
    }
    if (done && rename(temporary.c_str(), path.c_str()) != 0)
    {
        done = false;
        failure = errno;
    }
    if (!done)
    {
        unlink(temporary.c_str());
        error = std::strerror(failure);
    }
    return done;
}
