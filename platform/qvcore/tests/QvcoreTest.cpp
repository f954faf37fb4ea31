/*
 * Exercises the button, label, list, entry, keyboard and switcher widgets inside a real frame on a
 * display. Each test puts its widgets on the fixture's panel, drives them by direct calls or
 * simulated touches, then checks their state or the command events that climbed to the frame.
 * Those events collect in one vector that no test clears, so a size check counts everything since
 * the test began. Whatever passes through the display or the event queue needs a pump or a wait
 * before it is checked.
 */
#include "GuiTest.h"

#include "qvcore/qvButton.h"
#include "qvcore/qvEdit.h"
#include "qvcore/qvKeyboard.h"
#include "qvcore/qvLabel.h"
#include "qvcore/qvList.h"
#include "qvcore/qvSwitcherPanel.h"

#include <wx/frame.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A shown frame with a panel to put widgets on; records the command events that reach it.
class WidgetTest : public ::testing::Test
{
protected:
    // The handlers sit on the frame, not on the widgets, so a test sees an event only if it
    // propagates upwards through the panel, as a real parent window would receive it.
    WidgetTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(0, 0), wxSize(800, 600));
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(800, 600));
        // Copies the fields out because the event object does not outlive its dispatch. The lambda
        // captures the fixture, which must therefore outlive the frame.
        const auto record = [this](wxCommandEvent& e) {
            events.push_back({e.GetEventType(), e.GetId(), e.GetExtraLong(), e.GetString(),
                              e.GetClientData()});
        };
        frame->Bind(wxEVT_BUTTON, record);
        frame->Bind(wxEVT_LIST_SELECTED, record);
        frame->Bind(wxEVT_TEXT_ENTER, record);
        frame->Show();
        // The touches below land where the server shows the frame: only once it is there.
        qvtest::WaitUntilOnScreen(frame);
    }
    ~WidgetTest() override
    {
        // Destroy() on a top-level window only schedules the deletion. Pumping here carries it out
        // while the fixture's members still exist, and keeps this frame out of the next test's
        // count of top-level windows.
        frame->Destroy();
        qvtest::PumpEvents();
    }

    struct Seen
    {
        wxEventType type;
        int id;
        long extraLong;
        wxString text;
        void* clientData;
    };
    wxFrame* frame;
    wxPanel* panel;
    std::vector<Seen> events;
};

TEST_F(WidgetTest, ButtonClickCarriesItsIdAndTagAndNothingWhenDisabled)
{
    auto* button = new qvButton(panel, 4711, "Release", wxPoint(10, 10), wxSize(120, 120));
    button->SetIntData(4);
    // No pump comes between the click and the size check, so the event has to arrive inside
    // Click() itself. The size is asserted, not just expected, because events[0] would be out of
    // range on an empty vector.
    ASSERT_TRUE(button->Click());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, wxEVT_BUTTON);
    EXPECT_EQ(events[0].id, 4711);
    EXPECT_EQ(events[0].extraLong, 4);

    button->Disable();
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(button->AcceptsFocus());
}

TEST_F(WidgetTest, TouchOnTheScreenReachesTheButton)
{
    auto* button = new qvButton(panel, 4712, "Accept", wxPoint(100, 100), wxSize(120, 120));
    button->SetIntData(7);
    qvtest::PumpEvents();
    wxUIActionSimulator touch;
    // (60, 60) is the centre of the 120 x 120 button; the simulator wants screen coordinates.
    touch.MouseMove(button->ClientToScreen(wxPoint(60, 60)));
    qvtest::PumpEvents();
    touch.MouseClick();
    // The click comes back through the display server, so it may arrive late. The result is
    // ignored because the assertion below reports a timeout as a wrong count.
    qvtest::WaitFor([this] { return !events.empty(); });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].extraLong, 7);
}

