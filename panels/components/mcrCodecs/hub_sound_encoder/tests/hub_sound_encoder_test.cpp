// The codec button driven as the ISDN screen drives it: an instance, presses, and the revertives
// of the codec, the ISDN status infodriver and the clean-feed queue.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/mcrCodecs/hub_sound_encoder";
// All devices have different numbers, so a command such as IR 41 1 1 shows which one it was sent
// to.
const int combiner = 30;
const int queue1 = 40;
const int queue2 = 41;
const int isdnStatus = 50;
const int codecDevice = 60;

const int statusSlot = 11;
const int cliSlot = 12;
const int numberSlot = 13;
const int framingSlot = 14;
const int causeSlot = 15;

// The defaults describe a codec with every feature, and each test changes only the fields it is
// about. Values are strings because they go into the configuration as text.
struct CodecSetup {
    std::string type = "ISDN";
    // Puts the direction in slot 7 and the line flag in slot 107.
    std::string statusOffset = "7";
    std::string callTimerSlot = "300";
    // One above 4096, so the queue is slot 1 of the second queue device.
    std::string queueNumber = "4097";
    std::string commsInstance;
    std::string lines = "2";
    bool layout = true;
    std::string framingType = "enum";
    // Framed 1 and not framed 3 leave the value 2 between them, which the framing test needs.
    std::string framed = "1";
    std::string notFramed = "3";
};

SiteBuilder codecSite(const CodecSetup& setup = {}) {
    SiteBuilder site;
    site.instance("Q7_Rtr_Combiner", combiner)
        .instance("Q7_Rtr_CFQueueID1", queue1)
        .instance("Q7_Rtr_CFQueueID2", queue2)
        .instance("Q7_ISDN_StatusID", isdnStatus)
        .instance("codec1", codecDevice)
        .name(combiner, 1, 7, "STUDIO 7")
        .config("instances.codec1", {{"alt_id", "ISDN 1"},
                                     {"type", setup.type},
                                     {"sce_mono", "42"},
                                     {"CF", setup.queueNumber},
                                     {"StatusIDOffset", setup.statusOffset},
                                     {"CommsInstance", setup.commsInstance},
                                     {"CallTimerSlot", setup.callTimerSlot}})
        .config("ISDN_ZDC.16", {{"value", "Normal clearing"}});
    // The settings are filed under the codec type, so a test that changes the type still gets the
    // full set for it.
    const std::string base = "object_settings.AudioCodecs." + setup.type + ".";
    site.config(base + "connected_in", {{"param_name", "Status"}, {"value", "Connected In"}})
        .config(base + "connected_out", {{"value", "Connected Out"}})
        .config(base + "disconnected", {{"value", "Idle"}})
        .config(base + "framed", {{"param_name", "Framing"}, {"value", setup.framed}, {"type", setup.framingType}})
        .config(base + "not_framed", {{"value", setup.notFramed}})
        .config(base + "CLI", {{"param_name", "Caller"}})
        .config(base + "NumberDialled", {{"param_name", "Dialled"}})
        .config(base + "CallClearCause", {{"param_name", "Cause"}});
    // An empty line count leaves the entry out altogether, while the empty instance settings above
    // are written as empty values.
    if (!setup.lines.empty()) site.config(base + "Multi_line", {{"value", setup.lines}});
    if (setup.layout) site.config(base + "Layout", {{"layout_name", "ISDN_Codec"}});
    const std::pair<const char*, int> params[] = {
        {"Status", statusSlot}, {"Caller", cliSlot}, {"Dialled", numberSlot}, {"Framing", framingSlot}, {"Cause", causeSlot}};
    // The lookup names device 99 although the codec is device 60. Registrations that appear on 60
    // therefore prove that the looked-up device is ignored.
    for (const auto& [param, slot] : params) site.slotLookup("codec1", param, SlotEntry{99, slot, 0, 1, param});
    return site;
}

// Waits until the replies to the first polls have been handled, so that they cannot arrive in the
// middle of a test's own changes.
Component& loadedCodec(TestHost& host) {
    Component& codec = host.create(KELM_PLUGIN_PATH, folder);
    codec.parent("instance=codec1");
    host.runUntilIdle();
    return codec;
}

std::string text(const Component& codec, const std::string& control) { return codec.property("1", control, "text"); }

