#include "InstanceLock.h"

#include "qvradiopel/file_path.h"

#include <wx/log.h>
#include <wx/snglinst.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace
{

// Keeps what the toolkit says while it takes the lock: its first complaint is the reason, and
// nothing of it reaches the screen.
class CollectingLog : public wxLog
{
public:
    wxString said;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message && said.empty())
            said = text;
    }
};

// Puts the collecting log in place for its lifetime.
class CollectedLog
{
public:
    CollectedLog() : previous(wxLog::SetActiveTarget(&log)) {}
    ~CollectedLog() { wxLog::SetActiveTarget(previous); }
    CollectedLog(const CollectedLog&) = delete;
    CollectedLog& operator=(const CollectedLog&) = delete;
    const wxString& Said() const { return log.said; }

private:
    CollectingLog log;
    wxLog* previous;
};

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

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

InstanceLock::Outcome InstanceLock::Take(const wxString& name, const wxString& folder, wxString& reason)
{
    checker.reset();
    reason = folderProblem(folder);
    if (!reason.empty())
        return NOT_HELD;
    // The toolkit tells each of its failures (no file could be made there, a lock file of the
    // wrong kind, owner or content) only as a log message.
    const CollectedLog collected;
    auto taken = std::make_unique<wxSingleInstanceChecker>();
    const bool created = taken->Create(name, folder);
    reason = collected.Said();
    if (!created)
    {
        if (reason.empty())
            reason = "the lock file cannot be made there";
        return NOT_HELD;
    }
    checker = std::move(taken);
    return checker->IsAnotherRunning() ? HELD_BY_ANOTHER : HELD;
}
