// The studio ISDN page driven as an operator and its children drive it: codec buttons reporting
// the codec picked, the phone book reporting keyed and listed numbers, and the call keys.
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
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "Bay_Dial_Desk";
// The device numbers differ, so the "IW 30" or "IW 31" at the start of a write shows which codec
// it went to.
const int codecA = 30;
const int codecB = 31;

SlotEntry slotOf(int device, int slot) {
    SlotEntry entry;
    entry.device = device;
    entry.slot = slot;
    return entry;
}

// Two codecs of one model on a studio workstation; the model's Control parameter takes the call
// commands and Number the number to dial.
DeskSite isdnSite(const std::string& prefixes, const std::string& defaultPin) {
    DeskSite site(2, "STUDIO1", {{"ISDN_Codecs", "isdnA,isdnB"}});
    // An empty argument leaves the setting out altogether instead of setting it to an empty text,
    // so the screen falls back on its own list of "0" prefixes.
    if (!prefixes.empty()) {
        site.areaSetting("ISDN_Prefix", prefixes);
    }
    // Left out, this makes the screen ask for a PIN; a four-character value makes it the default
    // PIN.
    if (!defaultPin.empty()) {
        site.areaSetting("Default_ISDN_PIN", defaultPin);
    }
    site.config("instances.isdnA", {{"number", "0207 111"}, {"alt_id", "ISDN A"}, {"type", "Zephyr"}});
    site.config("instances.isdnB", {{"number", "0207 222"}, {"alt_id", "ISDN B"}, {"type", "Zephyr"}});
    // This codec has a device, 32, but its type has no object_settings below, so its settings are
    // not found and its slots stay 0.
    site.config("instances.bare", {{"number", "9"}, {"alt_id", "BARE"}, {"type", "Unknown"}});
    site.config("object_settings.AudioCodecs.Zephyr.Hangup", {{"param_name", "Control"}, {"value", "HANGUP"}});
    // No value is given, because what goes to this parameter is the dial string itself.
    site.config("object_settings.AudioCodecs.Zephyr.NumberDialled", {{"param_name", "Number"}});
    site.config("object_settings.AudioCodecs.Zephyr.Dial", {{"param_name", "Control"}, {"value", "DIAL"}});
    site.config("object_settings.AudioCodecs.Zephyr.Answer", {{"param_name", "Control"}, {"value", "ANSWER"}});
    site.instance("isdnA", codecA).instance("isdnB", codecB).instance("bare", 32);
    // Control and Number get different slots, and codec B's differ from codec A's, so a swapped or
    // stale slot shows up in the written text.
    site.slotLookup("isdnA", "Control", slotOf(codecA, 5)).slotLookup("isdnA", "Number", slotOf(codecA, 6));
    site.slotLookup("isdnB", "Control", slotOf(codecB, 15)).slotLookup("isdnB", "Number", slotOf(codecB, 16));
    // Leaving out isdnB is what lets a test see Adjust go grey.
    site.navigable("isdnA");
    return site;
}

// The screen with recording stand-ins for its codec buttons and phone book.
struct Desk {
    explicit Desk(SiteBuilder site) : host(site.build()) {
        host.useStub("hub_sound_encoder");
        host.useStub("bayDialBook");
        screen = &host.create(KELM_PLUGIN_PATH, folder);
        host.runUntilIdle();
    }
    // Runs the host until idle, so the screen has handled the report by the time the test goes on.
    void fromChild(const std::string& control, const std::string& text) {
        screen->child(control).emit(text);
        host.runUntilIdle();
    }
    // Delivers the release straight to the screen, whether or not the key is enabled. It is used
    // to reach dialNumber behind a greyed Dial.
    void forceRelease(const std::string& control) {
        screen->forceEvent("1", control, "button=released");
        host.runUntilIdle();
    }
    std::string text(const std::string& control) const { return screen->property("1", control, "text"); }
    // Takes the sent messages out of the record, so each call returns just the parameter writes
    // since the last take. Tests call takeSent first to drop what set-up sent.
    std::vector<std::string> writes() { return WithPrefix(screen->takeSent(), "IW "); }