TEST(HubSoundEncoderConfig, LoadsOnceAndRegistersEverySlotOfTheCodec) {
    TestHost host(codecSite().build());
    Component& codec = host.create(KELM_PLUGIN_PATH, folder);
    // Only the shared devices are looked up before an instance is given.
    EXPECT_THAT(codec.takeSent(), ElementsAre("SD 'Q7_Rtr_Combiner'", "SD 'Q7_Rtr_CFQueueID1'",
                                              "SD 'Q7_Rtr_CFQueueID2'", "SD 'Q7_ISDN_StatusID'"));
    codec.parent("instance=codec1");
    const std::vector<std::string> sent = codec.takeSent();
    // The expected commands need not be adjacent, only in this order; the second list below leaves
    // out the polls after its first slot.
    EXPECT_TRUE(InOrder(sent, {"SD 'codec1'", "IR 50 7 7", "IP 50 7 7", "IR 50 107 107 'ADD'", "IP 50 107 107",
                               "IR 50 300 300 'ADD'", "IP 50 300 300",
                               // Queue numbers above 4096 are on the second queue infodriver.
                               "IR 41 1 1", "IP 41 1 1", "PD '1'"}));
    // Codec slots are on the codec's own device, whatever device the lookup names.
    EXPECT_TRUE(InOrder(sent, {"SS 'codec1' 'Status'", "IR 60 11 11 'ADD'", "IP 60 11 11", "SS 'codec1' 'Caller'",
                               "IR 60 12 12 'ADD'", "SS 'codec1' 'Dialled'", "IR 60 13 13 'ADD'",
                               "SS 'codec1' 'Framing'", "IR 60 14 14 'ADD'", "SS 'codec1' 'Cause'",
                               "IR 60 15 15 'ADD'"}));
    // The layout name from the configuration is completed to a file path below the component's
    // folder.
    EXPECT_EQ(codec.panelFile("1"), std::string(folder) + "/devicetype_layouts/ISDN_Codec.kelm_ui");
    EXPECT_EQ(codec.property("1", "LINE_STATUS", "instance"), "codec1");
    EXPECT_EQ(codec.property("1", "LINE_STATUS", "parameter"), "Status");
    for (const char* control : {"LINE_STATUS2", "CLI2", "NUM_DIALLED2", "FRAMED2"}) {
        EXPECT_EQ(codec.property("1", control, "instance"), "codec1") << control;
    }
    // Without a comms instance of its own the codec's comms control gets the codec instance.
    EXPECT_THAT(codec.child("COMMS").received(), ElementsAre("instance=codec1", "parameter=Comms"));
    EXPECT_EQ(text(codec, "CODEC"), "ISDN 1");
    EXPECT_THAT(codec.debug(), Contains("hub_sound_encoder >>>>>> iDev=60, iStatusSlot=11, iPeerSlot=12, "
                                        "iFramedSlot=14, type=ISDN, iNumDialledSlot=13 "));

    // The same instance again must not cause a reload, so nothing at all may be sent.
    codec.parent("instance=codec1");
    EXPECT_THAT(codec.takeSent(), IsEmpty());
}

TEST(HubSoundEncoderConfig, ABareCodecShowsNothingAndWritesNothing) {
    CodecSetup bare;
    bare.statusOffset = "";
    bare.queueNumber = "";
    bare.callTimerSlot = "";
    bare.lines = "";
    bare.layout = false;
    // A comms instance is set on purpose: without a layout there is no control to pass it to, so
    // no instance text may be sent either.
    bare.commsInstance = "comms9";
    TestHost host(codecSite(bare).build());
    Component& codec = host.create(KELM_PLUGIN_PATH, folder);
    codec.parent("instance=codec1");
    const std::vector<std::string> sent = codec.takeSent();
    EXPECT_THAT(WithPrefix(sent, "IR 50"), IsEmpty());
    // The prefix covers both queue devices, 40 and 41.
    EXPECT_THAT(WithPrefix(sent, "IR 4"), IsEmpty());
    EXPECT_THAT(WithPrefix(sent, "PS"), IsEmpty());
    EXPECT_THAT(WithPrefix(sent, "TP 'instance="), IsEmpty());
    EXPECT_FALSE(codec.panelShown("1"));

    codec.click("1", "CODEC");
    // The event is forced because no panel is shown that could be clicked. The press code then
    // runs with a status offset of 0 and must not write to any slot.
    codec.forceEvent("1", "CODEC", "button=pressed");
    EXPECT_THAT(WithPrefix(codec.takeSent(), "IW"), IsEmpty());
}

