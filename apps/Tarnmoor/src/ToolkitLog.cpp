#include "ToolkitLog.h"

#include "MessageSink.h"

void ToolkitLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info)
{
    switch (level)
    {
    case wxLOG_FatalError:
    case wxLOG_Error:
        MessageSink::Get().Show(text, "Tarnmoor - Error", MessageSink::ERROR_MESSAGE);
        break;
    case wxLOG_Warning:
        MessageSink::Get().Show(text, "Tarnmoor - Warning", MessageSink::ERROR_MESSAGE);
        break;
    case wxLOG_Message:
        MessageSink::Get().Show(text, "Tarnmoor", MessageSink::INFORMATION);
        break;
    case wxLOG_Debug:
    case wxLOG_Trace:
        // Developers' lines: stderr, as the toolkit writes them anyway.
        wxLog::DoLogRecord(level, text, info);
        break;
    default:
        // Status texts (the window has no status bar), verbose notes and progress: nothing the
        // operator needs.
        break;
    }
}