    TestHost host;
    Component* screen = nullptr;
};

TEST(BayDialDeskStart, PlacesTheCodecsAndSelectsTheFirst) {
    Desk desk(isdnSite("", ""));
    Component& screen = *desk.screen;
    EXPECT_EQ(screen.panelFile("1"), "Bay_Dial_Desk/layouts/Bay_Dial_Desk.kelm_ui");
    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 960);
    // Each button gets its own instance first and then the common selection, which is why Codec_2
    // is told isdnA as well.
    EXPECT_THAT(screen.child("Codec_1").received(), ElementsAre("instance=isdnA", "selected_instance=isdnA"));
    EXPECT_THAT(screen.child("Codec_2").received(), ElementsAre("instance=isdnB", "selected_instance=isdnA"));
    EXPECT_FALSE(screen.visible("1", "Codec_3"));
    EXPECT_FALSE(screen.visible("1", "Codec_4"));
    EXPECT_EQ(desk.text("Codec_Number"), "0207 111");
    EXPECT_EQ(desk.text("Codec_Name"), "ISDN A");
    // Exactly one message is expected: with no default PIN, just showLineNeeds speaks to the phone
    // book.
    EXPECT_THAT(screen.child("DATABASE").received(),
                ElementsAre("PIN=Always precede the number to dial with a PIN number"));
    EXPECT_FALSE(screen.enabled("1", "Dial"));
    EXPECT_TRUE(screen.enabled("1", "PIN"));
    EXPECT_TRUE(screen.enabled("1", "Adjust"));
    EXPECT_THAT(screen.child("Codec_Framed").received(), ElementsAre("instance=isdnA"));
    // The device lookup comes first, then the slots in the order Hangup, NumberDialled, Dial,
    // Answer, hence Control, Number, Control, Control. The navigation check is last.
    EXPECT_TRUE(InOrder(screen.sent(), {"SD 'isdnA'", "SS 'isdnA' 'Control'", "SS 'isdnA' 'Number'",
                                        "SS 'isdnA' 'Control'", "SS 'isdnA' 'Control'", "NIA 'isdnA'"}));
    EXPECT_THAT(screen.debug(), Contains("Bay_Dial_Desk >>>>>> instance=isdnA, Device=30, NumToDial Slot=6 "));
    EXPECT_EQ(screen.parent("_events"), "notify=*");
    EXPECT_EQ(screen.parent("_commands"), "myParam=[value]");
    EXPECT_EQ(screen.parent("return=all"), "");

    // The second codec cannot be navigated to: Adjust goes grey; the first navigates.
    desk.fromChild("Codec_2", "instance=isdnB");
    EXPECT_THAT(screen.child("Codec_1").received(), Contains("selected_instance=isdnB"));
    EXPECT_EQ(desk.text("Codec_Name"), "ISDN B");
    EXPECT_FALSE(screen.enabled("1", "Adjust"));
    desk.fromChild("Codec_1", "instance=isdnA");
    ASSERT_TRUE(screen.click("1", "Adjust"));
    EXPECT_THAT(desk.host.navigations(), ElementsAre("isdnA"));
}

