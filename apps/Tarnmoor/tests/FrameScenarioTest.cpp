// The road through the window: touches on the platforms and the action buttons, the commands
// written to slot 2, and the window following the switch states the control system reports back.

#include "FrameFixture.h"
#include "MessageSink.h"
#include "Screenshot.h"

#include "kelm_temporary_site.h"
#include "qvradiopel/file_path.h"
#include "special_files.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <filesystem>

namespace
{

const wxColour UNSELECTED(128, 128, 150);
const wxColour SELECTED(200, 200, 50);
const wxColour CANCEL_YELLOW(100, 100, 40);

using Commands = std::vector<wxString>;

class FrameScenario : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        for (int ws : {7, 9})
        {
            const int base = ws == 7 ? 17 : 27;
            for (int sw : {11, 31, 41})
                control->SetStudioSource(ws, sw, base);
            for (int sw : {12, 32, 42})
                control->SetStudioSource(ws, sw, base + 1);
        }
    }
    // Studio 7 on air on both chains of North FM and North Coast.
    void SeedStudio7OnAir()
    {
        for (int sw : {11, 31})
            SeedSwitch(sw, 17);
        for (int sw : {12, 32})
            SeedSwitch(sw, 18);
    }
    void Touch(int row)
    {
        frame->platformButton[row]->Click();
        Settle();
    }
    // Another studio, or the control system's own clock.
    void OtherStudio(const char* command)
    {
        control->InjectCommand(DEVICE, command);
        Settle();
    }
    void Wait(long ms)
    {
        control->AdvanceBy(ms);
        Settle();
    }
    void ExpectOffered(qvButton* button, const wxString& label, bool flashing = false)
    {
        EXPECT_TRUE(button->IsEnabled()) << label;
        EXPECT_EQ(button->GetLabel(), label);
        EXPECT_EQ(button->IsFlashing(), flashing) << label;
    }
    int PollsOf(unsigned slot) const
    {
        int count = 0;
        for (const SlotPoll& poll : control->Polls())
            count += poll.first <= slot && slot <= poll.last;
        return count;
    }
};

TEST_F(FrameScenario, OfferTwoPlatformsThenCancel)
{
    SeedStudio7OnAir();
    StartFrame();
    EXPECT_FALSE(frame->releaseButton->IsEnabled());  // nothing selected yet
    Touch(0);
    Touch(2);
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), SELECTED);
    ExpectOffered(frame->releaseButton, "Release");
    EXPECT_EQ(frame->releaseButton->GetBackgroundColour(), wxColour(40, 40, 100));
    EXPECT_FALSE(frame->acceptButton->IsEnabled());

    Press(frame->releaseButton);
    EXPECT_EQ(TakeCommands(), Commands{"OFFER:11,12,31,32`007"});
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Offered");
    ExpectOffered(frame->releaseButton, "CANCEL RELEASE");
    EXPECT_EQ(frame->releaseButton->GetBackgroundColour(), CANCEL_YELLOW);
    // Not idle: the selection and the network are locked while the offer stands.
    EXPECT_FALSE(frame->platformButton[0]->IsEnabled());
    EXPECT_FALSE(frame->changeNetworkButton->IsEnabled());

    Press(frame->releaseButton);
    EXPECT_EQ(TakeCommands(), Commands{"CANCEL:11,12,31,32`007"});
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), UNSELECTED);  // deselected on Normal
    EXPECT_FALSE(frame->releaseButton->IsEnabled());
    EXPECT_TRUE(frame->platformButton[0]->IsEnabled());
    EXPECT_TRUE(frame->changeNetworkButton->IsEnabled());
}

