// The desk output strip, driven as the audio screens drive it: instance, type, ember and dest in
// one go, then the desk's revertives and the operator's presses.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/MixerSendStrip";
const int desk = 30;

SiteBuilder deskSite() {
    SiteBuilder site;
    site.instance("desk", desk)
        .names(desk, 1, 1, {"PGM", "AUX 1", "AUX 2"})
        .names(desk, 0, 1, {"MIC 1", "MIC 2", "CD 1"})
        .info(desk, 2003, "2")
        .info(desk, 2312, "910,1.0")
        .info(desk, 2604, "880,-2.0");
    return site;
}

void aim(Component& strip, const std::string& dest, const std::string& type, const std::string& ember) {
    strip.parent("instance=desk");
    strip.parent("type=" + type);
    strip.parent("ember=" + ember);
    strip.parent("dest=" + dest);
}

std::string text(const Component& strip, const char* control) { return strip.property("1", control, "text"); }

TEST(MixerSendStrip, ShowsNameSourceAndGainOfItsOutput) {
    const struct {
        const char* type;
        const char* ember;
        const char* gainSlot;
        const char* gain;
    } cases[] = {
        {"1", "12", "2312", "1.0 dB"},
        {"2", "4", "2604", "-2.0 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gainSlot);
        TestHost host(deskSite().build());
        Component& strip = host.create(KELM_PLUGIN_PATH, folder);
        aim(strip, "3", c.type, c.ember);
        EXPECT_THAT(WithPrefix(strip.sent(), "I"), IsEmpty());
        host.advance(50);

        const std::string gainSlot = c.gainSlot;
        EXPECT_TRUE(InOrder(strip.sent(), {"IR 30 2003 2003", "IP 30 2003 2003", "RN 30 1 3",
                                           "IR 30 " + gainSlot + " " + gainSlot + " 'ADD'",
                                           "IP 30 " + gainSlot + " " + gainSlot}));
        EXPECT_EQ(text(strip, "Dest"), "AUX 2");
        EXPECT_EQ(text(strip, "Tally"), "MIC 2");
        EXPECT_EQ(text(strip, "Gain"), c.gain);
        EXPECT_THAT(strip.notifications(), IsEmpty());  // not the selected output
    }
}

TEST(MixerSendStrip, OutputWithoutGainBankShowsNoGain) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "0", "12");
    host.advance(50);
    EXPECT_EQ(text(strip, "Dest"), "AUX 2");
    EXPECT_EQ(text(strip, "Tally"), "MIC 2");
    EXPECT_EQ(text(strip, "Gain"), " ");  // blank, as for no output
    EXPECT_THAT(WithPrefix(strip.sent(), "IR "), ElementsAre("IR 30 2003 2003"));
}

TEST(MixerSendStrip, PressTellsTheScreenOutputSourceAndGainControl) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    // Before the output's tally is read a press tells nothing: the screen would take source 0
    // as the source of the take's undo.
    aim(strip, "3", "1", "12");
    ASSERT_TRUE(strip.press("1", "Dest"));
    EXPECT_THAT(strip.notifications(), IsEmpty());
    EXPECT_THAT(strip.debug(), Contains("MixerSendStrip:: press refused: waits for the tally of output 3, nothing sent\n"));
    EXPECT_NE(strip.property("1", "Dest", "statesheet"), "StudioStuder_dest_selected");

    host.advance(50);
    strip.release("1", "Dest");
    EXPECT_EQ(strip.property("1", "Dest", "statesheet"), "StudioStuder_dest_selected");
    strip.parent("selected=3");
    strip.press("1", "Dest");
    EXPECT_THAT(strip.notifications(),
                ElementsAre("dest=3", "destTally=2", "gain=1,12", "dest=3", "destTally=2", "gain=1,12"));

    // Events of other controls do nothing.
    strip.click("1", "Tally");
    strip.event("2", "Dest", "button=pressed");
    EXPECT_EQ(strip.notifications().size(), 6u);
}

