#pragma once
// The application: command line, single instance, connection to the control system, the main
// window, and the event filter that turns touches into screen activity and the pop-up menu.

#include "InstanceLock.h"
#include "TarnmoorCommandLine.h"

#include <wx/app.h>

#include <memory>

class TarnmoorFrame;

class TarnmoorApp : public wxApp
{
public:
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* function, const wxChar* condition,
                         const wxChar* message) override;

    TarnmoorFrame* GetFrame() const { return frame; }
    const TarnmoorOptions& GetOptions() const { return options; }

private:
    void startDemoTimer();

    TarnmoorOptions options;
    int ownWorkstation = 0;
    TarnmoorFrame* frame = nullptr;
    InstanceLock instanceLock;
};

wxDECLARE_APP(TarnmoorApp);
