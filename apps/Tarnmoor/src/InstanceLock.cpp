#include "InstanceLock.h"

#include "qvradiopel/file_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

// Why the folder cannot hold a lock file, or nothing when it is a folder at all.
wxString folderProblem(const wxString& folder)
{
    if (folder.empty())
        return "no folder given";
    struct stat status;
    if (stat(qvradiopel::PathBytes(folder).c_str(), &status) != 0)
        return wxString(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return "not a folder";
    return "";
}

}  // namespace

InstanceLock::~InstanceLock()
{
    release();
}

void InstanceLock::release()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

InstanceLock::Outcome InstanceLock::Take(const wxString& name, const wxString& folder, wxString& reason)
{
    release();
    reason = folderProblem(folder);
    if (!reason.empty())
        return NOT_HELD;
    const std::string path = qvradiopel::PathBytes(folder) + "/" + qvradiopel::PathBytes(name);
    // Never through a link, never waiting on a pipe or device of that name, and never handed on
    // to a program this one starts.
    const int opened = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (opened < 0)
    {
        reason = wxString(std::strerror(errno));
        return NOT_HELD;
    }
    struct stat status;
    if (fstat(opened, &status) != 0)
        reason = wxString(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        reason = "the lock file is not a regular file";
    if (!reason.empty())
    {
        close(opened);
        return NOT_HELD;
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(opened, F_SETLK, &whole) != 0)
    {
        const int failure = errno;
        close(opened);
        if (failure == EACCES || failure == EAGAIN)
            return HELD_BY_ANOTHER;
        reason = wxString(std::strerror(failure));
        return NOT_HELD;
    }
    fd = opened;
    // Which process holds it, for a person who looks. Only the lock counts: a number that cannot
    // be written changes nothing.
    const std::string number = std::to_string(getpid()) + "\n";
    [[maybe_unused]] const bool noted =
        ftruncate(fd, 0) == 0 && pwrite(fd, number.data(), number.size(), 0) == static_cast<ssize_t>(number.size());
    return HELD;
}