TEST(MixerSendStrip, ANewOutputShowsAndTellsNothingOfThePreviousOne) {
    TestHost host(deskSite().info(desk, 2001, "3").build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "1", "12");
    host.advance(50);
    strip.parent("selected=3");
    ASSERT_EQ(text(strip, "Gain"), "1.0 dB");

    // The screen shows another page: until output 1's tally is read, a press would hand the take
    // output 3's source (MIC 2) as output 1's undo source.
    aim(strip, "1", "0", "0");
    strip.press("1", "Dest");
    EXPECT_THAT(strip.notifications(), IsEmpty());
    host.advance(50);
    EXPECT_EQ(text(strip, "Tally"), "CD 1");
    // Output 1 has no gain control: output 3's gain is no longer shown, nor its later states.
    EXPECT_EQ(text(strip, "Gain"), " ");
    host.setSlot(desk, 2312, "900,0.0");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Gain"), " ");
    strip.press("1", "Dest");
    EXPECT_THAT(strip.notifications(), ElementsAre("dest=1", "destTally=3", "gain=0,0"));
}

// The screen names another desk and puts the same output on the strip again: the strip reads
// the output there and its presses tell the new desk's source and gain.
TEST(MixerSendStrip, ANewDeskAloneReadsTheSameOutputThere) {
    const int otherDesk = 31;
    TestHost host(deskSite()
                      .instance("desk2", otherDesk)
                      .names(otherDesk, 1, 1, {"MAIN", "MON", "AUX B"})
                      .names(otherDesk, 0, 1, {"VT 1", "VT 2", "VT 3"})
                      .info(otherDesk, 2003, "3")
                      .info(otherDesk, 2312, "700,-20.0")
                      .build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "1", "12");
    host.advance(50);
    strip.parent("selected=3");
    strip.takeSent();

    // The whole burst again, on the new desk with the output unchanged.
    for (const char* text : {"instance=desk2", "type=1", "ember=12", "dest=3"}) {
        strip.parent(text);
    }
    strip.press("1", "Dest");
    EXPECT_THAT(strip.notifications(), IsEmpty());
    host.advance(50);
    EXPECT_TRUE(InOrder(strip.takeSent(), {"IR 31 2003 2003", "IP 31 2003 2003", "RN 31 1 3",
                                           "IR 31 2312 2312 'ADD'", "IP 31 2312 2312"}));
    EXPECT_EQ(text(strip, "Dest"), "AUX B");
    EXPECT_EQ(text(strip, "Tally"), "VT 3");
    EXPECT_EQ(text(strip, "Gain"), "-20.0 dB");
    EXPECT_THAT(strip.notifications(), ElementsAre("destTally=3"));
    strip.press("1", "Dest");
    EXPECT_THAT(strip.notifications(), ElementsAre("destTally=3", "dest=3", "destTally=3", "gain=1,12"));

    // The old desk's output no longer moves the strip; the same desk named again reads nothing.
    host.setSlot(desk, 2003, "1");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Tally"), "VT 3");
    strip.takeSent();
    strip.parent("instance=desk2");
    host.advance(100);
    EXPECT_THAT(strip.takeSent(), IsEmpty());
}

// A strip without a desk output has no tally that could ever come: its press says so.
TEST(MixerSendStrip, APressWithoutAnOutputWaitsForNothing) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    for (const char* dest : {"0", "-4"}) {
        aim(strip, dest, "1", "12");
        host.advance(50);
        strip.press("1", "Dest");
        EXPECT_THAT(strip.notifications(), IsEmpty());
        EXPECT_THAT(strip.debug(), Contains("MixerSendStrip:: press refused: the strip shows no desk output (" +
                                            std::string(dest) + "), nothing sent\n"));
    }
}

