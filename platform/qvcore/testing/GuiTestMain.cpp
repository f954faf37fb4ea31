// main() of the tests that need a display: a wxWidgets GUI application around GoogleTest.

#include "GuiTest.h"

#include "EventPump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/toplevel.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int SETTLE_LIMIT_MS = 10000;

// The toolkit's own assertion handler opens a modal dialog, which nobody closes under Xvfb: the
// test program would hang. A failed assertion fails the running test instead.
void failOnAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion failed in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

}  // namespace

namespace qvtest
{

void PumpEvents()
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + SETTLE_LIMIT_MS;
    while (PumpOnce())
    {
        if (wxGetLocalTimeMillis() > deadline)
        {
            ADD_FAILURE() << "events still pending after " << SETTLE_LIMIT_MS << " ms";
            return;
        }
    }
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    PumpEvents();
    while (!condition())
    {
        if (wxGetLocalTimeMillis() > deadline)
            return false;
        wxMilliSleep(5);
        PumpEvents();
    }
    return true;
}

bool WaitUntilOnScreen(wxTopLevelWindow* window)
{
    window->Raise();
    const bool onScreen = WaitFor([window] { return window->IsShownOnScreen() && window->IsActive(); });
    EXPECT_TRUE(onScreen) << "the window never appeared on the screen with the focus";
    return onScreen;
}

}  // namespace qvtest

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No accessibility bus: nothing outside the test may hold the toolkit up (nor the programs the
    // tests start, which inherit this).
    setenv("NO_AT_BRIDGE", "1", 0);
    wxSetAssertHandler(failOnAssertion);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        fprintf(stderr, "cannot start the toolkit (no display?)\n");
        return 1;
    }
    // A GUI application shows logged errors in a modal dialog at the next idle time; nobody
    // would close it under Xvfb.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // An event loop must be active for timers and posted events while the tests run.
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
