#pragma once
// The toolkit's own messages (a file it cannot open, a lock it cannot take) go where the
// program's messages go, through the message sink. Left to the toolkit they would each open a
// modal box of its own, which TARNMOOR_MESSAGES=stderr does not reach and which keeps a timed run
// from ever ending.

#include <wx/log.h>

class ToolkitLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;
};
