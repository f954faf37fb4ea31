#include "TarnmoorApp.h"

#include "MessageSink.h"
#include "PopupMenu.h"
#include "Screenshot.h"
#include "TarnmoorFrame.h"

#include "qvradiopel/file_path.h"
#include "vantry/VantryClient.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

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
    MessageSink::SetDefault(std::make_unique<MessageBoxSink>());

    // 1. The toolkit's own start, which parses the command line.
    if (!wxApp::OnInit())
        return false;

    // Whatever the toolkit opens by name takes the path's bytes as they were given.
    wxConvFileName = &qvradiopel::PathConversion();

    // 2. One studio program per user session. The lock lives in the home folder, whose name is
    // read byte for byte here: the toolkit would read it through the locale, which drops a
    // folder with an accent (under LANG=C) and locks elsewhere.
    instanceChecker =
        std::make_unique<wxSingleInstanceChecker>("Tarnmoor", qvradiopel::EnvironmentValue("HOME"));
    if (instanceChecker->IsAnotherRunning())
    {
        debug("another instance is already running; this one ends");
        return false;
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
    instanceChecker.reset();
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
        if (frame && !path.empty())
            debug((SaveScreenshot(frame, path) ? "screenshot saved to " : "cannot save ") +
                  qvradiopel::ShownPath(path));
        if (frame)
            frame->CloseOnRequest();
        timer->Stop();
        CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(static_cast<int>(seconds * 1000));
}