TEST(MixerSendStrip, SelectedOutputReportsItsNewSource) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "1", "12");
    host.advance(50);

    // Another output selected: the tally changes quietly.
    strip.parent("selected=5");
    EXPECT_EQ(strip.property("1", "Dest", "statesheet"), "StudioStuder_dest_deselected");
    host.setSlot(desk, 2003, "3");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Tally"), "CD 1");
    EXPECT_THAT(strip.notifications(), IsEmpty());

    strip.parent("selected=3");
    EXPECT_EQ(strip.property("1", "Dest", "statesheet"), "StudioStuder_dest_selected");
    host.setSlot(desk, 2003, "1");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Tally"), "MIC 1");
    EXPECT_THAT(strip.notifications(), ElementsAre("destTally=1"));

    strip.parent("selected=-1");
    EXPECT_EQ(strip.property("1", "Dest", "statesheet"), "StudioStuder_dest_deselected");

    // Revertives of another device with the same slot are not the desk's.
    host.setSlot(desk + 1, 2003, "2");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Tally"), "MIC 1");
}

TEST(MixerSendStrip, RefreshesOnlyForANewOutput) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "1", "12");
    host.advance(50);
    strip.takeSent();

    // The same output again, or a new gain control alone, starts nothing.
    strip.parent("dest=3");
    strip.parent("ember=13");
    host.advance(100);
    EXPECT_THAT(strip.takeSent(), IsEmpty());

    // Output 0 blanks the strip; the old gain slot stays registered, but its later states are
    // no output's of this strip.
    strip.parent("dest=0");
    host.advance(50);
    EXPECT_THAT(WithPrefix(strip.takeSent(), "I"), IsEmpty());
    EXPECT_EQ(text(strip, "Dest"), " ");
    EXPECT_EQ(text(strip, "Tally"), " ");
    EXPECT_EQ(text(strip, "Gain"), " ");
    host.setSlot(desk, 2312, "900,0.0");
    host.runUntilIdle();
    EXPECT_EQ(text(strip, "Gain"), " ");

    // Back to an output: the stored ember 13 takes effect now.
    strip.parent("dest=2");
    host.advance(50);
    EXPECT_THAT(strip.takeSent(), Contains("IR 30 2313 2313 'ADD'"));
}

TEST(MixerSendStrip, UnresolvedInstanceAndStrayRevertives) {
    TestHost host(deskSite().info(0, 0, "1,5.0").build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    // Before any output, slot 0 of device 0 is no gain slot of this strip.
    host.injectRevertive(DeviceKind::Info, 0, 0, 0, "1,5.0");
    host.injectRevertive(DeviceKind::Info, 0, 2000, 0, "2");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(strip.sent(), "TP "), IsEmpty());

    strip.parent("instance=nowhere");
    strip.parent("dest=1");
    host.advance(50);
    EXPECT_THAT(strip.sent(), Contains("IR 0 2001 2001"));

    // An output number past the desk's slots registers nothing and matches no revertive.
    strip.takeSent();
    strip.parent("dest=2147483647");
    host.advance(50);
    host.injectRevertive(DeviceKind::Info, 0, 0, 0, "2");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(strip.takeSent(), "I"), IsEmpty());
    EXPECT_NE(strip.property("1", "Tally", "text"), "MIC 2");
}

TEST(MixerSendStrip, AnswersItsQueries) {
    TestHost host(deskSite().build());
    Component& strip = host.create(KELM_PLUGIN_PATH, folder);
    aim(strip, "3", "2", "7");
    EXPECT_EQ(strip.parent("return=all"), "dest=3\ntype=2\nember=7");
    EXPECT_EQ(strip.parent("return=dest"), "");
    EXPECT_EQ(strip.parent("_events"), "notify=*");
    EXPECT_EQ(strip.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(strip.parent("colour=red"), "");
    EXPECT_THAT(strip.sent(), Not(Contains(::testing::HasSubstr("colour"))));
}

}  // namespace
