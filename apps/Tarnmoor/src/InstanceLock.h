#pragma once
// One studio program per user session: a lock file named after the program in a folder (the home
// folder), held with the system's advisory write lock for the process's whole life. The system
// drops that lock when the process ends, however it ends, so a file that an instance left behind
// (a crash, a kill, a power cut, an older build that wrote only its process number) never keeps
// the next one off, whatever number it holds: only a running instance does. A folder that cannot
// hold the lock (none given, missing, a file, one nobody may write in, a path longer than the
// system takes) is told in one reason.

#include <wx/string.h>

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
    void release();

    // The system ties the lock to the process and drops it when any descriptor of the file in
    // this process is closed: nothing else in the program opens the lock file.
    int fd = -1;
};