TEST(BayDialDeskPin, AKeyedPinIsUsedForPhoneBookNumbersAndNeverShown) {
    Desk desk(isdnSite("0", ""));
    Component& screen = *desk.screen;
    // Four digits on a line with prefix "0" and no default PIN are taken as the PIN, so both
    // labels show stars.
    desk.fromChild("DATABASE", "Mnumber=4321");
    EXPECT_EQ(desk.text("PIN"), "****");
    EXPECT_EQ(screen.property("1", "PIN", "stylesheet"), "Q7PoolCodeLabel");
    EXPECT_EQ(desk.text("Dial_Number"), "****");
    EXPECT_TRUE(screen.enabled("1", "Dial"));

    desk.fromChild("DATABASE", "Dnumber=0161999");
    desk.fromChild("DATABASE", "Dname=MANCHESTER");
    EXPECT_EQ(desk.text("Dial_Name"), "MANCHESTER");
    desk.screen->takeSent();
    ASSERT_TRUE(screen.click("1", "Dial"));
    // Prefix 5, PIN 4321 and number 0161999 join to 543210161999. It goes to slot 6 before DIAL
    // goes to slot 5.
    EXPECT_THAT(desk.writes(), ElementsAre("IW 30 '543210161999' 6 0", "IW 30 'DIAL' 5 0"));
    // The label and the debug line carry the masked form, while the write above carries the real
    // digits.
    EXPECT_EQ(desk.text("Dial_Number"), "5****0161999");
    EXPECT_THAT(screen.debug(),
                Contains("Bay_Dial_Desk DIALLING  iDev=30, sDialString=5****0161999, iNumberSlot=6, sDialValue=DIAL, "
                         "iDialSlot=5"));

    // The keyed PIN as the number itself: dialled behind the prefix, shown masked.
    desk.fromChild("DATABASE", "Mnumber=4321");
    ASSERT_TRUE(screen.click("1", "Dial"));
    // The last entry was keyed, so just the prefix goes in front: 5 and 4321 give 54321, without
    // the PIN a second time.
    EXPECT_THAT(desk.writes(), Contains("IW 30 '54321' 6 0"));
    EXPECT_EQ(desk.text("Dial_Number"), "5****");

    // Another codec greys Dial until a number is keyed, but the PIN stays known.
    desk.fromChild("Codec_2", "instance=isdnB");
    EXPECT_FALSE(screen.enabled("1", "Dial"));
    desk.fromChild("DATABASE", "Dnumber=0113");
    // A listed number does not enable Dial again after the codec change, so a click would not get
    // through and the release is forced.
    desk.forceRelease("Dial");
    // The PIN keyed on codec A is used on codec B: 5, 4321 and 0113, now to device 31 and slots 16
    // and 15.
    EXPECT_THAT(desk.writes(), ElementsAre("IW 31 '543210113' 16 0", "IW 31 'DIAL' 15 0"));

    // Covers the whole run, the selections and the three dials included, as one unmasked line
    // would be enough to give the PIN away.
    for (const std::string& line : screen.debug()) {
        EXPECT_THAT(line, Not(HasSubstr("4321"))) << "the PIN leaked into the debug output";
    }
}

TEST(BayDialDeskPin, WithoutAPinAPhoneBookNumberCannotBeDialled) {
    Desk desk(isdnSite("0", ""));
    Component& screen = *desk.screen;
    desk.fromChild("DATABASE", "Dnumber=0161999");
    EXPECT_FALSE(screen.enabled("1", "Dial"));
    EXPECT_EQ(screen.property("1", "PIN", "statesheet"), "enum_alarm");
    // Even a Dial that gets through writes nothing without a PIN of four characters.
    desk.screen->takeSent();
    desk.forceRelease("Dial");
    EXPECT_THAT(desk.writes(), IsEmpty());
    // Five digits are neither an extension nor a PIN, so the stored PIN stays empty and dialNumber
    // returns before writing.
    desk.fromChild("DATABASE", "Mnumber=55555");
    desk.forceRelease("Dial");
    EXPECT_THAT(desk.writes(), IsEmpty());
}

struct DialCase {
    const char* name;
    const char* prefixes;
    const char* defaultPin;
    const char* codec;  // picked on button 2 before dialling, or null
    std::vector<std::string> events;
    const char* dialled;  // expected dial string
};

// GoogleTest finds this by its name and prints the case's name instead of the bytes of the struct.
void PrintTo(const DialCase& c, std::ostream* os) { *os << c.name; }

class BayDialDeskDial : public ::testing::TestWithParam<DialCase> {};