TEST_F(WidgetTest, FlashingAlternatesUntilStopped)
{
    auto* button = new qvButton(panel, wxID_ANY, "Execute", wxPoint(10, 10), wxSize(120, 120));
    auto* label = new qvLabel(panel, wxID_ANY, "Next", wxPoint(200, 10), wxSize(200, 60));
    for (qvFlashing* flashing : std::vector<qvFlashing*>{button, label})
    {
        flashing->StartFlashing();
        EXPECT_TRUE(flashing->IsFlashing());
        EXPECT_EQ(flashing->GetFlashPeriod(), 500);
        // Stepping the phase by hand avoids waiting out the 500 ms period. A single toggle must
        // give "on", so flashing has to start in the "off" phase.
        flashing->ToggleFlashPhase();
        EXPECT_TRUE(flashing->IsFlashPhaseOn());
        flashing->StopFlashing();
        EXPECT_FALSE(flashing->IsFlashing());
        EXPECT_FALSE(flashing->IsFlashPhaseOn());  // a stopped face shows its normal colours
    }
}

TEST_F(WidgetTest, SwitcherShowsTheFirstPageUnlessAnotherIsChosen)
{
    // The border flag and the widget's own style share one argument; GetWidgetStyle() below must
    // return 1, without the border bit.
    auto* switcher = new qvSwitcherPanel(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200),
                                         wxBORDER_SIMPLE | 1);
    auto* first = new wxPanel(switcher);
    auto* second = new wxPanel(switcher);
    // Neither page asks to be selected, yet index 0 must be the selection afterwards, and adding
    // the second page must not move it.
    switcher->AddPage(first, "Title", false);
    switcher->AddPage(second, "Page name", false);
    EXPECT_EQ(switcher->GetSelection(), 0);
    EXPECT_EQ(switcher->GetWidgetStyle(), 1);
    switcher->ChangeSelection(1);
    qvtest::PumpEvents();
    EXPECT_EQ(switcher->GetSelection(), 1);
    EXPECT_TRUE(second->IsShown());
    EXPECT_FALSE(first->IsShown());
}

TEST_F(WidgetTest, ListSendsLabelAndClientDataOfEnabledItemsOnly)
{
    auto* list = new qvList(panel, 99, wxPoint(0, 300), wxSize(788, 60), 1, 0, wxSize(100, 60), 8,
                            wxSize(2, 2));
    // Only the addresses matter: the test compares the pointer that comes back and never reads the
    // numbers.
    int north = 1, south = 3;
    list->AddButton("North", wxNullBitmap, wxNullColour, wxNullColour, true, &north);
    list->AddButton("South", wxNullBitmap, wxNullColour, wxNullColour, true, &south);
    ASSERT_TRUE(list->SelectItem(1));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, wxEVT_LIST_SELECTED);
    EXPECT_EQ(events[0].id, 99);
    EXPECT_EQ(events[0].text, "South");
    EXPECT_EQ(events[0].clientData, &south);

    list->EnableAll(false);
    EXPECT_FALSE(list->SelectItem(0));
    // With everything disabled, enabling item 0 makes it alone selectable; index 5 lies beyond the
    // two items and must be refused.
    list->EnableItem(0, true);
    EXPECT_TRUE(list->SelectItem(0));
    EXPECT_FALSE(list->SelectItem(5));
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0u);
    // The two events are the successful selections of items 1 and 0; the refused ones and Clear()
    // must add none.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(WidgetTest, KeyboardTypesIntoTheFocusedEntryWithoutTakingTheFocus)
{
    auto* edit = new qvEdit(panel, 42, "", wxPoint(205, 155), wxSize(255, 50));
    auto* keyboard = new qvKeyboard(panel, wxID_ANY, wxPoint(200, 208), wxSize(400, 300), 5, false);
    edit->SetMasked(true);
    edit->SetFocus();
    qvtest::PumpEvents();

    // The entry grows 1, 12, 129, falls back to 12 on "Del", then ends as 123. Masking changes the
    // shown text only, one star per character.
    for (const char* key : {"1", "2", "9", "Del", "3"})
        EXPECT_TRUE(keyboard->PressKey(key));
    EXPECT_EQ(edit->GetValue(), "123");
    EXPECT_EQ(edit->GetShownText(), "***");

    // A real touch on a key leaves the focus in the entry.
    wxUIActionSimulator touch;
    touch.MouseMove(keyboard->ClientToScreen(wxPoint(20, 20)));  // on "1"
    qvtest::PumpEvents();
    touch.MouseClick();
    qvtest::WaitFor([edit] { return edit->GetValue() != "123"; });
    EXPECT_EQ(edit->GetValue(), "1231");
    EXPECT_EQ(qvEdit::GetActive(), edit);
    EXPECT_FALSE(keyboard->AcceptsFocus());

    EXPECT_TRUE(keyboard->PressKey("Enter"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, wxEVT_TEXT_ENTER);
    // The event carries the entry's id, 42, not the keyboard's, and the real text, not the stars.
    EXPECT_EQ(events[0].id, 42);
    EXPECT_EQ(events[0].text, "1231");
    EXPECT_TRUE(keyboard->PressKey("Clr"));
    EXPECT_EQ(edit->GetValue(), "");
}

// A logged error (a file that cannot be removed, say) would open a modal dialog at the next idle
// time under a GUI application, and a test program under Xvfb would wait for ever.
TEST_F(WidgetTest, LoggedErrorOpensNoDialog)
{
    wxLogError("a logged error for the test");
    qvtest::PumpEvents();
    // The one window is the fixture's frame; an error dialog would be a second.
    EXPECT_EQ(wxTopLevelWindows.size(), 1u);
}

}  // namespace