// The button is given another codec whose model has no settings, no queue and no layout: nothing
// of the codec before is shown, watched or counted as the new one's.
TEST(HubSoundEncoderConfig, AnotherCodecForgetsEverythingOfTheOneBefore) {
    // The queue holds a value before the codec loads, so that the first codec has a queue text
    // that the change must remove.
    SiteBuilder site = codecSite().info(queue2, 1, "7,3");
    // The second codec has only a name and a type, and nothing is configured for that type.
    // Anything still shown or registered afterwards must come from the first codec.
    site.instance("codec2", 61).config("instances.codec2", {{"alt_id", "BARE 2"}, {"type", "Bare"}});
    TestHost host(site.build());
    Component& codec = loadedCodec(host);
    // Checks the starting point; if the first codec showed no queue, its disappearance would prove
    // nothing.
    ASSERT_EQ(text(codec, "Q_TOP"), "STUDIO 7");
    ASSERT_TRUE(codec.click("1", "CODEC"));  // a first press for codec1

    codec.parent("instance=codec2");
    EXPECT_EQ(codec.panelFile("1"), "");  // codec1's layout, with its texts, is gone
    // One slot is checked on each of the three devices that forgetCodec unregisters.
    for (const auto& [device, slot] : {std::pair{queue2, 1}, {codecDevice, statusSlot}, {isdnStatus, 7}}) {
        EXPECT_FALSE(host.registered(codec, DeviceKind::Info, device, slot)) << device << " " << slot;
    }
    // Timer 2 is the double-press window opened by the first codec's press.
    EXPECT_FALSE(codec.timerRunning(2));
    // If the press count survived the change, this would be the second press and would send an
    // adjustment.
    codec.forceEvent("1", "CODEC", "button=pressed");
    for (const std::string& told : codec.notifications()) {
        EXPECT_THAT(told, Not(HasSubstr("adjust="))) << "a double press across two codecs";
    }
    EXPECT_THAT(codec.debug(), Contains(HasSubstr("iDev=61, iStatusSlot=0, iPeerSlot=0, iFramedSlot=0")));
}

TEST(HubSoundEncoderConfig, ACommsInstanceOfItsOwnGoesOnComms) {
    CodecSetup setup;
    setup.commsInstance = "comms9";
    // With a single line the loop over extra lines does not run, so CLI2 gets no instance.
    setup.lines = "1";
    TestHost host(codecSite(setup).build());
    Component& codec = loadedCodec(host);
    EXPECT_THAT(codec.child("COMMS").received(), ElementsAre("instance=comms9", "parameter=Comms"));
    EXPECT_EQ(codec.property("1", "CLI2", "instance"), "");
}

TEST(HubSoundEncoderParams, AnswersItsQueries) {
    TestHost host(codecSite().build());
    Component& codec = host.create(KELM_PLUGIN_PATH, folder);
    // The answer comes from the setting declared in the constructor and follows the member's
    // current value, as the second query shows.
    EXPECT_EQ(codec.parent("return=all"), "database=mcr");
    codec.parent("database=studio");
    EXPECT_EQ(codec.parent("return=all"), "database=studio");
    EXPECT_EQ(codec.parent("return=database"), "");
    EXPECT_EQ(codec.parent("_events"), "notify=*");
    EXPECT_EQ(codec.parent("_commands"), "");
    EXPECT_EQ(codec.parent("unknown=1"), "");
}

