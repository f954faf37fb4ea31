// The desk input strip, placed as the audio desk status screen places it: layout, then the
// desk instance with the channel's destination, status slot and alias; then the desk's status
// revertives and the operator's CUE presses.
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/MixerSourceStrip";
const int desk = 30;
const int studioRouter = 5;

// The OSRouter setting names the instance that the strip looks up for destination names, so it
// must match the router instance added below. Slot 1003 starts as 0,0,0,1,1,0, which the strip
// shows as nothing set; the 1 in the fifth field means talkback is not cut.
SiteBuilder deskSite() {
    DeskSite site(7, "StudioA", {{"OSRouter", "srtr"}});
    site.instance("desk", desk)
        .instance("srtr", studioRouter)
        .names(studioRouter, 1, 1, {"DESK IN 1", "DESK IN 2", "DESK IN 3"})
        .info(desk, 1003, "0,0,0,1,1,0");
    return site;
}

// An empty alias is not sent at all, which leaves the strip's VALUE_UNSET in place. The instance
// goes last because it starts the set-up timer.
void place(Component& strip, const std::string& dest, const std::string& slot, const std::string& alias) {
    strip.parent("layout=MixerSourceStrip");
    strip.parent("dest=" + dest);
    strip.parent("cuecftb=" + slot);
    if (!alias.empty()) {
        strip.parent("alias=" + alias);
    }
    strip.parent("instance=desk");
}

// Each row writes one status text and checks the CUE key. The third field set gives SILENCE when
// the fourth is 0 and C/F when the fourth is 1. The fifth field cuts talkback when it is 0, but
// not when it is missing, as the row 0,1 shows.
TEST(MixerSourceStrip, ShowsTheDeskStatusByPriority) {
    const struct {
        const char* status;
        const char* text;
        const char* statesheet;
    } cases[] = {
        {"1,1,1,0,1,0", "SILENCE", "StudioStuder_Silence_Selected"},
        {"1,1,1,1,1,0", "C/F", "StudioStuder_CF_Selected"},
        {"1,1,0,1,1,0", "CUE2", "StudioStuder_Cue2_Selected"},
        {"1,0,0,1,1,1", "CUE1|CUE LOCK", "StudioStuder_Cue1_Selected"},
        {"0,0,0,1,1,0", "", "StudioStuder_Cue_Deselected"},
        {"1,0,0,1,0,0", "CUE1|TB CUT", "StudioStuder_Inhibit_Selected"},
        {"0,0,1,0,0,1", "SILENCE|TB CUT|CUE LOCK", "StudioStuder_Inhibit_Selected"},
        {"0,0,0,1,0,1", "|CUE LOCK", "StudioStuder_Inhibit_Selected"},
        {"2,2,2,2,2,2", "", "StudioStuder_Cue_Deselected"},  // neither "0" nor "1": nothing set
        {"0,1", "CUE2", "StudioStuder_Cue2_Selected"},        // short text: the rest is not set
        {"", "", "StudioStuder_Cue_Deselected"},
    };
    // One strip runs through the whole table, so a row also fails if text or statesheet of the row
    // before it stays on the key.
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    place(strip, "2", "1003", "MIC 1");
    host.advance(50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Drops what set-up and earlier rows sent, so the order check below sees this row's writes
        // alone.
        strip.takeSent();
        host.setSlot(desk, 1003, c.status);
        host.runUntilIdle();
        EXPECT_EQ(strip.property("1", "CUE", "text"), c.text);
        EXPECT_EQ(strip.property("1", "CUE", "statesheet"), c.statesheet);
        EXPECT_TRUE(InOrder(strip.takeSent(), {std::string("TP 'statesheet=") + c.statesheet + "' '1' 'CUE'",
                                                std::string("TP 'text=") + c.text + "' '1' 'CUE'"}));
    }
    EXPECT_THAT(strip.debug(), Contains(::testing::HasSubstr("status slot 1003 holds 2 of 6 fields")));
}

// Follows one strip from creation through set-up, a CUE click and later changes, to pin down which
// message makes it act.
TEST(MixerSourceStrip, SetsUpWhenTheInstanceArrives) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_THAT(strip.sent(), IsEmpty());  // nothing until the screen names a layout
    place(strip, "2", "1003", "MIC 1");
    EXPECT_EQ(strip.panelFile("1"), "components/Studios/MixerSourceStrip/layouts/MixerSourceStrip.kelm_ui");
    // Nothing is registered or polled on the desk until the 50 ms delay has run out.
    EXPECT_THAT(WithPrefix(strip.sent(), "I"), IsEmpty());
    host.advance(50);

    // The router lookup and name request come before the desk lookup because set-up handles the
    // destination first; the alias is written last, after the poll.
    EXPECT_TRUE(InOrder(strip.sent(), {"TP 'buttonIndex=2' '1' 'DEST'", "SD 'srtr'", "RN 5 1 2", "SD 'desk'",
                                       "IR 30 1003 1003", "IP 30 1003 1003", "TP 'text=MIC 1' '1' 'LBL_DEST'"}));
    EXPECT_THAT(strip.child("DEST").received(), ElementsAre("buttonIndex=2"));
    EXPECT_EQ(strip.property("1", "CUE", "statesheet"), "StudioStuder_Cue_Deselected");

    // Press and release each name the channel by its destination's name.
    strip.click("1", "CUE");
    EXPECT_THAT(strip.notifications(),
                ElementsAre("cuecftb=1003", "name=DESK IN 2", "cuecftb=1003", "name=DESK IN 2"));

    // Changes without a new instance wait for the next set-up.
    strip.takeSent();
    // The new destination and slot are stored without effect, and the unchanged instance does not
    // restart the timer, so twice the delay passes with nothing sent.
    strip.parent("dest=3");
    strip.parent("cuecftb=1004");
    strip.parent("instance=desk");
    host.advance(100);
    EXPECT_THAT(strip.takeSent(), IsEmpty());
    // A different instance runs set-up again, which now picks up slot 1004 stored above.
    strip.parent("instance=desk2");
    host.advance(50);
    EXPECT_THAT(strip.takeSent(), Contains("IR 0 1004 1004"));  // desk2 unknown: device 0
}

