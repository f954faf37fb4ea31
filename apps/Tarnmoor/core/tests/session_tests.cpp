// The session: revertives through to model, rows and buttons; the reload gate; TX-chain events.
#include "model_fixture.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

using namespace tarnmoor;

// Each test gets a StudioSession for device 28 and workstation 7, working on two models downloaded
// from a temporary "published" folder. Tests feed it slot texts through revertive() and then look
// at both the returned outcome and the model objects, which the fixture keeps within reach in
// config_.
class Session : public ::testing::Test {
protected:
    static constexpr long kDevice = 28;

    void SetUp() override
    {
        // CreateTempFileName creates an empty file to reserve the name, so that file has to go
        // before a directory can be made under the same name.
        root_ = wxFileName::CreateTempFileName("tarnmoor");
        wxRemoveFile(root_);
        ASSERT_TRUE(wxFileName::Mkdir(root_ + "/published", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        publish(tarnmoor_test::ModelXml());
        write(root_ + "/published/" + TxChainConfiguration::FileName(kDevice), tarnmoor_test::TxChainXml());
        config_.model.SetPublishedFolder(root_ + "/published");
        config_.model.SetLocalFolder(root_ + "/local");
        config_.txChain.SetPublishedFolder(root_ + "/published");
        config_.txChain.SetLocalFolder(root_ + "/local");
        ASSERT_TRUE(config_.model.DownloadConfiguration(kDevice));
        ASSERT_TRUE(config_.txChain.DownloadConfiguration(kDevice));
        // The callback reaches the session through session_, so it can only run once reset() has
        // stored the new object. It counts its runs and keeps the last result, which lets a test
        // tell when a reload ran and what it found.
        session_.reset(new StudioSession(config_.model, config_.txChain, kDevice, 7, [this] {
            ++reloads_;
            lastReload_ = session_->Reload();
        }));
        session_->SetTxChainHandler(&handler_);
        const LoadResult loaded = session_->LoadConfiguration();
        ASSERT_TRUE(loaded.workstationFound);
        // The slot is 3000 plus the workstation number, here 3000 + 7.
        EXPECT_EQ(loaded.allowedNetworksSlot, 3007);
    }
    void TearDown() override { wxFileName::Rmdir(root_, wxPATH_RMDIR_RECURSIVE); }

    static void write(const wxString& path, const wxString& text)
    {
        // Mode "w" replaces earlier content, and the file is closed when the function returns, so
        // a download straight afterwards reads the complete text.
        wxFFile file(path, "w");
        file.Write(text);
    }
    // Replaces the published model file only. The session goes on with the model it has until
    // something calls Reload().
    void publish(const wxString& model) { write(root_ + "/published/" + Configuration::FileName(kDevice), model); }

    // One revertive handled the way the window handles it: inside a handler scope.
    RevertiveOutcome revertive(int slot, const wxString& text)
    {
        // The return value is built while the scope is open; a reload that was waiting runs when
        // the scope closes. The outcome therefore describes the state before that reload, while
        // reloads_ read after the call already includes it.
        ReloadGate::HandlerScope scope(session_->Gate());
        return session_->OnInfoRevertive(kDevice, slot, text);
    }

    // Network 1, "North", holds platforms 1 and 3 in the fixture model. The returned pointer is
    // kept by tests across reloads to check what becomes of the old object.
    Network* showNorth()
    {
        Network* north = config_.model.GetNetwork(1);
        session_->ShowNetwork(north, root_);
        return north;
    }

    struct Models {
        Configuration model;
        TxChainConfiguration txChain;
    };

    // Members are destroyed in reverse order, so the session goes before the handler and the
    // models it was given, and wx is shut down last of all.
    wxInitializer wx_;
    wxString root_;
    Models config_;
    wxEvtHandler handler_;
    std::unique_ptr<StudioSession> session_;
    int reloads_ = 0;
    LoadResult lastReload_;
};

TEST_F(Session, SwitchRevertivesUpdateModelRowsAndButtons)
{
    Network* north = showNorth();
    Switch* eleven = config_.model.GetSwitchByNumber(11);

    // A switch slot is ten times the switch number plus the field: 110 is switch 11, field 0, the
    // source. Source 17 belongs to workstation 7, hence the on-air colour below.
    RevertiveOutcome out = revertive(110, "17");
    EXPECT_EQ(out.kind, SlotKind::SwitchField);
    EXPECT_EQ(eleven->GetSource(), 17);
    EXPECT_TRUE(out.field.refreshSource);
    EXPECT_EQ(out.field.row.row, 0);
    EXPECT_EQ(out.field.row.source.text, "Studio 7 Main");
    EXPECT_TRUE(out.field.studioOutputChanged);
    EXPECT_EQ(session_->StudioOutput().NameColour(), colour::kOnAir);

    // Slot 122 is switch 12, field 2, the status. Only the number before the colon counts, so 3 is
    // stored. The model takes the value although the Reserve chain is not the one drawn.
    out = revertive(122, "3:with trailing text");
    EXPECT_EQ(config_.model.GetSwitchByNumber(12)->GetStatus(), 3);
    EXPECT_FALSE(out.field.refreshStatus) << "Reserve is not the live chain";
    revertive(123, "9:x");
    EXPECT_EQ(config_.model.GetSwitchByNumber(12)->GetWorkstationOffering(), 9) << "field 3 is the offerer";

    // Field 6 is the comparison status, kept as text and not parsed as a number.
    out = revertive(116, "CHECKING");
    EXPECT_EQ(eleven->GetComparisonStatus(), "CHECKING");
    EXPECT_TRUE(out.field.refreshComparison);
    EXPECT_EQ(out.field.row.comparison.background, Rgb(255, 255, 0));

    // The model keeps the negative number as it came; only the cell made from it is blank.
    out = revertive(112, "-7");
    EXPECT_EQ(eleven->GetStatus(), -7);
    EXPECT_EQ(out.field.row.status.text, "") << "a negative status never indexes the table";

    // Offered by us, selected, then back to Normal: the platform is deselected first.
    revertive(112, "1");
    // Status 1 together with offerer 7 makes this our own offer, and platform 1 can then be
    // selected. Status 0 ends it, and the outcome names both the platform and its row so that the
    // window can recolour the button.
    revertive(113, "7");
    ASSERT_TRUE(session_->TogglePlatform(1));
    out = revertive(112, "0");
    EXPECT_EQ(out.field.deselected, north->FindPlatform(1)->second);
    EXPECT_EQ(out.field.deselectedRow, 0);
    EXPECT_FALSE(north->GetPlatformSelected(1));
    EXPECT_TRUE(out.buttonsChanged);
    EXPECT_FALSE(out.buttons.anyPlatformSelected);

    // The command slot's echo and other devices change nothing.
    out = revertive(2, "OFFER:11,12`007");
    // Slot 2 reads as switch 0, field 2. The model has no switch 0, so the outcome carries no
    // switch.
    EXPECT_EQ(out.field.sw, nullptr);
    EXPECT_EQ(session_->OnInfoRevertive(kDevice + 1, 110, "27").kind, SlotKind::Ignored);
    EXPECT_EQ(eleven->GetSource(), 17);
}

// No network is shown here, so status 5 for switch 11 is not even stored and the model stays at 0.
// The button plan is still worked out, and comes out idle.
TEST_F(Session, WithoutShownNetworkFieldsAreIgnoredButButtonsRecomputed)
{
    const RevertiveOutcome out = revertive(112, "5");
    EXPECT_EQ(out.field.sw, nullptr);
    EXPECT_EQ(config_.model.GetSwitchByNumber(11)->GetStatus(), 0);
    EXPECT_TRUE(out.buttonsChanged);
    EXPECT_TRUE(out.buttons.idle);
}

TEST_F(Session, PinsAreStoredForExistingNetworksOnly)
{
    // PIN slots start at 2101 for network 1, so 2103 is network 3. Slot 2105 would be network 5,
    // which the model lacks, and 0 reports that nothing was stored. 2100 and 2201 lie just outside
    // the range. No network has to be shown for a PIN to be stored.
    EXPECT_EQ(revertive(2103, "4711").pinNetworkId, 3);
    EXPECT_EQ(config_.model.GetNetwork(3)->GetPin(), "4711");
    EXPECT_EQ(revertive(2105, "1").pinNetworkId, 0);
    EXPECT_EQ(revertive(2100, "1").kind, SlotKind::Ignored);
    EXPECT_EQ(revertive(2201, "1").kind, SlotKind::Ignored);
}

// A reload needs two things at once: an idle button plan and no open handler scope. The test first
// withholds the one, then the other, and counts the callback's runs.
TEST_F(Session, ReloadWaitsForIdleAndForTheHandlerToFinish)
{
    Network* north = showNorth();
    ASSERT_TRUE(session_->TogglePlatform(1));
    // Our request is on offer on both chains: CANCEL ACCEPT.
    for (int sw : {11, 12}) {
        // For both switches, field 2 gets status 2 (Requested) and field 4 gets workstation 7,
        // which makes the request ours and keeps the plan busy.
        revertive(sw * 10 + 2, "2");
        revertive(sw * 10 + 4, "7");
    }
    ASSERT_EQ(session_->LastButtons().Button(ActionButton::Accept).label, "CANCEL ACCEPT");
    ASSERT_FALSE(session_->LastButtons().idle);

    EXPECT_FALSE(revertive(5, "reload_studios").reloadRequested);
    EXPECT_TRUE(revertive(5, "RELOAD_STUDIOS").reloadRequested);
    revertive(5, "RELOAD_STUDIOS");
    EXPECT_EQ(reloads_, 0) << "not while an offer is pending";

    {
        ReloadGate::HandlerScope scope(session_->Gate());
        // Deselecting platform 1 is enough to turn the gate idle, even though switch 11 still
        // stands at status 2. Only the open scope now holds the reload back.
        session_->OnInfoRevertive(kDevice, 122, "0");   // request withdrawn: deselects, pass ends idle
        EXPECT_TRUE(session_->Gate().Idle());
        EXPECT_EQ(reloads_, 0) << "never inside the handler that is still using the model";
        session_->OnInfoRevertive(kDevice, 112, "0");   // the handler goes on with the same objects
    }
    EXPECT_EQ(reloads_, 1) << "once, however many requests arrived";
    EXPECT_FALSE(session_->Gate().Pending());
    EXPECT_EQ(session_->Shown(), nullptr);
    EXPECT_TRUE(session_->AllowedNetworksText().empty());
    EXPECT_TRUE(lastReload_.workstationFound);
    // Network 1 is in the reloaded model too, so the old pointer remains current, but its
    // selection has been cleared.
    EXPECT_TRUE(north->IsCurrent());
    EXPECT_FALSE(north->GetPlatformSelected(1));

    revertive(5, "RELOAD_STUDIOS");
    EXPECT_EQ(reloads_, 2) << "idle: runs as soon as the handler ends";
}

TEST_F(Session, ReloadThatDropsTheWorkstationAndTheShownNetwork)
{
    // The new file has neither workstation 7 nor network 1. Reload() is called directly, so the
    // gate and its callback play no part.
    Network* north = showNorth();
    publish(R"(<radiopel><workstations><workstation number="9"/></workstations><networks>
        <network id="2" name="East"/></networks></radiopel>)");
    const LoadResult result = session_->Reload();
    EXPECT_FALSE(result.workstationFound);
    EXPECT_EQ(session_->OwnWorkstation(), nullptr);
    EXPECT_FALSE(north->IsCurrent());
    EXPECT_EQ(north->GetName(), "North") << "the old network is still readable";
    // A queued list selection still carrying the dropped network shows nothing.
    const NetworkPagePlan plan = session_->ShowNetwork(north, root_);
    EXPECT_FALSE(plan.networkShown);
    EXPECT_EQ(session_->Shown(), nullptr);
}

TEST_F(Session, AllowedNetworksDropTheShownNetworkAndClearItsState)
{
    Network* north = showNorth();
    // Source 17 is one of ours, so switch 11 enters the studio-output set; together with the
    // selection of platform 3 this gives DropShownNetwork() something to clear.
    revertive(110, "17");
    session_->TogglePlatform(3);
    ASSERT_FALSE(session_->StudioOutput().Empty());

    // The list "2,3" leaves out the shown network 1. The outcome asks for the drop and offers
    // another network to select; the caller carries out the drop with a separate call.
    const RevertiveOutcome out = revertive(3007, "2,3");
    ASSERT_EQ(out.kind, SlotKind::AllowedNetworks);
    EXPECT_TRUE(out.networkList.dropShown);
    ASSERT_NE(out.networkList.selectFirst, nullptr);
    EXPECT_EQ(session_->AllowedNetworksText(), "2,3");

    const NetworkPagePlan dropped = session_->DropShownNetwork();
    EXPECT_FALSE(dropped.networkShown);
    EXPECT_EQ(session_->Shown(), nullptr);
    EXPECT_TRUE(session_->StudioOutput().Empty());
    EXPECT_FALSE(north->GetPlatformSelected(3));
    // The TX-chain network must let go of the handler as well, or its events would keep arriving
    // for a network that has been left.
    EXPECT_EQ(config_.txChain.FindRadioNetwork(1)->GetPlatformsHandler(), nullptr);
    EXPECT_TRUE(session_->UpdateActionButtons().idle);

    EXPECT_TRUE(revertive(3007, "2,3").networkList.unchanged);
}

TEST_F(Session, TxChainEventShowsTheNewLiveChainWithItsStatus)
{
    showNorth();
    qvRadioNetwork* tx = config_.txChain.FindRadioNetwork(1);
    EXPECT_EQ(tx->GetPlatformsHandler(), &handler_);
    // Switch 12 is Reserve and not yet live, so these values only reach the model. The event below
    // has to build the whole row from them, as no further revertive comes to fill it.
    revertive(120, "28");
    revertive(122, "5");
    revertive(126, "ALARM");

    qvRadioPlatform* one = tx->FindPlatform(1);
    one->SetMainOnline(true, false);
    const TxChainOutcome out = session_->OnTxChainEvent(one);
    ASSERT_TRUE(out.applies);
    EXPECT_EQ(out.row.row, 0);
    EXPECT_EQ(out.row.source.text, "Studio 9 Reserve");
    EXPECT_EQ(out.row.status.text, "Snatchback");
    EXPECT_TRUE(out.row.nextFlashing);
    EXPECT_EQ(out.row.comparison.background, Rgb(255, 0, 0));

    // Main revertives no longer reach the row.
    EXPECT_FALSE(revertive(110, "17").field.refreshSource);

    // Once the network is left, an event already on its way for the same platform object must not
    // draw into a row.
    session_->DropShownNetwork();
    EXPECT_FALSE(session_->OnTxChainEvent(one).applies) << "stale event after the network was left";
    EXPECT_FALSE(session_->OnTxChainEvent(nullptr).applies);
}

TEST_F(Session, PinEntryUsesTheCurrentPlan)
{
    Network* north = showNorth();
    revertive(2101, "4711");
    session_->TogglePlatform(1);
    for (int sw : {11, 12}) {
        revertive(sw * 10 + 5, sw == 11 ? "17" : "18");
        revertive(sw * 10 + 0, sw == 11 ? "17" : "18");
        revertive(sw * 10 + 4, "7");
        revertive(sw * 10 + 2, "2");
    }
    ASSERT_EQ(session_->OnSustainReleaseClicked("Release").kind, ClickDecision::AskPin);
    // The entered PIN equals the one stored from slot 2101, so the click that asked for it now
    // yields its command: both switches of platform 1, then the workstation padded to three
    // digits.
    EXPECT_EQ(session_->OnPinEntered("4711").command, "OFFER:11,12`007");
    EXPECT_EQ(north->GetPin(), "4711");
}

}  // namespace
