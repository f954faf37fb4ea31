#include "WholeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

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

// The file that path names at the end of its chain of links: path itself when it is no link, and
// where a link names nothing (yet), the path it names, in the link's folder. Writing there keeps a
// link a link.
bool followLinks(const std::string& path, std::string& named)
{
    named = path;
    // The system's own limit on links followed in one path.
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat status;
        if (lstat(named.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        std::vector<char> content(PATH_MAX);
        const ssize_t length = readlink(named.c_str(), content.data(), content.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) == content.size())
        {
            errno = ENAMETOOLONG;
            return false;
        }
        const std::string next(content.data(), static_cast<std::size_t>(length));
        named = !next.empty() && next.front() == '/' ? next : folderOf(named) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// The system's own answer to whether this user may change the file, root's rights counted as the
// system counts them: the rename into place needs only the folder's right and would replace a
// file its user may not write. Opened without truncating, so the file keeps its content.
bool mayWrite(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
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

// A file that is replaced keeps its owner and group, where the system lets this user give them
// (root may; a user may give only a group of their own, and otherwise the new file stays theirs,
// as any file they make), and who may read it. Owner first: a change of owner clears the set-id
// bits, which the mode then puts back.
bool keepOwnerAndMode(int fd, const struct stat& existing)
{
    struct stat made;
    if (fstat(fd, &made) == 0 && (made.st_uid != existing.st_uid || made.st_gid != existing.st_gid) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0 && made.st_gid != existing.st_gid)
    {
        [[maybe_unused]] const bool grouped = fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
    }
    return fchmod(fd, existing.st_mode & 07777) == 0;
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
    std::string target;
    if (!followLinks(path, target))
    {
        error = std::strerror(errno);
        return false;
    }
    struct stat existing;
    const bool exists = lstat(target.c_str(), &existing) == 0;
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
    if (exists && !mayWrite(target))
    {
        error = std::strerror(errno);
        return false;
    }
    std::string temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    bool done = (!exists || keepOwnerAndMode(fd, existing)) && writeAll(fd, bytes) && fsync(fd) == 0;
    int failure = done ? 0 : errno;
    if (close(fd) != 0 && done)
    {
        done = false;
        failure = errno;
    }
    if (done && rename(temporary.c_str(), target.c_str()) != 0)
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