// Destination 0 means no router name: the strip sends no button index and never looks up the
// router, and a press reports the alias, even when that is still the unset marker.
TEST(MixerSourceStrip, WithoutDestinationTheAliasNamesTheChannel) {
    const struct {
        const char* alias;
        const char* name;
        bool labelled;
    } cases[] = {
        {"GUEST", "name=GUEST", true},
        {"", "name=VALUE_UNSET", false},  // no alias sent: the label keeps the layout's text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alias);
        TestHost host(deskSite().build());
        Component& strip = host.create(KELM_PLUGIN_PATH, folder);
        place(strip, "0", "1003", c.alias);
        host.advance(50);
        EXPECT_THAT(strip.sent(), Not(Contains("TP 'buttonIndex=0' '1' 'DEST'")));
        EXPECT_THAT(WithPrefix(strip.sent(), "RN "), IsEmpty());
        EXPECT_THAT(WithPrefix(strip.sent(), "SD 'srtr'"), IsEmpty());
        // Only the GUEST row can find this text; for the empty alias the search must come back
        // empty.
        EXPECT_EQ(!WithPrefix(strip.sent(), "TP 'text=GUEST' '1' 'LBL_DEST'").empty(), c.labelled);
        strip.press("1", "CUE");
        EXPECT_THAT(strip.notifications(), ElementsAre("cuecftb=1003", c.name));
    }
}

// A status slot below 1 ends set-up right after the panel is removed, before the desk is looked up
// or a slot registered.
TEST(MixerSourceStrip, UnusedInputRemovesItsPanel) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    place(strip, "2", "0", "MIC 1");
    host.advance(50);
    EXPECT_THAT(strip.sent(), Contains("PR '1'"));
    EXPECT_FALSE(strip.panelShown("1"));
    EXPECT_THAT(WithPrefix(strip.sent(), "IR "), IsEmpty());
    EXPECT_THAT(WithPrefix(strip.sent(), "SD 'desk'"), IsEmpty());

    // Slot 0 of device 0 is not this strip's status.
    host.injectRevertive(DeviceKind::Info, 0, 0, 0, "1,1,1,0,0,1");
    // Device 0 and index 0 equal the strip's own unset device and slot, so only its check for a
    // slot below 1 keeps this status off the key.
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(strip.sent(), "TP 'text="), IsEmpty());
}

// Each neighbour differs in one thing only: slot 1004 on the same desk, and slot 1003 on device
// 31. Both the device and the index have to match before a status is shown.
TEST(MixerSourceStrip, IgnoresOtherDevicesSlotsAndControls) {
    TestHost host(deskSite().info(desk, 1004, "1,0,0,1,1,0").info(desk + 1, 1003, "1,0,0,1,1,0").build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    place(strip, "2", "1003", "MIC 1");
    host.advance(50);
    host.setSlot(desk, 1004, "0,0,0,0,1,0");
    host.setSlot(desk + 1, 1003, "0,0,0,0,1,0");
    host.runUntilIdle();
    EXPECT_EQ(strip.property("1", "CUE", "text"), "");
    // The label lies on the strip's own panel, so it is the control's id that keeps this click
    // from being reported.
    strip.click("1", "LBL_DEST");
    EXPECT_THAT(strip.notifications(), IsEmpty());
}

// The return=all answer follows the stored values, so it changes as soon as the messages arrive,
// with no set-up in between. A query for a single setting and a plain assignment both return an
// empty string.
TEST(MixerSourceStrip, AnswersItsQueries) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(strip.parent("return=all"), "dest=0\ncuecftb=0\nlayout=\nalias=VALUE_UNSET");
    place(strip, "2", "1003", "MIC 1");
    EXPECT_EQ(strip.parent("return=all"), "dest=2\ncuecftb=1003\nlayout=MixerSourceStrip\nalias=MIC 1");
    EXPECT_EQ(strip.parent("return=dest"), "");
    EXPECT_EQ(strip.parent("_events"), "notify=*");
    EXPECT_EQ(strip.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(strip.parent("dest=2"), "");
}

}  // namespace
