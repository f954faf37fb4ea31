// The window as built: every control at its place with its id's name, the rows, the pages and the
// state at the end of construction, and a screenshot of the started window.

#include "FrameFixture.h"
#include "Screenshot.h"

#include <wx/app.h>
#include <wx/filename.h>

#include <set>
#include <vector>

namespace
{

using F = TarnmoorFrame;

// One expected control. The name is compared with the window's own name, so each control has to be
// created with its id's spelling as its name.
struct Placement
{
    long id;
    const char* name;
    long parentId;  // 0: the frame
    wxPoint position;
    // Skipped separately from the position: ID_M_PLBL10 has position (-1, -1) but its size of 1280
    // by 968 is still checked.
    wxSize size;
};

// Every control of the window with an id of its own; (-1, -1) skips a check of what the toolkit
// decides (panels that a paged panel sizes). Built on call: the ids get their values at start-up.
std::vector<Placement> placements()
{
    // Positions are relative to the parent, so moving a panel changes only its own entry.
    // ID_M_PBTN1 at (20, 50) lies in ID_PANEL_OUTPUT at (5, 50), which lies in ID_PANEL6 at (880,
    // 180): with borderless panels that is (905, 280) on ID_PANEL7.
    return {
    {F::ID_M_PSWP5, "ID_M_PSWP5", 0, {0, 0}, {1280, 968}},
    {F::ID_PANEL7, "ID_PANEL7", F::ID_M_PSWP5, {0, 0}, {1280, 968}},
    {F::ID_LBL_WORKSTATION, "ID_LBL_WORKSTATION", F::ID_PANEL7, {0, 0}, {192, 20}},
    {F::ID_LBL_TITLE, "ID_LBL_TITLE", F::ID_PANEL7, {192, 0}, {896, 40}},
    {F::ID_LBL_TIME, "ID_LBL_TIME", F::ID_PANEL7, {1089, 0}, {191, 30}},
    {F::ID_LBL_VERSION, "ID_LBL_VERSION", F::ID_PANEL7, {0, 20}, {192, 20}},
    {F::ID_LBL_DATE, "ID_LBL_DATE", F::ID_PANEL7, {1089, 31}, {191, 29}},
    {F::ID_LBL_ACCESSIBILITY, "ID_LBL_ACCESSIBILITY", F::ID_PANEL7, {0, 40}, {192, 20}},
    {F::ID_LBL_SUBTITLE, "ID_LBL_SUBTITLE", F::ID_PANEL7, {192, 40}, {896, 20}},
    {F::ID_M_PSWP4, "ID_M_PSWP4", F::ID_PANEL7, {10, 80}, {1130, 64}},
    {F::ID_PANEL3, "ID_PANEL3", F::ID_M_PSWP4, {-1, -1}, {-1, -1}},
    {F::ID_M_PLBL9, "ID_M_PLBL9", F::ID_PANEL3, {2, 2}, {1126, 60}},
    {F::ID_PANEL4, "ID_PANEL4", F::ID_M_PSWP4, {-1, -1}, {-1, -1}},
    {F::ID_M_PBTN8, "ID_M_PBTN8", F::ID_PANEL7, {1140, 82}, {100, 60}},
    {F::ID_M_PSWP3, "ID_M_PSWP3", F::ID_PANEL7, {10, 180}, {825, 500}},
    {F::ID_PANEL1, "ID_PANEL1", F::ID_M_PSWP3, {0, 0}, {850, 611}},
    {F::ID_M_PLBL1, "ID_M_PLBL1", F::ID_PANEL1, {5, 5}, {200, 30}},
    {F::ID_M_PLBL2, "ID_M_PLBL2", F::ID_PANEL1, {208, 5}, {200, 30}},
    {F::ID_M_PLBL3, "ID_M_PLBL3", F::ID_PANEL1, {411, 5}, {200, 30}},
    {F::ID_M_PLBL4, "ID_M_PLBL4", F::ID_PANEL1, {614, 5}, {206, 30}},
    {F::ID_PANEL2, "ID_PANEL2", F::ID_M_PSWP3, {-1, -1}, {-1, -1}},
    {F::ID_M_PLBL8, "ID_M_PLBL8", F::ID_PANEL2, {200, 100}, {400, 50}},
    {F::ID_M_PEDT1, "ID_M_PEDT1", F::ID_PANEL2, {205, 155}, {255, 50}},
    {F::ID_PANEL6, "ID_PANEL6", F::ID_PANEL7, {880, 180}, {360, 630}},
    {F::ID_M_PLBL5, "ID_M_PLBL5", F::ID_PANEL6, {5, 5}, {350, 30}},
    {F::ID_STATICTEXT1, "ID_STATICTEXT1", F::ID_PANEL_OUTPUT, {10, 10}, {140, 30}},
    {F::ID_M_PBTN1, "ID_M_PBTN1", F::ID_PANEL_OUTPUT, {20, 50}, {120, 120}},
    {F::ID_M_PBTN2, "ID_M_PBTN2", F::ID_PANEL_OUTPUT, {20, 180}, {120, 120}},
    {F::ID_M_PBTN3, "ID_M_PBTN3", F::ID_PANEL_OUTPUT, {20, 310}, {120, 120}},
    {F::ID_M_PBTN4, "ID_M_PBTN4", F::ID_PANEL_OUTPUT, {20, 440}, {120, 120}},
    {F::ID_STATICTEXT2, "ID_STATICTEXT2", F::ID_PANEL_SUSTAIN, {10, 10}, {140, 40}},
    {F::ID_M_PBTN5, "ID_M_PBTN5", F::ID_PANEL_SUSTAIN, {20, 50}, {120, 120}},
    {F::ID_M_PBTN6, "ID_M_PBTN6", F::ID_PANEL_SUSTAIN, {20, 180}, {120, 120}},
    {F::ID_M_PBTN7, "ID_M_PBTN7", F::ID_PANEL_SUSTAIN, {20, 310}, {120, 120}},
    {F::ID_PANEL5, "ID_PANEL5", F::ID_PANEL7, {10, 825}, {800, 105}},
    {F::ID_M_PLBL6, "ID_M_PLBL6", F::ID_PANEL5, {5, 5}, {790, 32}},
    {F::ID_M_PLBL7, "ID_M_PLBL7", F::ID_PANEL7, {10, 690}, {825, 100}},
    {F::ID_PANEL8, "ID_PANEL8", F::ID_M_PSWP5, {0, 0}, {1280, 968}},
    {F::ID_STATICBITMAP1, "ID_STATICBITMAP1", F::ID_PANEL8, {0, 0}, {1280, 968}},
    {F::ID_PANEL9, "ID_PANEL9", F::ID_M_PSWP5, {-1, -1}, {-1, -1}},
    {F::ID_M_PLBL10, "ID_M_PLBL10", F::ID_PANEL9, {-1, -1}, {1280, 968}},
    };
}

// The controls whose constructors take no name, and the two unnamed column panels.
struct Unnamed
{
    long id;
    long parentId;
    wxPoint position;
    wxSize size;
};
std::vector<Unnamed> unnamed()
{
    // The two column panels listed here are the parents of buttons in placements(), so a wrong id
    // for one of them also fails the parent check of its buttons.
    return {
    {F::ID_NETWORK_LIST, F::ID_PANEL4, {0, 0}, {1130, 64}},
    {F::ID_PLATFORM_LIST, F::ID_PANEL5, {5, 40}, {788, 60}},
    {F::ID_PIN_KEYBOARD, F::ID_PANEL2, {200, 208}, {400, 300}},
    {F::ID_PANEL_OUTPUT, F::ID_PANEL6, {5, 50}, {160, 572}},
    {F::ID_PANEL_SUSTAIN, F::ID_PANEL6, {195, 50}, {160, 572}},
    };
}

class FrameLayoutTest : public FrameTest
{
protected:
    // Checks one control below the frame. The ASSERT returns from this helper only, so the
    // caller's loop goes on and one run reports every missing or misplaced control.
    void ExpectPlaced(long id, long parentId, const wxPoint& position, const wxSize& size, const wxString& what)
    {
        wxWindow* window = wxWindow::FindWindowById(id, frame);
        ASSERT_NE(window, nullptr) << what;
        // A parent id that finds nothing gives null here and fails the comparison below, since a
        // control inside the frame has a parent.
        wxWindow* parent = parentId ? wxWindow::FindWindowById(parentId, frame) : frame;
        EXPECT_EQ(window->GetParent(), parent) << what;
        // Only x is looked at, so a real position with a negative x would go unchecked too.
        if (position.x >= 0)
        {
            EXPECT_EQ(window->GetPosition(), position) << what;
        }
        if (size.x >= 0)
        {
            EXPECT_EQ(window->GetSize(), size) << what;
        }
    }
};

TEST_F(FrameLayoutTest, EveryControlAtItsPlaceWithItsIdsName)
{
    // Built without StartFrame, since neither the close-down registration nor the wait for the
    // screen matters here. Keeping the pointer in the fixture's member lets TearDown close the
    // window.
    frame = new TarnmoorFrame(nullptr, DEVICE, false, -1);
    frame->Show();
    qvtest::PumpEvents();
    EXPECT_EQ(frame->GetName(), "wxID_ANY");
    EXPECT_EQ(frame->GetClientSize(), wxSize(1280, 968));
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(frame->GetBackgroundColour(), wxColour(192, 192, 192));
    for (const Placement& p : placements())
    {
        ExpectPlaced(p.id, p.parentId, p.position, p.size, p.name);
        // Looked up again because ExpectPlaced may have failed on a missing control and come back;
        // without this test the name check would go through a null pointer.
        if (wxWindow* window = wxWindow::FindWindowById(p.id, frame))
        {
            EXPECT_EQ(window->GetName(), p.name);
        }
    }
    for (const Unnamed& u : unnamed())
        ExpectPlaced(u.id, u.parentId, u.position, u.size, wxString::Format("id %ld", u.id));
    // The empty name is asserted for one column panel only; the other entries of unnamed() have
    // just their parent and geometry checked.
    EXPECT_EQ(wxWindow::FindWindowById(F::ID_PANEL_OUTPUT, frame)->GetName(), "");
}

TEST_F(FrameLayoutTest, FiftyIdentifiersAllocatedInOrderBeforeAnyWindow)
{
    // The order of this list is the expectation itself: a new id belongs at the point where the
    // program allocates it, and the count below has to grow with it.
    const long ids[] = {F::ID_LBL_WORKSTATION, F::ID_LBL_TITLE, F::ID_LBL_TIME, F::ID_LBL_VERSION,
                        F::ID_LBL_DATE, F::ID_LBL_ACCESSIBILITY, F::ID_LBL_SUBTITLE, F::ID_M_PLBL5,
                        F::ID_STATICTEXT1, F::ID_M_PBTN1, F::ID_M_PBTN2, F::ID_M_PBTN3, F::ID_M_PBTN4,
                        F::ID_PANEL_OUTPUT, F::ID_STATICTEXT2, F::ID_M_PBTN5, F::ID_M_PBTN6, F::ID_M_PBTN7,
                        F::ID_PANEL_SUSTAIN, F::ID_PANEL6, F::ID_M_PLBL1, F::ID_M_PLBL2, F::ID_M_PLBL3,
                        F::ID_M_PLBL4, F::ID_PANEL1, F::ID_M_PLBL8, F::ID_M_PEDT1, F::ID_PIN_KEYBOARD,
                        F::ID_PANEL2, F::ID_M_PSWP3, F::ID_M_PLBL9, F::ID_PANEL3, F::ID_NETWORK_LIST,
                        F::ID_PANEL4, F::ID_M_PSWP4, F::ID_M_PBTN8, F::ID_M_PLBL6, F::ID_PLATFORM_LIST,
                        F::ID_PANEL5, F::ID_M_PLBL7, F::ID_PANEL7, F::ID_STATICBITMAP1, F::ID_PANEL8,
                        F::ID_M_PLBL10, F::ID_PANEL9, F::ID_M_PSWP5, F::ID_TIMER_CLOCK,
                        F::ID_TIMER_INACTIVITY, F::ID_MENU_ABOUT, F::ID_TIMER_CURSOR};
    ASSERT_EQ(std::size(ids), 50u);
    // Each id must be its index above the first: ID_LBL_TITLE is 1 above ID_LBL_WORKSTATION,
    // ID_TIMER_CURSOR 49 above. An id taken by something else in between would leave a gap and
    // fail every entry after it.
    for (size_t i = 1; i < std::size(ids); ++i)
        EXPECT_EQ(ids[i], ids[0] + static_cast<long>(i)) << i;
}

TEST_F(FrameLayoutTest, EightHiddenRowsWithFreshIdentifiers)
{
    // Never shown, which does not weaken the hidden checks below: IsShown tells a control's own
    // state, not that of its parents.
    frame = new TarnmoorFrame(nullptr, DEVICE, false, -1);
    std::set<int> seen;
    for (int r = 0; r < F::ROWS; ++r)
    {
        // Rows are 70 apart and their panels 64 high, which leaves 6 between them. Row 2 starts at
        // 55 + 140 = 195; its cells start at 197 and are 60 high, so they are centred on the
        // panel's height.
        const int y = 55 + 70 * r;
        // Reached through the frame's members, because the names repeat in every row and also
        // belong to fixed controls such as ID_PANEL1, so a search by name could find the wrong
        // window.
        struct
        {
            wxWindow* window;
            const char* name;
            wxPoint position;
            wxSize size;
        } controls[] = {{frame->rowPanel[r], "ID_PANEL1", {5, y}, {200, 64}},
                        {frame->platformButton[r], "ID_M_PBTN1", {3, 3}, {194, 58}},
                        {frame->sourceCell[r], "ID_M_PLBL1", {208, y + 2}, {200, 60}},
                        {frame->nextCell[r], "ID_M_PLBL2", {411, y + 2}, {200, 60}},
                        {frame->statusCell[r], "ID_M_PLBL3", {614, y + 2}, {178, 60}},
                        {frame->comparisonCell[r], "ID_M_PLBL7", {794, y + 2}, {25, 60}}};
        for (const auto& c : controls)
        {
            EXPECT_EQ(c.window->GetName(), c.name);
            EXPECT_EQ(c.window->GetPosition(), c.position) << c.name << " row " << r;
            EXPECT_EQ(c.window->GetSize(), c.size) << c.name << " row " << r;
            EXPECT_FALSE(c.window->IsShown()) << c.name << " row " << r;
            // The set spans all rows, so this catches an id used twice within a row as well as one
            // reused by a later row.
            EXPECT_TRUE(seen.insert(c.window->GetId()).second) << "id shared, row " << r;
            // Relies on the fixed ids being one unbroken block from ID_LBL_WORKSTATION to
            // ID_TIMER_CURSOR, as the test before this one checks; a row control inside that range
            // would share an id with a fixed control.
            EXPECT_TRUE(c.window->GetId() < F::ID_LBL_WORKSTATION || c.window->GetId() > F::ID_TIMER_CURSOR);
        }
        // Placeholders until a network is shown; a started window has the platform's name and
        // number here, such as "North Coast" and 3 in row 2.
        EXPECT_EQ(frame->platformButton[r]->GetLabel(), "Button");
        EXPECT_EQ(frame->platformButton[r]->GetIntData(), 0);
        EXPECT_EQ(frame->statusCell[r]->GetBackgroundColour(), wxColour(128, 128, 128));
    }
}

TEST_F(FrameLayoutTest, StateAtTheEndOfConstruction)
{
    // No events are pumped after this, so the checks see what the constructor alone leaves behind,
    // before any poll is answered.
    frame = new TarnmoorFrame(nullptr, DEVICE, false, -1);
    EXPECT_TRUE(frame->IsReady());
    EXPECT_EQ(frame->GetTitle(), "QVPELS__.007");
    EXPECT_EQ(frame->titleLabel->GetLabel(), "Studio Radio Tx Control");
    EXPECT_EQ(frame->workstationLabel->GetLabel(), " Studio 7 (007)");
    EXPECT_EQ(frame->versionLabel->GetLabel(), " Version: 1.1.7.15");
    EXPECT_EQ(frame->accessibilityLabel->GetLabel(), "");
    // Page 0 is the working page of each switcher. Elsewhere in the tests, page 1 is the studio
    // picture, the PIN entry or the network list, and page 2 of the main switcher is the warning.
    EXPECT_EQ(frame->mainSwitcher->GetSelection(), 0);
    EXPECT_EQ(frame->platformSwitcher->GetSelection(), 0);
    EXPECT_EQ(frame->networkSwitcher->GetSelection(), 0);
    for (qvButton* b : {frame->acceptButton, frame->releaseButton, frame->executeButton, frame->snatchbackButton,
                        frame->sustainButton, frame->sustainReleaseButton, frame->sustainExecuteButton})
        EXPECT_FALSE(b->IsEnabled()) << b->GetLabel();
    // Disabled because no network is shown yet; the started window has it enabled.
    EXPECT_FALSE(frame->groupList->IsEnabled());
    EXPECT_FALSE(frame->audioMessage->IsShown());
    EXPECT_TRUE(frame->sustainPanel->IsShown());
    EXPECT_TRUE(frame->clockTimer.IsRunning());
    EXPECT_TRUE(frame->inactivityTimer.IsRunning());
    EXPECT_FALSE(frame->cursorTimer->IsRunning());

    // Registered for the whole device and asked for the allowed networks.
    const auto& polls = control->Polls();
    // Must stop the test when empty, as the next line reads the first element.
    ASSERT_FALSE(polls.empty());
    // 3000 + ME, the slot ConnectClient seeds with "1,3". It has to be the first poll, not merely
    // one of them.
    EXPECT_EQ(polls[0].first, 3007u);

    frame->SetAccessibility(true);
    EXPECT_EQ(frame->accessibilityLabel->GetLabel(), " Accessibility Mode");
    EXPECT_EQ(frame->accessibilityLabel->GetBackgroundColour(), wxColour(128, 0, 0));
}

TEST_F(FrameLayoutTest, OnlyQuitAndCloseDownCloseTheWindow)
{
    // StartFrame is needed here: it registers the frame with the client, which is how the injected
    // close-down reaches it.
    StartFrame();
    // What the window manager sends for Alt+F4 or its close button.
    EXPECT_FALSE(frame->Close(false));
    Settle();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsBeingDeleted());

