/*
 * Checks codec configuration reading against a small XML tree that the fixture writes before each
 * test. The tests go through three layers: the attributes of one codec instance, the settings
 * shared by a codec model, and the texts for call-clear causes. Each layer is also asked for
 * something the tree lacks, since callers depend on what happens then: instance reads give empty
 * or zero fields, while model and cause reads leave the caller's values alone. Expected values are
 * literals from the XML, so the two must be changed together.
 */
#include "kelm_codec_config.h"

#include "kelm_temporary_site.h"
#include "kelm_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A configuration tree with one codec model and two codecs, selected through ZD_ROOT/ZD_SYSTEM.
class CodecTree : public ::testing::Test {
protected:
    void SetUp() override {
        site_.write("config/tree/codecs.xml", R"(<tree>
  <instances>
    <instance id="codec1" alt_id="ISDN 1" type="Zephyr" number="0207" sce_mono="42" CF="4097"
              StatusIDOffset="7" CommsInstance="comms1" CallTimerSlot="300"/>
    <instance id="bare"/>
  </instances>
  <object_settings><AudioCodecs><Zephyr>
    <connected_in param_name="Status" value="Connected In"/>
    <connected_out value="Connected Out"/>
    <disconnected value="Idle"/>
    <framed param_name="Framing" value="1" type="enum"/>
    <not_framed value="3"/>
    <CLI param_name="Caller"/>
    <NumberDialled param_name="Dialled"/>
    <Multi_line value="2"/>
    <Layout layout_name="Zephyr_Codec"/>
    <CallClearCause param_name="Cause"/>
    <Hangup param_name="Control" value="HANGUP"/>
    <Dial param_name="Control" value="DIAL"/>
  </Zephyr>
  <Runaway><Multi_line value="99999999999"/></Runaway></AudioCodecs></object_settings>
  <ISDN_ZDC><cause id="16" value="Normal clearing"/></ISDN_ZDC>
</tree>)");
    }

    // Constructed with the fixture, so it exists before SetUp writes through it and lasts until
    // the test ends.
    kelm_temporary_site::TemporarySite site_{"site", "", "kelm_codec_config"};
};

TEST_F(CodecTree, ReadsTheInstanceAttributes) {
    const CodecInstanceConfig codec = CodecInstanceConfig::read("codec1");
    EXPECT_EQ(codec.name, "ISDN 1");
    EXPECT_EQ(codec.type, "Zephyr");
    EXPECT_EQ(codec.number, "0207");
    EXPECT_EQ(codec.sceMono, 42);
    EXPECT_EQ(codec.queueNumber, 4097);
    EXPECT_EQ(codec.statusOffset, 7);
    EXPECT_EQ(codec.commsInstance, "comms1");
    EXPECT_EQ(codec.callTimerSlot, 300);

    // Three ways to have no data: an instance with nothing but its id, an id absent from the tree,
    // and an empty id. The name stays empty even for "bare"; the id does not stand in for a
    // missing alt_id.
    for (const char* missing : {"bare", "nowhere", ""}) {
        SCOPED_TRACE(missing);
        const CodecInstanceConfig none = CodecInstanceConfig::read(missing);
        EXPECT_EQ(none.name, "");
        EXPECT_EQ(none.type, "");
        EXPECT_EQ(none.queueNumber, 0);
        EXPECT_EQ(none.statusOffset, 0);
        EXPECT_EQ(none.callTimerSlot, 0);
    }
}

