#include "TarnmoorApp.h"

#include "MessageSink.h"
#include "PopupMenu.h"
#include "Screenshot.h"
#include "TarnmoorFrame.h"
#include "ToolkitLog.h"

#include "qvradiopel/file_path.h"
#include "vantry/VantryClient.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <csignal>
#include <cstdio>

namespace
{

class MessageBoxSink : public MessageSink
{
public:
    void Show(const wxString& text, const wxString& caption, Kind kind) override
    {
        wxMessageBox(text, caption, wxOK | wxCENTRE | (kind == ERROR_MESSAGE ? wxICON_ERROR : wxICON_INFORMATION));
    }
};

void debug(const wxString& line)
{
    std::fprintf(stderr, "TarnmoorApp >>>>>> %s\n", line.utf8_str().data());
}

}  // namespace

void TarnmoorApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    // Only our own table: no help switch, no verbose switch.
    TarnmoorCommandLine::Describe(parser);
}

bool TarnmoorApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    wxString error;
    if (!TarnmoorCommandLine::Read(parser, options, error))
    {
        MessageSink::Get().Show(error, "Tarnmoor - Error", MessageSink::ERROR_MESSAGE);
        return false;
    }
    return true;
}

bool TarnmoorApp::OnInit()
{
    // A write that passes the file size limit fails like any other, with its reason ("File too
    // large"), instead of ending the program by a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    MessageSink::SetDefault(std::make_unique<MessageBoxSink>());
    delete wxLog::SetActiveTarget(new ToolkitLog);

    // 1. The toolkit's own start, which parses the command line.
    if (!wxApp::OnInit())
        return false;

    // Whatever the toolkit opens by name takes the path's bytes as they were given.
    wxConvFileName = &qvradiopel::PathConversion();

    // 2. One studio program per user session. The lock lives in the home folder, whose name is
    // read byte for byte here: the toolkit would read it through the locale, which drops a
    // folder with an accent (under LANG=C) and locks elsewhere. Only a running instance keeps
    // this one off; a lock file left by one that crashed does not. A home folder that cannot
    // hold the lock must not keep the studio off the air: it is said, and the program runs on.
    const wxString home = qvradiopel::EnvironmentValue("HOME");
    wxString said;
    switch (instanceLock.Take("Tarnmoor", home, said))
    {
    case InstanceLock::HELD_BY_ANOTHER:
        debug("another instance is already running; this one ends");
        return false;
    case InstanceLock::NOT_HELD:
        debug("no single-instance lock in the home folder \"" + qvradiopel::ShownPath(home) + "\" (" + said +
              "); this instance runs without it");
        break;
    case InstanceLock::HELD:
        break;
    }

    // 3. and 4. The control system.
    VantryClient* client = GetClient();
    if (!client)
    {
        MessageSink::Get().Show("Failed to initialise Vantry client library.", "Tarnmoor - Error",
                                MessageSink::ERROR_MESSAGE);
        return false;
    }
    if ((client->Connect(true, nullptr, 0, false) & VantryClient::CONNECTED_AS_CLIENT) == 0)
    {
        MessageSink::Get().Show(
            "Failed to connect to Vantry as client. Check Vantry is running with client mode enabled",
            "Tarnmoor - Error", MessageSink::ERROR_MESSAGE);
        client->Cleanup();
        return false;
    }

    // 5. to 8.
    ownWorkstation = client->GetWorkstation();
    frame = new TarnmoorFrame(nullptr, static_cast<unsigned>(options.device), options.resizedLayout, -1);
    // The event filter sees events while the window is being destroyed.
    frame->SetDestroyedCallback([this] { frame = nullptr; });
    frame->SetAccessibility(options.accessibility);
    frame->Show();
    SetTopWindow(frame);
    client->RegisterForClosedown(frame);
    startDemoTimer();
    return true;
}

int TarnmoorApp::OnExit()
{
    if (VantryClient* client = GetClient())
        client->Cleanup();
    return 0;
}

int TarnmoorApp::FilterEvent(wxEvent& event)
{
    if (!frame || !frame->IsReady())
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_RIGHT_DOWN)
    {
        const std::unique_ptr<wxMenu> menu = CreatePopupMenu();
        frame->wake(false);
        frame->PopupMenu(menu.get(), frame->ScreenToClient(wxGetMousePosition()));
        return Event_Processed;
    }
    if (type == wxEVT_MOTION)
    {
        // Positions of mouse events are relative to the window under the pointer; compare them
        // on the screen.
        const auto& mouse = static_cast<wxMouseEvent&>(event);
        const wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        const wxPoint onScreen = window ? window->ClientToScreen(mouse.GetPosition()) : wxGetMousePosition();
        if (frame->MouseMoveCounts(onScreen))
            frame->wake(true);
    }
    return Event_Skip;
}

// A check of the toolkit's own that failed is a developer's matter: a line on stderr, never the
// toolkit's box, which would wait for a press nobody may be there to give.
void TarnmoorApp::OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                                  const wxChar* message)
{
    debug(wxString::Format("toolkit check failed at %s:%d in %s: %s %s", file, line, function, condition, message));
}

// For demonstrations: TARNMOOR_RUN_SECONDS=<n> ends the program after n seconds, first saving
// the window to TARNMOOR_SCREENSHOT=<file.png> when that is set.
void TarnmoorApp::startDemoTimer()
{
    long seconds = 0;
    if (!qvradiopel::EnvironmentValue("TARNMOOR_RUN_SECONDS").ToLong(&seconds) || seconds <= 0)
        return;
    auto* timer = new wxTimer();
    timer->Bind(wxEVT_TIMER, [this, timer](wxTimerEvent&) {
        const wxString path = qvradiopel::EnvironmentValue("TARNMOOR_SCREENSHOT");
        wxString reason;
        if (frame && !path.empty())
            debug(SaveScreenshot(frame, path, reason) ? "screenshot saved to " + qvradiopel::ShownPath(path)
                                                      : "cannot save " + qvradiopel::ShownPath(path) + ": " + reason);
        if (frame)
            frame->CloseOnRequest();
        timer->Stop();
        CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(static_cast<int>(seconds * 1000));
}