TEST_P(BayDialDeskDial, BuildsTheDialString) {
    const DialCase& c = GetParam();
    Desk desk(isdnSite(c.prefixes, c.defaultPin));
    // The codec is picked before the number is entered, because the line decides whether four
    // keyed digits become the PIN.
    if (c.codec != nullptr) {
        desk.fromChild("Codec_2", std::string("instance=") + c.codec);
    }
    for (const std::string& event : c.events) {
        desk.fromChild("DATABASE", event);
    }
    desk.screen->takeSent();
    // The click must succeed, so each case also checks that its events leave Dial enabled.
    ASSERT_TRUE(desk.screen->click("1", "Dial"));
    const std::vector<std::string> writes = desk.writes();
    // An ASSERT, so that the indexing below is not reached with fewer than two writes.
    ASSERT_EQ(writes.size(), 2u);
    // The quotes on both sides make this a match of the whole string: 5020799 would not pass as
    // part of a longer number.
    EXPECT_THAT(writes[0], HasSubstr(std::string(" '") + c.dialled + "' "));
    EXPECT_THAT(writes[1], HasSubstr("'DIAL'"));
}

// Between them the cases reach the three ways dialNumber builds a string: the number alone, behind
// the prefix, and behind prefix and PIN. In KeyedPinThenKeyedNumber, 4321 becomes the PIN, and
// 020799 then goes out as 5020799, since keyed numbers do not get the PIN added.
INSTANTIATE_TEST_SUITE_P(
    Cases, BayDialDeskDial,
    ::testing::Values(
        DialCase{"ExtensionWithoutPin", "0", "", nullptr, {"Mnumber=123"}, "123"},
        DialCase{"NoPinLineDialsAsListed", "0,-1", "", "isdnB", {"Dnumber=0161999"}, "0161999"},
        DialCase{"KeyedNumberTakesNoPin", "0", "9876", nullptr, {"Mnumber=020799"}, "5020799"},
        DialCase{"KeyedFourDigitsWithDefaultPinAreANumber", "0", "9876", nullptr, {"Mnumber=1234"}, "51234"},
        DialCase{"ListedNumberTakesTheDefaultPin", "0", "9876", nullptr, {"Dnumber=0161999"}, "598760161999"},
        DialCase{"KeyedPinThenKeyedNumber", "0", "", nullptr, {"Mnumber=4321", "Mnumber=020799"}, "5020799"}),
    [](const ::testing::TestParamInfo<DialCase>& info) { return std::string(info.param.name); });

// The codec button reads the number back from its slot: a number that could not come back whole
// in a revertive is not dialled.
TEST(BayDialDeskDialString, TooLongToComeBackIsNotDialled) {
    // The default PIN of four and the prefix of one add five characters to a listed number, so the
    // two lengths below fall on either side of the limit.
    Desk desk(isdnSite("0", "9876"));
    desk.fromChild("DATABASE", "Dnumber=" + std::string(251, '1'));  // 256 with prefix and PIN
    desk.screen->takeSent();
    ASSERT_TRUE(desk.screen->click("1", "Dial"));
    EXPECT_THAT(desk.writes(), IsEmpty());
    EXPECT_THAT(desk.screen->debug(), Contains(HasSubstr("not dialled")));

    // The same desk is used again, which shows that a refused number does not block the next one.
    desk.fromChild("DATABASE", "Dnumber=" + std::string(250, '1'));  // 255: dialled
    ASSERT_TRUE(desk.screen->click("1", "Dial"));
    EXPECT_THAT(desk.writes(), ElementsAre("IW 30 '59876" + std::string(250, '1') + "' 6 0", "IW 30 'DIAL' 5 0"));
}

TEST(BayDialDeskLines, NoPinLineAndDefaultPinAreShown) {
    // Codec A is on the "0" line, so a PIN is needed, but the default one lets Dial be enabled
    // from the start.
    Desk withDefault(isdnSite("0,-1", "9876"));
    EXPECT_EQ(withDefault.text("PIN"), "****");
    EXPECT_EQ(withDefault.screen->property("1", "PIN", "statesheet"), "Q7PanelLabelNormal");
    EXPECT_TRUE(withDefault.screen->enabled("1", "Dial"));
    EXPECT_THAT(withDefault.screen->child("DATABASE").received(),
                Contains("PIN=Default PIN number is used automatically"));

    Desk noPin(isdnSite("0,-1", ""));
    // Button 2 makes the position 2, which picks "-1" from the prefix list.
    noPin.fromChild("Codec_2", "instance=isdnB");
    EXPECT_THAT(noPin.screen->child("DATABASE").received(), Contains("PIN=No PIN number required"));
    EXPECT_FALSE(noPin.screen->enabled("1", "PIN"));
    EXPECT_TRUE(noPin.screen->enabled("1", "Dial"));
    // Back on the first codec the PIN is asked for again.
    noPin.fromChild("Codec_1", "instance=isdnA");
    EXPECT_TRUE(noPin.screen->enabled("1", "PIN"));
    EXPECT_FALSE(noPin.screen->enabled("1", "Dial"));
}