TEST(HubSoundEncoderPress, OneTapSelectsAndTwoQuickTapsAskForAnAdjustment) {
    TestHost host(codecSite().build());
    Component& codec = loadedCodec(host);
    // Discards the commands sent while loading, so that the check below sees only those of the
    // press.
    codec.takeSent();

    ASSERT_TRUE(codec.click("1", "CODEC"));
    // A tap is a press and a release: it is still one press, not a double one.
    EXPECT_THAT(codec.notifications(), ElementsAre("instance=codec1", "cell.all.selected_instance=codec1"));
    // The press opens the 400 ms window first, then clears the line flag in slot 107 and the call
    // timer in slot 300.
    EXPECT_TRUE(InOrder(codec.takeSent(), {"ET 2 400", "IW 50 '0' 107 0", "IW 50 '0' 300 0"}));

    // 300 ms is inside the window, so the next tap is the second of a double press.
    host.advance(300);
    codec.click("1", "CODEC");
    EXPECT_THAT(codec.notifications(),
                ElementsAre("instance=codec1", "cell.all.selected_instance=codec1", "instance=codec1",
                            "cell.all.selected_instance=codec1", "adjust=42"));
    // A third tap inside the window asks for nothing more.
    host.advance(300);
    codec.click("1", "CODEC");
    // Notifications add up over the test: five so far, and two more for the third tap without an
    // adjustment.
    EXPECT_EQ(codec.notifications().size(), 7u);

    // The window closes 400 ms after the last tap.
    host.advance(500);
    codec.click("1", "CODEC");
    // Seven and two make nine. As the last one is the selection, no adjustment followed it.
    EXPECT_EQ(codec.notifications().size(), 9u);
    EXPECT_EQ(codec.notifications().back(), "cell.all.selected_instance=codec1");
    // Other controls are not the codec's key.
    codec.takeSent();
    // First the wrong control on the right panel, then the right control on the wrong panel.
    codec.forceEvent("1", "LINE_STATUS", "button=pressed");
    codec.forceEvent("2", "CODEC", "button=pressed");
    EXPECT_THAT(codec.takeSent(), IsEmpty());
}

TEST(HubSoundEncoderPress, WithoutACallTimerSlotOnlyTheLineFlagIsCleared) {
    CodecSetup setup;
    setup.callTimerSlot = "";
    TestHost host(codecSite(setup).build());
    Component& codec = loadedCodec(host);
    // A missing call timer must not lead to a registration of slot 0.
    EXPECT_THAT(WithPrefix(codec.takeSent(), "IR 50 0"), IsEmpty());
    codec.click("1", "CODEC");
    EXPECT_THAT(WithPrefix(codec.takeSent(), "IW"), ElementsAre("IW 50 '0' 107 0"));
}

TEST(HubSoundEncoderDisplay, StatusDecidesWhatTheLinesShow) {
    CodecSetup noIsdnStatus;
    // An offset of 0 turns ISDN status off, which leaves the direction to the status text.
    noIsdnStatus.statusOffset = "0";
    TestHost host(codecSite(noIsdnStatus).build());
    Component& codec = loadedCodec(host);

    // A cause arriving while connected is kept and shown with the next disconnect.
    host.setSlot(codecDevice, statusSlot, "Connected In");
    host.setSlot(codecDevice, causeSlot, "16");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "LINE_STATUS"), "Connected In");
    EXPECT_EQ(text(codec, "DIRECTION"), "IN");
    EXPECT_FALSE(codec.visible("1", "NUM_DIALLED"));
    EXPECT_TRUE(codec.visible("1", "CLI"));
    // The cause has arrived, but it stays off the screen for as long as the codec is connected.
    EXPECT_EQ(text(codec, "ZDC"), "");

    host.setSlot(codecDevice, statusSlot, "Idle");
    host.runUntilIdle();
    // Cause 16 was stored while connected and appears now without being sent again.
    EXPECT_EQ(text(codec, "ZDC"), "Normal clearing");
    EXPECT_FALSE(codec.visible("1", "FRAMED"));
    EXPECT_FALSE(codec.visible("1", "CLI2"));
    EXPECT_FALSE(codec.visible("1", "NUM_DIALLED2"));

    // A caller reported while idle is not shown.
    host.setSlot(codecDevice, cliSlot, "1234");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "");

    // Connected without ISDN status: framing keeps the visibility the disconnect left.
    host.setSlot(codecDevice, statusSlot, "Connected Out");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "DIRECTION"), "OUT");
    EXPECT_FALSE(codec.visible("1", "CLI"));
    EXPECT_TRUE(codec.visible("1", "NUM_DIALLED"));
    EXPECT_FALSE(codec.visible("1", "FRAMED"));
    EXPECT_EQ(text(codec, "ZDC"), "Normal clearing");

    // This text matches none of the configured ones, so it takes the general branch: framing comes
    // back and the cause is cleared. No direction was ever reported, which counts as incoming, so
    // CLI2 is the extra control shown.
    host.setSlot(codecDevice, statusSlot, "Dialling");
    host.runUntilIdle();
    EXPECT_TRUE(codec.visible("1", "FRAMED"));
    EXPECT_EQ(text(codec, "ZDC"), "");
    EXPECT_TRUE(codec.visible("1", "CLI2"));
    EXPECT_FALSE(codec.visible("1", "NUM_DIALLED2"));
}