TEST_F(FrameScenario, RequestWaitForTheReleaseThenExecuteAccept)
{
    StartFrame();
    Touch(0);
    ExpectOffered(frame->acceptButton, "Accept");
    Press(frame->acceptButton);
    EXPECT_EQ(TakeCommands(), Commands{"REQUEST:11,12`007"});
    ExpectOffered(frame->acceptButton, "CANCEL ACCEPT");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Requested");
    EXPECT_EQ(frame->nextCell[0]->GetLabel(), "Studio 7 Main");
    EXPECT_EQ(frame->nextCell[0]->GetBackgroundColour(), wxColour(20, 40, 120));

    OtherStudio("OFFER:11,12`009");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Awaiting Release");
    EXPECT_EQ(frame->comparisonCell[0]->GetBackgroundColour(), wxColour(255, 255, 0));
    Wait(2000);
    EXPECT_EQ(frame->comparisonCell[0]->GetBackgroundColour(), wxColour(0, 255, 0));
    EXPECT_FALSE(frame->executeButton->IsEnabled());

    OtherStudio("RELEASE:11,12`009");
    ExpectOffered(frame->executeButton, "Execute Accept", true);
    EXPECT_EQ(frame->executeButton->GetIntData(), 5);
    Press(frame->executeButton);
    EXPECT_EQ(TakeCommands(), Commands{"ACCEPT:11,12`007"});
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 7 Main");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Snatchback");
    EXPECT_TRUE(frame->nextCell[0]->IsFlashing());
    // On air now: the network name turns orange.
    EXPECT_EQ(frame->networkNameLabel->GetBackgroundColour(), wxColour(255, 192, 0));

    Wait(8000);
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");
    EXPECT_FALSE(frame->nextCell[0]->IsFlashing());
}

TEST_F(FrameScenario, ExecuteReleaseThenSnatchBack)
{
    SeedStudio7OnAir();
    StartFrame();
    Touch(0);
    Press(frame->releaseButton);
    OtherStudio("REQUEST:11,12`009");
    ExpectOffered(frame->executeButton, "Execute Release", true);
    EXPECT_EQ(frame->executeButton->GetIntData(), 4);
    ExpectOffered(frame->releaseButton, "CANCEL RELEASE");
    // For the eye: the action buttons on offer.
    frame->Update();
    wxString notSaved;
    SaveScreenshot(frame, Artefacts() + "/tarnmoor-execute-release.png", notSaved);
    Press(frame->executeButton);
    EXPECT_EQ(TakeCommands(), (Commands{"OFFER:11,12`007", "RELEASE:11,12`007"}));
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Released");

    OtherStudio("ACCEPT:11,12`009");
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 9 Main");
    ExpectOffered(frame->snatchbackButton, "Snatchback", true);
    Press(frame->snatchbackButton);
    EXPECT_EQ(TakeCommands(), Commands{"SNATCHBACK:11,12`007"});
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 7 Main");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");
    EXPECT_FALSE(frame->snatchbackButton->IsEnabled());
    EXPECT_FALSE(frame->snatchbackButton->IsFlashing());
}

TEST_F(FrameScenario, SustainWhileOffering)
{
    SeedSwitch(11, 17, 1, ME, 0, 40);
    SeedSwitch(12, 18, 1, ME, 0, 40);
    StartFrame();
    EXPECT_TRUE(frame->sustainPanel->IsShown());
    Touch(0);
    ExpectOffered(frame->sustainButton, "Sustain");
    ExpectOffered(frame->releaseButton, "CANCEL RELEASE");
    Press(frame->sustainButton);
    EXPECT_EQ(TakeCommands(), Commands{"SUSTAIN:11,12`007"});
}

struct PinCase
{
    const char* name;
    const char* pin;
    bool asksForPin;
};

class SustainRelease : public FrameScenario, public ::testing::WithParamInterface<PinCase>
{
};