// Asked to show what they already show, the widgets draw nothing; a real change is drawn.
TEST_F(WidgetTest, NoRedrawForWhatIsAlreadyShown)
{
    auto* button = new qvButton(panel, wxID_ANY, "Accept", wxPoint(10, 10), wxSize(120, 60));
    auto* label = new qvLabel(panel, wxID_ANY, "Normal", wxPoint(150, 10), wxSize(120, 60));
    auto* list = new qvList(panel, wxID_ANY, wxPoint(10, 100), wxSize(400, 64));
    list->AddButton("North");
    const wxColour face(40, 100, 40);
    button->SetBackgroundColour(face);
    button->SetColourDisabled(wxColour(144, 144, 144));
    label->SetBackgroundColour(face);
    label->SetForegroundColour(*wxWHITE);
    label->SetBorderState(2);
    int paints = 0;
    for (wxWindow* widget : std::initializer_list<wxWindow*>{button, label, list})
        widget->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
            // Skip() lets the widget's own paint handler run after the count; otherwise the
            // counter would replace the drawing.
            ++paints;
            event.Skip();
        });
    // Counts the paints over five rounds of pumping and 10 ms sleeps, since a repaint may reach
    // the program some time after the call that caused it.
    const auto drawn = [&paints] {
        paints = 0;
        for (int round = 0; round < 5; ++round)
        {
            qvtest::PumpEvents();
            wxMilliSleep(10);
        }
        return paints;
    };
    // Paints from showing the widgets and setting them up must die down first: this waits for one
    // whole window of rounds without any.
    qvtest::WaitFor([&] { return drawn() == 0; });

    // Each call down to the check repeats a value already in force, either set above or, for the
    // flash colour, read back from the button.
    button->SetLabel("Accept");
    button->SetBackgroundColour(face);
    button->Enable(true);
    button->SetColourDisabled(wxColour(144, 144, 144));
    button->SetColourFlash(button->GetColourFlash());
    label->SetLabel("Normal");
    label->SetBackgroundColour(face);
    label->SetForegroundColour(*wxWHITE);
    label->SetBorderState(2);
    list->EnableAll(true);
    list->EnableItem(0, true);
    EXPECT_EQ(drawn(), 0);

    // One real change per widget, so at least three paints in total; more are accepted because a
    // widget may be painted more than once.
    button->Enable(false);
    label->SetBackgroundColour(wxColour(0, 0, 0));
    list->EnableAll(false);
    EXPECT_GE(drawn(), 3);
}
