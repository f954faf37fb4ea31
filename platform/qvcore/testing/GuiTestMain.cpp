// main() of the tests that need a display: a wxWidgets GUI application around GoogleTest.

#include "GuiTest.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <gtest/gtest.h>

namespace qvtest
{

void PumpEvents()
{
    for (int round = 0; round < 20; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop)
        {
            while (loop->Pending())
                loop->Dispatch();
        }
        wxTheApp->ProcessIdle();
        if (!wxTheApp->HasPendingEvents())
            break;
    }
}

}  // namespace qvtest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    // An event loop must be active for timers and posted events while the tests run.
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
