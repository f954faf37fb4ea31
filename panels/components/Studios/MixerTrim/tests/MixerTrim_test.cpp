// The gain trim, aimed as the audio screens aim it (type, then ember), stepped by its keys while
// the desk reports gain states on the bank's slots.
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

const char* const folder = "components/Studios/MixerTrim";
const int desk = 30;

SiteBuilder deskSite() {
    SiteBuilder site;
    site.instance("desk", desk).info(desk, 2312, "870,-3.0").info(desk, 2604, "950,5.0");
    return site;
}

void aim(Component& trim, const std::string& type, const std::string& ember) {
    trim.parent("type=" + type);
    trim.parent("ember=" + ember);
}

std::vector<std::string> writes(Component& trim) { return WithPrefix(trim.takeSent(), "IW "); }

TEST(MixerTrim, ShowsTheAimedGainAndStepsFromIt) {
    TestHost host(deskSite().build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "1", "12");
    host.advance(50);
    EXPECT_TRUE(InOrder(trim.sent(), {"CE '1' 'Up'", "CE '1' 'Big_Up'", "CE '1' 'Down'", "CE '1' 'Big_Down'",
                                      "IR 30 2312 2312 'ADD'", "IP 30 2312 2312"}));
    EXPECT_EQ(trim.property("1", "Tally", "text"), "-3.0 dB");
    EXPECT_EQ(trim.property("1", "Bargraph", "value"), "870");
    trim.takeSent();

    const struct {
        const char* key;
        const char* command;
    } cases[] = {
        {"Up", "IW 30 '12,880' 2300 0"},
        {"Big_Up", "IW 30 '12,970' 2300 0"},
        {"Down", "IW 30 '12,860' 2300 0"},
        {"Big_Down", "IW 30 '12,770' 2300 0"},
        {"Flat", "IW 30 '12,900' 2300 0"},
    };
    for (const auto& c : cases) {
        // The trim steps from the desk's state, not from its own last command.
        ASSERT_TRUE(trim.click("1", c.key));
        EXPECT_THAT(writes(trim), ElementsAre(c.command)) << c.key;
    }

    // The desk applies a command and reports the new state: the next step starts there.
    host.setSlot(desk, 2312, "880,-2.0");
    host.runUntilIdle();
    EXPECT_EQ(trim.property("1", "Tally", "text"), "-2.0 dB");
    trim.click("1", "Up");
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '12,890' 2300 0"));
}

TEST(MixerTrim, StepsOncePerPressEvenWhenTheDeskAnswersBeforeTheRelease) {
    TestHost host(deskSite().build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "1", "12");
    host.advance(50);
    trim.takeSent();

    trim.press("1", "Up");
    host.setSlot(desk, 2312, "880,-2.0");
    host.runUntilIdle();
    trim.release("1", "Up");
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '12,880' 2300 0"));
}

TEST(MixerTrim, BankTwoAndReaiming) {
    TestHost host(deskSite().build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "1", "12");
    host.advance(50);
    aim(trim, "2", "4");
    host.advance(50);
    EXPECT_EQ(trim.property("1", "Tally", "text"), "5.0 dB");
    trim.takeSent();
    trim.click("1", "Big_Down");
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '4,850' 2600 0"));

    // The earlier output's gain slot stays registered, but its states are not this output's.
    host.setSlot(desk, 2312, "700,-20.0");
    host.runUntilIdle();
    EXPECT_EQ(trim.property("1", "Tally", "text"), "5.0 dB");

    // The same ember again refreshes again.
    aim(trim, "2", "4");
    host.advance(50);
    EXPECT_THAT(trim.takeSent(), Contains("IR 30 2604 2604 'ADD'"));
}

TEST(MixerTrim, BeforeAnyGainStateTheStepsStartFromZero) {
    TestHost host(SiteBuilder().instance("desk", desk).build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "1", "3");
    host.advance(50);
    trim.takeSent();
    trim.click("1", "Up");
    trim.click("1", "Big_Down");
    // The desk, not the trim, bounds the raw value.
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '3,10' 2300 0", "IW 30 '3,-100' 2300 0"));

    // A raw value at the edge of a number's range steps no further than the range.
    host.setSlot(desk, 2303, "2147483647,99.9");
    host.runUntilIdle();
    trim.click("1", "Big_Up");
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '3,2147483647' 2300 0"));
}