    control->InjectClosedown();
    Settle();
    // Cleared so that TearDown does not call CloseOnRequest on a destroyed window.
    frame = nullptr;  // destroyed by the close-down
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
}

TEST_F(FrameLayoutTest, UnknownWorkstationGetsTheWarningPageForGood)
{
    wxSetEnv("VANTRY_WORKSTATION", "8");
    // SetUp has already connected a client as workstation 7, so the changed number takes effect
    // only with a new one. ConnectClient is not used because it asserts a successful connection,
    // while the result is left open here.
    ResetClient();
    client = GetClient();
    // Has to be fetched again: the old pointer led into the client that was just reset.
    control = &client->Simulation();
    client->Connect(true, nullptr, 0, false);
    StartFrame();
    wxSetEnv("VANTRY_WORKSTATION", "7");
    EXPECT_EQ(frame->mainSwitcher->GetSelection(), 2);
    EXPECT_EQ(frame->workstationLabel->GetLabel(), " Workstation 008");
    // Neither value may bring back page 0, the page an ordinary window returns to from its
    // picture.
    frame->wake(true);
    frame->wake(false);
    EXPECT_EQ(frame->mainSwitcher->GetSelection(), 2);
}

TEST_F(FrameLayoutTest, ResizedLayoutShowsTheRowsBelowTheHeaderBand)
{
    StartFrame(true);
    // The toolkit sizes a window for good only once it is on the screen.
    qvtest::WaitFor([this] { return frame->GetSize() == wxSize(1280, 870); });
    // The wait's result is not used; if it runs out, this check fails and prints the size the
    // window really has.
    EXPECT_EQ(frame->GetSize(), wxSize(1280, 870));
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 102));
    // Moved up by 80, the switcher loses its header to the window's upper edge, and what
    // placements() puts at y 80 appears at the top. A height of 870 then reaches down to 950 at
    // most, enough for ID_PANEL5, which ends at 930.
    EXPECT_EQ(frame->mainSwitcher->GetPosition(), wxPoint(0, -80));
    EXPECT_EQ(frame->mainSwitcher->GetSize(), wxSize(1280, 960));
    // No name from workstations.xml with the resized layout.
    EXPECT_EQ(frame->workstationLabel->GetLabel(), " Workstation 007");
}