TEST_P(SustainRelease, AsksForTheNetworksPinFirstWhenItHasOne)
{
    // Requested by this studio while its source is sustained: release of the sustained source.
    SeedSwitch(11, 27, 2, 0, ME, 27);
    SeedSwitch(12, 28, 2, 0, ME, 28);
    control->SeedSlot(DEVICE, 2101, GetParam().pin);
    StartFrame();
    Touch(0);
    ExpectOffered(frame->sustainReleaseButton, "Release");
    ExpectOffered(frame->acceptButton, "CANCEL ACCEPT");
    Press(frame->sustainReleaseButton);
    if (!GetParam().asksForPin)
    {
        EXPECT_EQ(TakeCommands(), Commands{"OFFER:11,12`007"});
        EXPECT_EQ(frame->platformSwitcher->GetSelection(), 0);
        return;
    }
    EXPECT_TRUE(TakeCommands().empty());
    ASSERT_EQ(frame->platformSwitcher->GetSelection(), 1);
    EXPECT_EQ(qvEdit::GetActive(), frame->pinEdit);
    for (const char* key : {"1", "1", "1", "1"})
        frame->pinKeyboard->PressKey(key);
    EXPECT_EQ(frame->pinEdit->GetShownText(), "****");  // never in clear on the screen
    frame->pinKeyboard->PressKey("Enter");
    Settle();
    EXPECT_TRUE(TakeCommands().empty());  // a wrong PIN does nothing
    EXPECT_EQ(frame->platformSwitcher->GetSelection(), 1);
    EXPECT_EQ(frame->pinEdit->GetValue(), "1111");

    for (const char* key : {"Clr", "4", "3", "2", "1", "Enter"})
        frame->pinKeyboard->PressKey(key);
    Settle();
    EXPECT_EQ(TakeCommands(), Commands{"OFFER:11,12`007"});
    EXPECT_EQ(frame->platformSwitcher->GetSelection(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pins, SustainRelease,
                         ::testing::Values(PinCase{"WithPin", "4321", true}, PinCase{"WithoutPin", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameScenario, ReloadDuringAnOfferWaitsUntilTheOfferIsWithdrawnThenRunsOnce)
{
    SeedStudio7OnAir();
    StartFrame();
    Touch(0);
    Press(frame->releaseButton);
    ASSERT_EQ(frame->releaseButton->GetLabel(), "CANCEL RELEASE");
    const int pollsBefore = PollsOf(3007);

    Revertive(5, "reload_studios");  // not the word: ignored
    Revertive(5, "RELOAD_STUDIOS");
    Revertive(5, "RELOAD_STUDIOS");
    EXPECT_EQ(PollsOf(3007), pollsBefore);  // waits: an action is on offer
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "North");
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), SELECTED);

    // The cancel brings the switches back to Normal, which deselects the platform inside the
    // handling of a revertive; the reload runs after that handler, once.
    Press(frame->releaseButton);
    EXPECT_EQ(PollsOf(3007), pollsBefore + 1);
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "North");  // the allowed list was applied again
    EXPECT_EQ(frame->networkList->GetCount(), 2u);
    EXPECT_TRUE(frame->rowPanel[0]->IsShown());
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), UNSELECTED);
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");
    Revertive(112, "0");
    EXPECT_EQ(PollsOf(3007), pollsBefore + 1);
}

TEST_F(FrameScenario, ChainChangeShowsTheReserveSwitchWholeAtOnce)
{
    SeedSwitch(12, 28, 1, 9);
    StartFrame();
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Normal");
    qvRadioPlatform* northFm = TxChainConfiguration::Get().FindRadioNetwork(1)->FindPlatform(1);
    ASSERT_NE(northFm, nullptr);
    northFm->SetMainOnline(true, false);
    Settle();
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 9 Reserve");
    EXPECT_EQ(frame->statusCell[0]->GetLabel(), "Offered");
    // The Main chain is off air now: its changes leave the row alone.
    Revertive(110, "-1");
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "Studio 9 Reserve");
    northFm->SetMainOnline(true, true);
    Settle();
    EXPECT_EQ(frame->sourceCell[0]->GetLabel(), "ERROR");
    EXPECT_EQ(frame->sourceCell[0]->GetBackgroundColour(), wxColour(255, 0, 0));
}

TEST_F(FrameScenario, GroupsAndTheExportedPlatformEvent)
{
    SeedStudio7OnAir();
    StartFrame();
    ASSERT_TRUE(frame->groupList->SelectItem(0));  // "ALL"
    Settle();
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), SELECTED);
    EXPECT_EQ(frame->platformButton[2]->GetBackgroundColour(), SELECTED);
    Touch(0);
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), UNSELECTED);

    const auto platformEvent = [this](long position) {
        wxCommandEvent event(wxEVT_PLATFORM_CLICKED);
        event.SetExtraLong(position);
        frame->GetEventHandler()->ProcessEvent(event);
        Settle();
    };
    platformEvent(1);
    EXPECT_EQ(frame->platformButton[0]->GetBackgroundColour(), SELECTED);
    platformEvent(9);   // no such row
    platformEvent(-1);
    Press(frame->releaseButton);
    TakeCommands();
    platformEvent(3);   // locked while the offer stands, as a touch would be
    EXPECT_EQ(frame->platformButton[2]->GetBackgroundColour(), SELECTED);
}