TEST(BayDialDeskCallKeys, HangupAndAnswerWriteTheModelsValues) {
    Desk desk(isdnSite("", ""));
    Component& screen = *desk.screen;
    desk.screen->takeSent();
    // Neither key looks at the PIN, so both work on a desk where none has been entered.
    ASSERT_TRUE(screen.click("1", "Hangup"));
    ASSERT_TRUE(screen.click("1", "Answer"));
    EXPECT_THAT(desk.writes(), ElementsAre("IW 30 'HANGUP' 5 0", "IW 30 'ANSWER' 5 0"));
    EXPECT_THAT(screen.debug(), Contains("Bay_Dial_Desk iDev=30, sHangValue=HANGUP, iSlot=5"));
    EXPECT_THAT(screen.debug(), Contains("Bay_Dial_Desk iDev=30, sAnswerValue=ANSWER, iSlot=5"));

    // A model without settings has no call keys: the slots and values of the codec before are
    // codec A's parameters, never written to another codec.
    desk.fromChild("Codec_2", "instance=bare");
    // Three digits enable Dial without a PIN, so the click gets as far as the slot check.
    desk.fromChild("DATABASE", "Mnumber=123");
    for (const char* key : {"Hangup", "Answer", "Dial"}) {
        ASSERT_TRUE(screen.click("1", key)) << key;
    }
    EXPECT_THAT(desk.writes(), IsEmpty());
    // Dial is not in this list, because dialNumber stops at the missing NumberDialled slot and
    // does not go on to check the other.
    for (const char* setting : {"Hangup", "Answer", "NumberDialled"}) {
        EXPECT_THAT(screen.debug(), Contains(std::string("Bay_Dial_Desk ") + setting +
                                             " not written: instance=bare has device 32, slot 0"));
    }
}

TEST(BayDialDeskCallKeys, NothingIsWrittenWithoutTheCodecsSlots) {
    DeskSite site = isdnSite("", "9876");
    // Replaces the two codecs of the site, so the codec without settings is the one selected at
    // start-up, with no earlier slots to fall back on.
    site.areaSetting("ISDN_Codecs", "bare");
    Desk desk(site);
    Component& screen = *desk.screen;
    // The default PIN keeps Dial enabled for a listed number, so only the missing slots can hold
    // the writes back.
    desk.fromChild("DATABASE", "Dnumber=0161999");
    desk.screen->takeSent();
    ASSERT_TRUE(screen.click("1", "Hangup"));
    ASSERT_TRUE(screen.click("1", "Answer"));
    ASSERT_TRUE(screen.click("1", "Dial"));
    EXPECT_THAT(desk.writes(), IsEmpty());
    EXPECT_THAT(screen.debug(), Contains("Bay_Dial_Desk Hangup not written: instance=bare has device 32, slot 0"));
    EXPECT_THAT(screen.debug(), Contains("Bay_Dial_Desk NumberDialled not written: instance=bare has device 32, slot 0"));
}

TEST(BayDialDeskChildren, PlacesTheRealCodecButtonsAndPhoneBook) {
    // No useStub calls are made here, unlike in Desk, so the host loads the actual button and
    // phone book components.
    TestHost host(isdnSite("", "").build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    host.advance(500);
    EXPECT_FALSE(screen.child("Codec_1").isStub());
    EXPECT_FALSE(screen.child("DATABASE").isStub());
    EXPECT_TRUE(screen.child("Codec_Enc").isStub());
}

}  // namespace