TEST(HubSoundEncoderDisplay, TheIsdnStatusSlotsGiveDirectionFlagAndFlash) {
    TestHost host(codecSite().build());
    Component& codec = loadedCodec(host);
    // Makes the selected sheet the one to return to, so that the end of the flash can be told from
    // its unselected phase.
    codec.parent("selected_instance=codec1");

    // With ISDN status a connected text leaves the direction to the status slot.
    host.setSlot(isdnStatus, 7, "2");
    host.setSlot(codecDevice, statusSlot, "Connected In");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "DIRECTION"), "OUT");
    EXPECT_TRUE(codec.visible("1", "FRAMED"));
    EXPECT_TRUE(codec.visible("1", "NUM_DIALLED2"));
    EXPECT_FALSE(codec.visible("1", "CLI2"));
    EXPECT_FALSE(codec.visible("1", "CLI"));

    host.setSlot(isdnStatus, 7, "1");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "DIRECTION"), "IN");
    EXPECT_TRUE(codec.visible("1", "CLI"));
    EXPECT_TRUE(codec.visible("1", "CLI2"));
    EXPECT_FALSE(codec.visible("1", "NUM_DIALLED2"));

    host.setSlot(isdnStatus, 107, "1");
    host.runUntilIdle();
    EXPECT_EQ(codec.property("1", "LINE_STATUS", "colour.background"), "yellow");

    host.setSlot(isdnStatus, 300, "1");
    host.runUntilIdle();
    EXPECT_TRUE(codec.timerRunning(3));
    // Each step of 800 ms is one tick. The flash starts with the unselected sheet, which differs
    // from the codec's selected state and so is visible at once.
    host.advance(800);
    EXPECT_EQ(codec.property("1", "CODEC", "statesheet"), "mcrAudioCodecButton_Unselected");
    host.advance(800);
    EXPECT_EQ(codec.property("1", "CODEC", "statesheet"), "mcrAudioCodecButton_Selected");
    host.advance(800);
    EXPECT_EQ(codec.property("1", "CODEC", "statesheet"), "mcrAudioCodecButton_Unselected");

    // A press clears the flag and the call timer, which ends the flash on the selection.
    codec.click("1", "CODEC");
    // The press only writes zeros. The flash and the yellow background end when those values
    // return as revertives, which needs this run.
    host.runUntilIdle();
    EXPECT_FALSE(codec.timerRunning(3));
    // The last tick left the unselected sheet, so the selected one here proves that stopping the
    // flash restores the selection.
    EXPECT_EQ(codec.property("1", "CODEC", "statesheet"), "mcrAudioCodecButton_Selected");
    EXPECT_EQ(codec.property("1", "LINE_STATUS", "colour.background"), "white");
}

struct FramingCase {
    const char* codecType;
    const char* framingType;
    const char* value;
    const char* statesheet;  // "" for none
};

TEST(HubSoundEncoderDisplay, FramingComparesAsTheCodecTypeSays) {
    // All cases use framed 1 and not framed 3. They cover both limits, the value between them and
    // one on each side, then the text comparison and an unknown framing type that leaves the
    // control without a sheet.
    const FramingCase cases[] = {
        {"ISDN", "enum", "1", "codec_framed"},          {"ISDN", "enum", "2", "codec_unframed"},
        {"ISDN", "enum", "3", "codec_unframed"},        {"ComrexAccess", "enum", "3", "codec_error"},
        {"ISDN", "enum", "0", "codec_unframed"},        {"ISDN", "enum", "4", "codec_unframed"},
        {"ISDN", "string", "1", "codec_framed"},        {"ISDN", "string", "01", "codec_unframed"},
        {"ISDN", "other", "1", ""},
    };
    for (const FramingCase& c : cases) {
        // Names the codec type, framing type and value in the message when a case fails.
        SCOPED_TRACE(std::string(c.codecType) + " " + c.framingType + " " + c.value);
        // Each case builds a site and host of its own, so no sheet is carried over from the case
        // before.
        CodecSetup setup;
        setup.type = c.codecType;
        setup.framingType = c.framingType;
        TestHost host(codecSite(setup).build());
        Component& codec = loadedCodec(host);
        host.setSlot(codecDevice, framingSlot, c.value);
        host.runUntilIdle();
        EXPECT_EQ(codec.property("1", "FRAMED", "statesheet"), c.statesheet);
    }
}