TEST_F(FrameScenario, AudioMessageFollowsTheExecuteOfTheSustainedSource)
{
    // Awaiting Release, offered by this studio, its own source sustained: release of the
    // sustained source waits for the audio comparison.
    SeedSwitch(11, 17, 3, ME, 9, 17, "CHECKING");
    SeedSwitch(12, 18, 3, ME, 9, 18, "CHECKING");
    StartFrame();
    Touch(0);
    ExpectOffered(frame->sustainReleaseButton, "CANCEL RELEASE");
    EXPECT_FALSE(frame->sustainExecuteButton->IsEnabled());
    EXPECT_TRUE(frame->audioMessage->IsShown());
    EXPECT_EQ(frame->audioMessage->GetLabel(), "Awaiting audio comparison");
    EXPECT_EQ(frame->audioMessage->GetBackgroundColour(), wxColour(255, 255, 0));

    Revertive(126, "OKAY");
    EXPECT_TRUE(frame->audioMessage->IsShown());  // the Reserve chain is not the live one
    Revertive(116, "ALARM");
    EXPECT_EQ(frame->audioMessage->GetLabel(), "Audio different. Phone MCR1 x31708");
    EXPECT_EQ(frame->audioMessage->GetBackgroundColour(), wxColour(255, 0, 0));
    Revertive(116, "OKAY");
    EXPECT_FALSE(frame->audioMessage->IsShown());
    ExpectOffered(frame->sustainExecuteButton, "Execute Release", true);
    EXPECT_EQ(frame->sustainExecuteButton->GetIntData(), 4);
    Press(frame->sustainExecuteButton);
    EXPECT_EQ(TakeCommands(), Commands{"RELEASE:11,12`007"});

    // The execute went away with the status: so does any audio message.
    Revertive(116, "CHECKING");
    SwitchState(11, 17, 1, ME, 0, 17);
    EXPECT_FALSE(frame->audioMessage->IsShown());
}

TEST_F(FrameScenario, AllowedNetworksChangeDropsAndReplacesTheShownNetwork)
{
    StartFrame();
    ASSERT_EQ(frame->networkNameLabel->GetLabel(), "North");
    Revertive(3007, "3");
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "South");
    EXPECT_EQ(frame->networkList->GetCount(), 1u);
    EXPECT_FALSE(frame->IsPictureLoaded());  // no picture for network 3
    EXPECT_EQ(frame->platformButton[0]->GetLabel(), "South FM");
    EXPECT_FALSE(frame->rowPanel[2]->IsShown());

    Revertive(3007, "99");
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "");
    EXPECT_EQ(frame->networkList->GetCount(), 0u);
    EXPECT_FALSE(frame->rowPanel[0]->IsShown());
    EXPECT_EQ(frame->groupList->GetCount(), 0u);
    EXPECT_TRUE(frame->changeNetworkButton->IsEnabled());
}

TEST_F(FrameScenario, ChangeNetworkShowsTheListAndAChoiceShowsTheNetwork)
{
    StartFrame();
    Press(frame->changeNetworkButton);
    EXPECT_EQ(frame->networkSwitcher->GetSelection(), 1);
    EXPECT_FALSE(frame->platformPage->IsEnabled());
    ASSERT_TRUE(frame->networkList->SelectItem(1));
    Settle();
    EXPECT_EQ(frame->networkSwitcher->GetSelection(), 0);
    EXPECT_EQ(frame->networkNameLabel->GetLabel(), "South");
    EXPECT_TRUE(frame->platformPage->IsEnabled());
    // North was left: its polls of the PIN slot and switches no longer concern the window.
    EXPECT_EQ(frame->platformButton[0]->GetIntData(), 1);
}

TEST_F(FrameScenario, PicturePageAfterInactivityAndBackWhenAnActionNeedsTheOperator)
{
    SeedStudio7OnAir();
    StartFrame();
    ASSERT_TRUE(frame->IsPictureLoaded());
    Touch(0);
    wxTimerEvent inactivity(frame->inactivityTimer);
    frame->GetEventHandler()->ProcessEvent(inactivity);
    Settle();
    ASSERT_EQ(frame->mainSwitcher->GetSelection(), 1);

    // Studio 7's offer from another of its panels: a cancel is on offer now.
    OtherStudio("OFFER:11,12`007");
    EXPECT_EQ(frame->mainSwitcher->GetSelection(), 0);
    EXPECT_FALSE(frame->inactivityTimer.IsRunning());
    frame->GetEventHandler()->ProcessEvent(inactivity);
    Settle();
    EXPECT_EQ(frame->mainSwitcher->GetSelection(), 0);  // not while not idle
}