TEST_F(CodecTree, ReadsTheModelSettingsAndKeepsWhatIsMissing) {
    CodecTypeProfile profile;
    profile.readDisplaySettings("Zephyr");
    profile.readCauseSetting("Zephyr");
    profile.readActionSettings("Zephyr");
    // Only connected_in carries a param_name for the status; the other two states supply just a
    // value. Framing likewise takes its parameter and type from the framed node alone.
    EXPECT_EQ(profile.statusParam, "Status");
    EXPECT_EQ(profile.connectedIn, "Connected In");
    EXPECT_EQ(profile.connectedOut, "Connected Out");
    EXPECT_EQ(profile.disconnected, "Idle");
    EXPECT_EQ(profile.framingParam, "Framing");
    EXPECT_EQ(profile.framed, "1");
    EXPECT_EQ(profile.framingType, "enum");
    EXPECT_EQ(profile.notFramed, "3");
    EXPECT_EQ(profile.cliParam, "Caller");
    EXPECT_EQ(profile.numberParam, "Dialled");
    EXPECT_EQ(profile.lines, 2);
    EXPECT_TRUE(profile.hasLayout);
    EXPECT_EQ(profile.layoutName, "Zephyr_Codec");
    EXPECT_EQ(profile.causeParam, "Cause");
    EXPECT_EQ(profile.hangup.param, "Control");
    EXPECT_EQ(profile.hangup.value, "HANGUP");
    EXPECT_EQ(profile.dial.value, "DIAL");
    // The Zephyr model has no Answer node, so this action keeps its initial empty text.
    EXPECT_EQ(profile.answer.param, "");

    // A model without settings leaves every value as it was, except that it has no layout.
    profile.readDisplaySettings("Unknown");
    // The same profile is reused on purpose: a fresh one could not show that earlier values
    // survive.
    profile.readCauseSetting("Unknown");
    profile.readActionSettings("Unknown");
    EXPECT_EQ(profile.connectedIn, "Connected In");
    EXPECT_EQ(profile.lines, 2);
    EXPECT_EQ(profile.causeParam, "Cause");
    EXPECT_EQ(profile.hangup.value, "HANGUP");
    EXPECT_FALSE(profile.hasLayout);
}

TEST_F(CodecTree, BoundsTheLineCountWithADebugLine) {
    kelm_win32::DebugCapture debug;
    CodecTypeProfile profile;
    profile.readDisplaySettings("Runaway");
    // 99999999999 does not fit in a 32-bit int, yet the result must be the upper bound rather than
    // a wrapped number. The message spells that bound out as 32, so a change to maxLines must
    // change the text here too.
    EXPECT_EQ(profile.lines, CodecTypeProfile::maxLines);
    EXPECT_EQ(debug.text(), "CodecTypeProfile: Multi_line '99999999999' of Runaway read as 32\n");
}

TEST_F(CodecTree, ReadsOneSettingOnlyWhenItsNodeExists) {
    struct Case {
        const char* type;
        const char* setting;
        bool found;
        const char* param;
        const char* value;
    };
    // An existing node overwrites both fields, even with nothing: NumberDialled has no value
    // attribute, so "kept" becomes empty. Without a node, under a known or unknown model, both
    // fields stay "kept".
    const Case cases[] = {
        {"Zephyr", "Hangup", true, "Control", "HANGUP"},
        {"Zephyr", "NumberDialled", true, "Dialled", ""},
        {"Zephyr", "Answer", false, "kept", "kept"},
        {"Unknown", "Dial", false, "kept", "kept"},
    };
    for (const Case& c : cases) {
        CodecTypeProfile::Action action{"kept", "kept"};
        EXPECT_EQ(CodecTypeProfile::readSetting(c.type, c.setting, action), c.found) << c.type << "." << c.setting;
        EXPECT_EQ(action.param, c.param) << c.type << "." << c.setting;
        EXPECT_EQ(action.value, c.value) << c.type << "." << c.setting;
    }
}

TEST_F(CodecTree, NamesCallClearCauses) {
    kelm_string text = "before";
    EXPECT_TRUE(callClearCauseText(16, text));
    EXPECT_EQ(text, "Normal clearing");
    // Reset because the successful lookup replaced the text; cause 17 is not in the tree, so the
    // failed one must leave it untouched.
    text = "before";
    EXPECT_FALSE(callClearCauseText(17, text));
    EXPECT_EQ(text, "before");
}

}  // namespace
