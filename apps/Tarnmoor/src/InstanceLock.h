#pragma once
// One studio program per user session: the toolkit's lock file in a folder (the home folder).
// A folder that cannot hold it (none given, missing, a file, one nobody may write in, a path
// longer than the system takes) is told in one reason instead of the toolkit's own boxes.

#include <wx/string.h>

#include <memory>

class wxSingleInstanceChecker;

class InstanceLock
{
public:
    enum Outcome
    {
        HELD,            // this instance holds the lock
        HELD_BY_ANOTHER, // another running instance holds it
        NOT_HELD         // the folder cannot hold it: see the reason
    };

    InstanceLock();
    ~InstanceLock();

    // Takes the lock called name in folder. reason says why it is NOT_HELD, or, when the lock is
    // held, what the toolkit noted on the way (a stale lock removed), else nothing.
    Outcome Take(const wxString& name, const wxString& folder, wxString& reason);

private:
    std::unique_ptr<wxSingleInstanceChecker> checker;
};
