#pragma once
// One studio program per user session: a lock file named after the program in a folder (the home
// folder), held with the system's lock on an open file (flock) for the process's whole life. The
// system drops that lock when the process ends, however it ends, so a file that an instance left
// behind (a crash, a kill, a power cut, an older build that wrote only its process number) never
// keeps the next one off, whatever number it holds: only a running instance does.
//
// The lock takes only a read right, so the file is opened for reading: whatever lies at the lock's
// place (a note of the user's, a copy of the program itself, a file of another user's) is locked
// as it is and never changed. Only a file of the lock's own (one this instance made, or one that
// holds nothing but a process number, as every instance writes) gets this instance's number and is
// removed at a normal end. A folder that cannot hold the lock (none given, missing, a file, one
// where no file can be made, a path longer than the system takes) is told in one reason.

#include <wx/string.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

class InstanceLock
{
public:
    enum Outcome
    {
        HELD,            // this instance holds the lock
        HELD_BY_ANOTHER, // another running instance holds it
        NOT_HELD         // the folder cannot hold it: see the reason
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock called name in folder and keeps it until this object goes. reason says why
    // it is NOT_HELD (the system's words where the system refused), else nothing.
    Outcome Take(const wxString& name, const wxString& folder, wxString& reason);

private:
    enum Attempt
    {
        TAKEN,
        TAKEN_BY_ANOTHER,
        REFUSED,
        REPLACED  // the path no longer names the file that was locked: try again
    };
    Attempt tryOnce(wxString& reason);
    // Locks the whole of the open file (of which file is the status) for this instance alone;
    // false with errno EWOULDBLOCK when another holds it. May put another descriptor of the same
    // file in place of opened.
    bool lockWhole(int& opened, const struct stat& file);
    void noteNumberIfOwn(bool made);
    void release();

    std::string path;
    // The lock belongs to this open file, not to the process: another open and close of the same
    // file in the program leaves it held.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    // The file is the lock's own: it is removed when the lock is given up.
    bool own = false;
};
