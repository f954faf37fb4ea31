#include "InstanceLock.h"

#include "qvradiopel/file_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// Never through a link, never waiting on a pipe or device of that name, and never handed on to a
// program this one starts.
constexpr int openFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

// Replaced (removed, or another file put in its place) between the open and the lock more often
// than two starts at one moment can make it: something else keeps changing the path.
constexpr int attemptsAtMost = 100;

wxString systemReason()
{
    return wxString(std::strerror(errno));
}

// Why the folder cannot hold a lock file, or nothing when it is a folder at all.
wxString folderProblem(const wxString& folder)
{
    if (folder.empty())
        return "no folder given";
    struct stat status;
    if (stat(qvradiopel::PathBytes(folder).c_str(), &status) != 0)
        return systemReason();
    if (!S_ISDIR(status.st_mode))
        return "not a folder";
    return "";
}

// What an instance writes into the lock file: its process number, ended by a new line (an older
// build ended it with a zero byte). Nothing at all is what a start leaves that ended between
// making the file and writing into it.
bool holdsOnlyAProcessNumber(const char* content, ssize_t size)
{
    ssize_t digits = 0;
    while (digits < size && content[digits] >= '0' && content[digits] <= '9')
        ++digits;
    if (digits == size)
        return digits <= 10;
    return digits > 0 && digits <= 10 && digits + 1 == size && (content[digits] == '\n' || content[digits] == '\0');
}

bool sameFile(const struct stat& one, dev_t device, ino_t inode)
{
    return one.st_dev == device && one.st_ino == inode;
}

// The file at path opened once more, for writing too (which changes nothing in it), when path
// still names the file of that device and inode; else -1.
int reopenForWriting(const std::string& path, dev_t device, ino_t inode)
{
    const int writable = open(path.c_str(), O_RDWR | openFlags);
    struct stat status;
    if (writable >= 0 && (fstat(writable, &status) != 0 || !sameFile(status, device, inode)))
    {
        close(writable);
        return -1;
    }
    return writable;
}

}  // namespace

InstanceLock::~InstanceLock()
{
    release();
}

void InstanceLock::release()
{
    if (fd < 0)
        return;
    // Removed while still locked, so that a start which opened this file meanwhile finds, once it
    // holds the lock, that the path no longer names it, and tries again on the path.
    struct stat now;
    if (own && lstat(path.c_str(), &now) == 0 && sameFile(now, device, inode))
        unlink(path.c_str());
    close(fd);
    fd = -1;
    own = false;
}

InstanceLock::Outcome InstanceLock::Take(const wxString& name, const wxString& folder, wxString& reason)
{
    release();
    reason = folderProblem(folder);
    if (!reason.empty())
        return NOT_HELD;
    path = qvradiopel::PathBytes(folder) + "/" + qvradiopel::PathBytes(name);
    for (int attempt = 0; attempt < attemptsAtMost; ++attempt)
    {
        switch (tryOnce(reason))
        {
        case TAKEN:
            return HELD;
        case TAKEN_BY_ANOTHER:
            return HELD_BY_ANOTHER;
        case REFUSED:
            return NOT_HELD;
        case REPLACED:
            break;
        }
    }
    reason = "the lock file keeps being replaced";
    return NOT_HELD;
}

InstanceLock::Attempt InstanceLock::tryOnce(wxString& reason)
{
    // Made new, or else opened as it is, for reading only: that takes nothing but a read right,
    // cannot fail on a program being run from that file, and changes nothing in it.
    bool made = true;
    int opened = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | openFlags, 0644);
    if (opened < 0 && errno == EEXIST)
    {
        made = false;
        opened = open(path.c_str(), O_RDONLY | openFlags);
        if (opened < 0 && errno == ENOENT)
            return REPLACED;
    }
    if (opened < 0)
    {
        reason = systemReason();
        return REFUSED;
    }
    struct stat locked;
    if (fstat(opened, &locked) != 0)
        reason = systemReason();
    else if (!S_ISREG(locked.st_mode))
        reason = "the lock file is not a regular file";
    else if (!lockWhole(opened, locked))
        reason = errno == EWOULDBLOCK ? "" : systemReason();
    else
    {
        // The file may have been removed by the instance that held it, as it ended, or replaced,
        // after this open: a lock on a file the path no longer names keeps nobody off.
        struct stat named;
        const bool isNamed = lstat(path.c_str(), &named) == 0;
        if (!isNamed && errno != ENOENT)
            reason = systemReason();
        else if (!isNamed || !sameFile(named, locked.st_dev, locked.st_ino))
        {
            close(opened);
            return REPLACED;
        }
        else
        {
            fd = opened;
            device = locked.st_dev;
            inode = locked.st_ino;
            noteNumberIfOwn(made);
            return TAKEN;
        }
    }
    close(opened);
    return reason.empty() ? TAKEN_BY_ANOTHER : REFUSED;
}

bool InstanceLock::lockWhole(int& opened, const struct stat& file)
{
    if (flock(opened, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EBADF)
        return false;
    // A network file system that keeps such locks as locks on the file's bytes wants a write right
    // for them.
    const int writable = reopenForWriting(path, file.st_dev, file.st_ino);
    if (writable < 0)
    {
        errno = EBADF;
        return false;
    }
    close(opened);
    opened = writable;
    return flock(opened, LOCK_EX | LOCK_NB) == 0;
}

void InstanceLock::noteNumberIfOwn(bool made)
{
    int writer = -1;
    if (made)
    {
        // Readable by everyone whatever the user's file mask, so that a start of another user
        // with this home folder (root's, say) needs no more than it has.
        [[maybe_unused]] const bool shared = fchmod(fd, 0644) == 0;
        writer = fd;
    }
    else
    {
        char held[16];
        const ssize_t size = pread(fd, held, sizeof held, 0);
        if (size < 0 || size == static_cast<ssize_t>(sizeof held) || !holdsOnlyAProcessNumber(held, size))
            return;
        writer = reopenForWriting(path, device, inode);
    }
    own = true;
    // Which process holds it, for a person who looks. Only the lock counts: a number that cannot
    // be written (a file left by another user) changes nothing.
    if (writer >= 0)
    {
        const std::string number = std::to_string(getpid()) + "\n";
        [[maybe_unused]] const bool noted = ftruncate(writer, 0) == 0 &&
            pwrite(writer, number.data(), number.size(), 0) == static_cast<ssize_t>(number.size());
    }
    if (writer >= 0 && writer != fd)
        close(writer);
}