// The studio picture is found below a root folder whose name holds a byte that is no UTF-8.
TEST_F(FrameScenario, StudioPictureBelowARootOfAnyName)
{
    const kelm_temporary_site::TemporaryFolder folder("tarnmoor_pictures");
    const std::filesystem::path root = folder.path() / "r\xFF" "dio";
    std::filesystem::create_directories(root / "panels");
    std::filesystem::copy_file(qvradiopel::PathBytes(pictureRoot) + "/panels/qvradiopel_01.jpg",
                               root / "panels/qvradiopel_01.jpg");
    UseRootFolder(root.string());
    StartFrame();
    EXPECT_TRUE(frame->IsPictureLoaded());
}

// A picture path that names a pipe nobody writes is not opened: the window shows no picture and
// goes on at once.
TEST_F(FrameScenario, AStudioPictureThatIsAPipeIsNotWaitedOn)
{
    const kelm_temporary_site::TemporaryFolder folder("tarnmoor_pictures");
    std::filesystem::create_directories(folder.path() / "panels");
    const std::string pipe = (folder.path() / "panels/qvradiopel_01.jpg").string();
    ASSERT_TRUE(qvradiopel_testing::MakeFifo(pipe));
    UseRootFolder(folder.string());
    const qvradiopel_testing::FifoWatchdog watchdog(pipe, std::chrono::seconds(2));
    StartFrame();
    EXPECT_FALSE(watchdog.Fired()) << "the window waited for a writer";
    EXPECT_FALSE(frame->IsPictureLoaded());
}

TEST_F(FrameScenario, AboutAndQuitFromTheMenu)
{
    auto recording = std::make_unique<RecordingMessageSink>();
    RecordingMessageSink* messages = recording.get();
    MessageSink::Set(std::move(recording));
    StartFrame();
    wxCommandEvent about(wxEVT_MENU, TarnmoorFrame::ID_MENU_ABOUT);
    frame->GetEventHandler()->ProcessEvent(about);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].caption, "About");
    EXPECT_EQ(messages->messages[0].text, "Tarnmoor\n\nVersion: 1.1.7.15\nqvni_kelm.dll V" + client->GetDllVersion());

    wxCommandEvent quit(wxEVT_MENU, wxID_CLOSE);
    frame->GetEventHandler()->ProcessEvent(quit);
    Settle();
    frame = nullptr;
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
    MessageSink::Set(nullptr);
}

}  // namespace

// A touch in the middle of a burst of revertives acts on every revertive delivered before it,
// though the screen shows the burst only once it is all in; what comes after the touch plays no
// part.
struct BurstCase
{
    const char* name;
    bool studio7OnAir;
    std::vector<std::pair<unsigned, const char*>> before;
    std::vector<std::pair<unsigned, const char*>> after;
    const char* command;
};

class TouchInABurst : public FrameScenario, public ::testing::WithParamInterface<BurstCase>
{
};

TEST_P(TouchInABurst, ActsOnTheRevertivesBeforeIt)
{
    if (GetParam().studio7OnAir)
        SeedStudio7OnAir();
    StartFrame();
    Touch(0);
    for (const auto& [slot, text] : GetParam().before)
        control->InjectRevertive(DEVICE, slot, text);
    frame->CallAfter([this] { frame->acceptButton->Click(); });
    for (const auto& [slot, text] : GetParam().after)
        control->InjectRevertive(DEVICE, slot, text);
    Settle();
    EXPECT_EQ(TakeCommands(), Commands{GetParam().command});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchInABurst,
    ::testing::Values(
        // The button still shows "Accept" when touched; the revertives before say our request
        // stands on both chains, so the touch cancels it.
        BurstCase{"RequestStandsCancelIt",
                  false,
                  {{114, "7"}, {124, "7"}, {112, "2"}, {122, "2"}},
                  {{112, "0"}, {122, "0"}, {114, "0"}, {124, "0"}},
                  "CANCEL:11,12`007"},
        // The button is still disabled when touched (our own sources are on air); the revertives
        // before put the other studio's sources on air, so the touch requests the platform.
        BurstCase{"OtherStudioOnAirRequestIt",
                  true,
                  {{110, "27"}, {120, "28"}},
                  {{110, "17"}, {120, "18"}},
                  "REQUEST:11,12`007"}),
    [](const auto& info) { return std::string(info.param.name); });