TEST(HubSoundEncoderDisplay, NumbersAreNamedFromThePhoneBook) {
    SiteBuilder site = codecSite();
    // The same number is in both books under different names and at different positions, 5 and 3,
    // so the text shown tells which book was used.
    site.name(135, 1, 5, "0207123456").name(136, 2, 5, "LONDON")
        .name(299, 1, 3, "0207123456").name(299, 3, 3, "STUDIO LONDON");
    TestHost host(site.build());
    Component& codec = loadedCodec(host);
    // A caller is ignored while the codec is disconnected, so a connected status is set first.
    host.setSlot(codecDevice, statusSlot, "Connected In");

    host.setSlot(codecDevice, cliSlot, "0207123456");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "LONDON");
    // Five characters are one more than an extension may have. The number is looked up, not found,
    // and shown as it arrived.
    host.setSlot(codecDevice, cliSlot, "01999");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "01999");

    // The dialled number loses its 5-character prefix before the look-up; short numbers are
    // extensions and never looked up.
    codec.takeSent();
    host.setSlot(codecDevice, numberSlot, "900100207123456");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "NUM_DIALLED"), "LONDON");
    // The command shows the number without 90010, looked up in the master-control book.
    EXPECT_THAT(codec.takeSent(), Contains("RI 135 1 '0207123456'"));
    host.setSlot(codecDevice, numberSlot, "4321");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "NUM_DIALLED"), "4321");
    EXPECT_THAT(WithPrefix(codec.takeSent(), "RI"), IsEmpty());

    // The parameter alone changes nothing on screen; the number has to be reported again to be
    // named from the studio book.
    codec.parent("database=studio");
    host.setSlot(codecDevice, numberSlot, "900100207123456");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "NUM_DIALLED"), "STUDIO LONDON");
    // The length is tested before the prefix is removed: nine characters pass, 8888 is looked up
    // and not found, and the whole number is shown.
    host.setSlot(codecDevice, numberSlot, "900108888");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "NUM_DIALLED"), "900108888");
}

TEST(HubSoundEncoderDisplay, AManuallyConfiguredCallerShowsTheDialledNumber) {
    CodecSetup setup;
    setup.type = "ComrexAccess";
    TestHost host(codecSite(setup).build());
    Component& codec = loadedCodec(host);
    host.setSlot(codecDevice, statusSlot, "Connected Out");
    // The number comes before the caller, so it is only stored and appears on CLI once the marker
    // arrives.
    host.setSlot(codecDevice, numberSlot, "0207999888");
    host.setSlot(codecDevice, cliSlot, "zzzKELM_Manual_Config");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "0207999888");
    // The opposite order: the marker is already the caller, so a new number reaches CLI directly.
    host.setSlot(codecDevice, numberSlot, "0207111222");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "0207111222");
    host.setSlot(codecDevice, cliSlot, "sip:guest");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "CLI"), "sip:guest");
    // The direction slot never hides this codec's caller.
    host.setSlot(isdnStatus, 7, "2");
    host.runUntilIdle();
    EXPECT_TRUE(codec.visible("1", "CLI"));
}

TEST(HubSoundEncoderDisplay, TheQueueTopIsNamedOnTheCombiner) {
    TestHost host(codecSite().info(queue2, 1, "7,3").build());
    Component& codec = loadedCodec(host);
    EXPECT_EQ(text(codec, "Q_TOP"), "STUDIO 7");
    // An empty queue and one whose first entry is 0 both have no top, so the name of the previous
    // one must go.
    for (const char* empty : {"", "0,7"}) {
        codec.takeSent();
        host.setSlot(queue2, 1, empty);
        host.runUntilIdle();
        EXPECT_EQ(text(codec, "Q_TOP"), "") << empty;
        // The name of entry 0 is still requested, although it is not shown.
        EXPECT_THAT(codec.takeSent(), Contains("RN 30 1 0"));
    }
    // The same slot of the first queue device is another queue.
    host.setSlot(queue1, 1, "7");
    host.runUntilIdle();
    EXPECT_EQ(text(codec, "Q_TOP"), "");
}

}  // namespace