TEST(MixerTrim, WithoutAChosenOutputNoKeyWrites) {
    TestHost host(deskSite().build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");

    // Before any refresh, and with an output in no bank, there is no command slot to write to.
    trim.click("1", "Flat");
    aim(trim, "0", "12");
    host.advance(50);
    trim.click("1", "Up");
    trim.click("1", "Flat");
    EXPECT_THAT(WithPrefix(trim.sent(), "IW "), IsEmpty());
    EXPECT_THAT(WithPrefix(trim.sent(), "IR "), IsEmpty());

    // Aimed, then the screen changes group (ember 0): "-", an empty bar, step keys off, and
    // Flat no longer writes to the old output's bank.
    aim(trim, "1", "12");
    host.advance(50);
    trim.takeSent();
    trim.parent("ember=0");
    host.advance(50);
    EXPECT_TRUE(InOrder(trim.sent(), {"TP 'text=-' '1' 'Tally'", "TP 'value=0' '1' 'Bargraph'", "CD '1' 'Up'",
                                      "CD '1' 'Big_Up'", "CD '1' 'Down'", "CD '1' 'Big_Down'"}));
    EXPECT_EQ(trim.property("1", "Tally", "text"), "-");
    EXPECT_FALSE(trim.enabled("1", "Down"));
    EXPECT_TRUE(trim.enabled("1", "Flat"));
    EXPECT_FALSE(trim.click("1", "Up"));
    trim.click("1", "Flat");
    EXPECT_THAT(writes(trim), IsEmpty());

    // A new ember is not aimed until its refresh has run.
    aim(trim, "2", "4");
    trim.click("1", "Flat");
    EXPECT_THAT(writes(trim), IsEmpty());
    host.advance(50);
    trim.click("1", "Flat");
    EXPECT_THAT(writes(trim), ElementsAre("IW 30 '4,900' 2600 0"));
}

TEST(MixerTrim, ANewDeskOrBankAloneReadsItsOwnGainBeforeAnyKeyWrites) {
    const int otherDesk = 31;
    SiteBuilder site = deskSite();
    site.instance("desk2", otherDesk)
        .info(otherDesk, 2312, "500,-9.0")
        .info(otherDesk, 2604, "300,-30.0")
        .info(otherDesk, 2612, "400,-20.0");
    TestHost host(site.build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "1", "12");
    host.advance(50);
    trim.takeSent();

    // Another desk named alone: the gain read on the first desk is not the second desk's, so no
    // key writes there (not even Flat) until that desk's gain has been read, and the trim reads
    // it without waiting for the screen to aim it again.
    trim.parent("instance=desk2");
    for (const char* key : {"Up", "Big_Down", "Flat"}) trim.click("1", key);
    EXPECT_THAT(writes(trim), IsEmpty());
    EXPECT_THAT(trim.debug(), Contains("MixerTrim:: Up refused: waits for the gain of control 12 on slot 2312 of "
                                       "device 31, nothing written\n"));
    host.advance(50);
    EXPECT_THAT(trim.sent(), Contains("IR 31 2312 2312 'ADD'"));
    EXPECT_EQ(trim.property("1", "Tally", "text"), "-9.0 dB");
    trim.click("1", "Up");
    EXPECT_THAT(writes(trim), ElementsAre("IW 31 '12,510' 2300 0"));

    // Another bank named alone: until its refresh the trim holds neither that bank's command
    // slot nor its gain; the refresh follows by itself.
    trim.parent("type=2");
    trim.click("1", "Down");
    host.setSlot(otherDesk, 2312, "520,-8.0");
    host.runUntilIdle();
    trim.click("1", "Down");
    EXPECT_THAT(writes(trim), IsEmpty());
    host.advance(50);
    trim.click("1", "Down");
    EXPECT_THAT(writes(trim), ElementsAre("IW 31 '12,390' 2600 0"));

    // The screen's burst (type, then ember) reads once; the same desk or bank again reads nothing.
    aim(trim, "2", "4");
    host.advance(50);
    trim.click("1", "Down");
    EXPECT_THAT(writes(trim), ElementsAre("IW 31 '4,290' 2600 0"));
    trim.parent("instance=desk2");
    trim.parent("type=2");
    host.advance(100);
    EXPECT_THAT(trim.takeSent(), IsEmpty());
}

TEST(MixerTrim, AnswersItsQueriesAndIgnoresOtherControls) {
    TestHost host(deskSite().build());
    Component& trim = host.create(KELM_PLUGIN_PATH, folder);
    trim.parent("instance=desk");
    aim(trim, "2", "4");
    host.advance(50);
    trim.click("1", "Tally");
    trim.event("2", "Up", "button=pressed");
    EXPECT_THAT(WithPrefix(trim.sent(), "IW "), IsEmpty());
    EXPECT_THAT(trim.notifications(), IsEmpty());
    EXPECT_EQ(trim.parent("return=all"), "type=2\nember=4");
    EXPECT_EQ(trim.parent("return=ember"), "");
    EXPECT_EQ(trim.parent("_events"), "notify=*");
    EXPECT_EQ(trim.parent("_commands"), "myParam=[value]");
}

}  // namespace