TEST_F(FrameLayoutTest, StartedWindowShowsTheFirstAllowedNetworkAndIsSavedAsAScreenshot)
{
    StartFrame();
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "North");
    // Networks 1 and 3, from the seeded slot 3007.
    EXPECT_EQ(frame->networkList->GetCount(), 2u);
    EXPECT_TRUE(frame->IsPictureLoaded());
    EXPECT_TRUE(frame->groupList->IsEnabled());
    // Must hold before item 1 is read below; item 0 is the "ALL" group.
    ASSERT_EQ(frame->groupList->GetCount(), 2u);
    EXPECT_EQ(frame->groupList->GetItemLabel(1), "Pair");
    // A platform's row is its number less one, and gaps stay: platforms 1 and 3 fill rows 0 and 2,
    // and row 1 remains hidden instead of the rows closing up.
    EXPECT_TRUE(frame->rowPanel[0]->IsShown());
    EXPECT_FALSE(frame->rowPanel[1]->IsShown());
    EXPECT_TRUE(frame->rowPanel[2]->IsShown());
    EXPECT_EQ(frame->platformButton[2]->GetLabel(), "North Coast");
    EXPECT_EQ(frame->platformButton[2]->GetIntData(), 3);
    // Source 27, seeded for switch 11, is the Main source of studio 9.
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 9 Main");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");

    // Something visible in every row: one platform Offered by studio 9.
    SwitchState(31, 27, 1, 9);
    // Paints what is pending now; the pause gives the display server time to draw it, and Settle
    // handles the events that come back, so the picture shows the Offered row.
    frame->Update();
    wxMilliSleep(200);
    Settle();
    const wxString path = Artefacts() + "/tarnmoor-frame.png";
    wxString error;
    ASSERT_TRUE(SaveScreenshot(frame, path, error)) << error;
    // A rough check that something was drawn: a window in one flat colour would compress to a much
    // smaller file.
    EXPECT_GT(wxFileName(path).GetSize(), 10000u);
}

}  // namespace
