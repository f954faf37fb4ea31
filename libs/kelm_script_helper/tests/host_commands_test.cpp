/*
 * Checks the command texts that the helper's methods send to the host and how the replies are read
 * back. A table pairs calls with their expected text and is walked twice, once with a recording
 * host and once without any. The later tests preset replies in the host under the exact command
 * text, then check the results. Text replies are pointers that have to be given back, so the
 * host's release counters are checked too, while number replies are not given back.
 */
#include "recording_host.h"

#include "kelm_win32.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Sender = std::function<void(kelm_script_helper&)>;

// One call and the text it must produce. The label appears in failure messages, and the call
// receives the component as a plain kelm_script_helper.
struct SenderCase {
    const char* label;
    Sender send;
    const char* text;  // what goes to the host; null: nothing
};

// Every command of the protocol, with a component whose folder is "comp".
const std::vector<SenderCase>& senderCases() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Some texts do not follow the argument order: gpiSet(7, true, 12, false) sends 12
    // before the two flags, and textGet sends the parameter name last. A timer started with 0
    // sends the same "ET 3" as timerStop, an add flag appends 'ADD', and a crosspoint mask always
    // gets a leading comma, so an empty one is sent as ','.
    static const std::vector<SenderCase> cases = {
        {"controlDisable", [](auto& c) { c.controlDisable("1", "btn"); }, "CD '1' 'btn'"},
        {"controlEnable", [](auto& c) { c.controlEnable("2", "btn"); }, "CE '2' 'btn'"},
        {"controlHide", [](auto& c) { c.controlHide("1", "x"); }, "CH '1' 'x'"},
        {"controlShow", [](auto& c) { c.controlShow("1", 7); }, "CS '1' '7'"},
        {"textPut param", [](auto& c) { c.textPut("text", "A B", "1", "lbl"); }, "TP 'text=A B' '1' 'lbl'"},
        {"textPut text", [](auto& c) { c.textPut("clear", "1", "list"); }, "TP 'clear' '1' 'list'"},
        {"hostNotify", [](auto& c) { c.hostNotify("index=12"); }, "HN 'index=12'"},
        {"panelInit", [](auto& c) { c.panelInit("2", "pop.kelm_ui"); }, "PI '2' 'comp/pop.kelm_ui'"},
        {"panelShow", [](auto& c) { c.panelShow("1", "p1.kelm_ui", "x=1"); }, "PS '1' 'comp/p1.kelm_ui' 'x=1'"},
        {"panelRemove", [](auto& c) { c.panelRemove("3"); }, "PR '3'"},
        {"panelDestroy", [](auto& c) { c.panelDestroy("1"); }, "PD '1'"},
        {"panelPopup", [](auto& c) { c.panelPopup("4", "p.kelm_ui", 10, -20); }, "PP '4' 'comp/p.kelm_ui' 10 -20"},
        {"panelPopup no file", [](auto& c) { c.panelPopup("4", "", 1, 2); }, "PP '4' '' 1 2"},
        {"setSize", [](auto& c) { c.setSize(1280, 960); }, "ES 1280 960"},
        {"setSize text", [](auto& c) { c.setSize("1"); }, "ES 1"},
        {"timerStart", [](auto& c) { c.timerStart(1, 300); }, "ET 1 300"},
        {"timerStart 0", [](auto& c) { c.timerStart(3, 0); }, "ET 3"},
        {"timerStop", [](auto& c) { c.timerStop(3); }, "ET 3"},
        {"routerRegister", [](auto& c) { c.routerRegister(5, 1, 64, false); }, "RR 5 1 64"},
        {"routerRegister add", [](auto& c) { c.routerRegister(5, 1, 64, true); }, "RR 5 1 64 'ADD'"},
        {"routerPoll", [](auto& c) { c.routerPoll(5, 1, 64); }, "RP 5 1 64"},
        {"routerUnregister", [](auto& c) { c.routerUnregister(5); }, "RU 5"},
        {"routerCrosspoint", [](auto& c) { c.routerCrosspoint(5, 12, 34, "", false); }, "RC 5 12 34 ',' 0"},
        {"routerCrosspoint mask", [](auto& c) { c.routerCrosspoint(5, 12, 34, "1,2", true); }, "RC 5 12 34 ',1,2' 1"},
        {"infoRegister", [](auto& c) { c.infoRegister(28, 1, 4096, false); }, "IR 28 1 4096"},
        {"infoRegister add", [](auto& c) { c.infoRegister(28, 7, 7, true); }, "IR 28 7 7 'ADD'"},
        {"infoPoll", [](auto& c) { c.infoPoll(28, 1, 2); }, "IP 28 1 2"},
        {"infoUnregister", [](auto& c) { c.infoUnregister(28); }, "IU 28"},
        {"infoWrite", [](auto& c) { c.infoWrite(28, "a b", 2, true); }, "IW 28 'a b' 2 1"},
        {"gpiRegister", [](auto& c) { c.gpiRegister(7, 1, 8, false); }, "GR 7 1 8"},
        {"gpiRegister add", [](auto& c) { c.gpiRegister(7, 1, 8, true); }, "GR 7 1 8 'ADD'"},
        {"gpiPoll", [](auto& c) { c.gpiPoll(7, 1, 8); }, "GP 7 1 8"},
        {"gpiUnregister", [](auto& c) { c.gpiUnregister(7); }, "GU 7"},
        {"gpiSet", [](auto& c) { c.gpiSet(7, true, 12, false); }, "GS 7 12 1 0"},
        {"navigate", [](auto& c) { c.navigate("home"); }, "NA 'home'"},
        {"navigateAvailable", [](auto& c) { c.navigateAvailable("home"); }, "NIA 'home'"},
        {"notifyClosing", [](auto& c) { c.notifyClosing(); }, "AS"},
        {"routerIndex", [](auto& c) { c.routerIndex(5, 0, "CAM 1"); }, "RI 5 0 'CAM 1'"},
        {"routerName", [](auto& c) { kelm_string out; c.routerName(5, 1, 34, out); }, "RN 5 1 34"},
        {"textGet", [](auto& c) { kelm_string out; c.textGet("text", "1", "lbl", out); }, "TG '1' 'lbl' 'text'"},
        {"lookupInstance", [](auto& c) { c.lookupInstance("Rtr", nullptr, nullptr); }, "SD 'Rtr'"},
        {"lookupSlot", [](auto& c) { c.lookupSlot("Pkg", "state", nullptr, nullptr, nullptr); }, "SS 'Pkg' 'state'"},
        {"getIdList", [](auto& c) { c.getIdList("1", "key_"); }, "XI '1' 'key_'"},
    };
    return cases;
}

}  // namespace

TEST(HostCommands, EverySenderSendsItsTextByteForByte) {
    for (const SenderCase& c : senderCases()) {
        // A new host for each case keeps the command under test at index 0.
        RecordingHost host;
        {
            // The inner block ends the component's life before the count below, so the
            // destructor's command is already recorded.
            RecordingComponent component(&host, "comp");
            c.send(component);
        }
        // An assertion that stops the test is needed here, because reading the first element of an
        // empty list would be undefined.
        ASSERT_EQ(host.commands.size(), 2u) << c.label;  // the command, then "AS" of the destructor
        EXPECT_EQ(host.commands[0], c.text) << c.label;
    }
}

TEST(HostCommands, WithoutAHostNothingIsSentAndTheNoHostResultsHold) {
    RecordingComponent component(nullptr, "comp");
    for (const SenderCase& c : senderCases()) c.send(component);  // nothing to crash on

    // Without a host the panel calls report success, while the calls that ask for something report
    // that nothing was found.
    EXPECT_TRUE(component.panelInit("1", "a"));
    EXPECT_TRUE(component.panelShow("1", "a"));
    EXPECT_TRUE(component.panelRemove("1"));
    EXPECT_TRUE(component.panelDestroy("1"));
    EXPECT_TRUE(component.panelPopup("1", "a", 0, 0));
    EXPECT_FALSE(component.navigateAvailable("x"));
    EXPECT_EQ(component.routerIndex(1, 0, "x"), 0);
    // The two text queries differ: routerName leaves the caller's text alone, but textGet empties
    // it.
    kelm_string out("kept");
    component.routerName(1, 0, 1, out);
    EXPECT_EQ(out, "kept");
    component.textGet("text", "1", "x", out);
    EXPECT_EQ(out, "");
    // The 9s are there to be overwritten; zeros afterwards prove that the failed lookups set the
    // numbers and did not just leave them.
    int device = 9, offset = 9, slot = 9;
    char type = 'x';
    EXPECT_FALSE(component.lookupInstance("i", &device, &offset));
    EXPECT_EQ(device, 0);
    EXPECT_EQ(offset, 0);
    // A failed slot lookup zeroes the numbers but leaves the text as it was.
    out = "kept";
    EXPECT_FALSE(component.lookupSlot("i", "p", out, &device, &slot, &type));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(component.getIdList("1", "").count(), 0);
}

TEST(HostCommands, PanelFilesTakeTheFolderOnlyWhenThereIsOne) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    // An empty last argument is left out of the command altogether, whereas the "e" of the next
    // call is appended in quotes. With an empty folder the file names of these two calls go out
    // bare, without a slash.
    component.panelShow("1", "p1.kelm_ui", "");
    component.panelInit("2", "p2.kelm_ui", "e");
    component.panelPopup("3", "p1.kelm_ui", 5, 6);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"PS '1' 'p1.kelm_ui'", "PI '2' 'p2.kelm_ui' 'e'",
                                                       "PP '3' '/p1.kelm_ui' 5 6"}));
}

TEST(HostCommands, PanelAndIntegerRepliesAreReadAsNumbers) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    // A reply of 0 reads as false and any other number as true, so 5 makes navigateAvailable true.
    // routerIndex hands on its 17 unchanged.
    host.numberReplies["PS '1' 'a'"] = 0;
    host.numberReplies["NIA 'x'"] = 5;
    host.numberReplies["RI 5 0 'CAM 1'"] = 17;
    EXPECT_FALSE(component.panelShow("1", "a"));
    EXPECT_TRUE(component.navigateAvailable("x"));
    EXPECT_EQ(component.routerIndex(5, 0, "CAM 1"), 17);
    // The three counters cover known, null and unknown pointers. Their sum is zero only if no
    // integer was mistaken for a text to release.
    EXPECT_EQ(host.released + host.nullReleases + host.unknownReleases, 0);  // integers are not given back
}

TEST(HostCommands, TextGetReadsTheRequestedValue) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    // The reply to "all" is taken whole. For a named value the name and the first "=" are removed,
    // so "text=a=b" gives "a=b" and later equals signs stay. The third reply names another value
    // than the one asked for.
    host.textReplies["TG '1' 'child' 'all'"] = "a=1\nb=2";
    host.textReplies["TG '1' 'child' 'text'"] = "text=a=b";
    host.textReplies["TG '1' 'child' 'colour'"] = "text=red";
    kelm_win32::DebugCapture capture;
    kelm_string out;

    component.textGet("all", "1", "child", out);
    EXPECT_EQ(out, "a=1\nb=2");
    component.textGet("text", "1", "child", out);
    EXPECT_EQ(out, "a=b");
    EXPECT_TRUE(capture.lines().empty());

    // A reply under the wrong name is not used: the out text is emptied and the debug line quotes
    // both names, the reply, the control and the panel.
    component.textGet("colour", "1", "child", out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(capture.text(), "textGet: value returned \"text\" was not the value requested \"colour\" (value returned "
                              "was \"text=red\" from control \"child\", on panel \"1\")");

    // The old text must not survive a missing reply, or the caller would take it for the current
    // value.
    out = "stale";
    component.textGet("none", "1", "child", out);  // null reply
    EXPECT_EQ(out, "");
    // Three texts and one null pointer were received, and all four went back, including the reply
    // whose name did not match.
    EXPECT_EQ(host.released, 3);
    EXPECT_EQ(host.nullReleases, 1);
    EXPECT_TRUE(host.outstanding.empty());
}

TEST(HostCommands, RouterNameKeepsTheOutTextOnANullReply) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    host.textReplies["RN 5 0 3"] = "CAM 3";
    // Router 5 has a preset reply for index 3 and none for 4. The null reply keeps "old", unlike
    // textGet, which empties the out text, so callers can put a default there beforehand.
    kelm_string out("old");
    component.routerName(5, 0, 4, out);
    EXPECT_EQ(out, "old");
    component.routerName(5, 0, 3, out);
    EXPECT_EQ(out, "CAM 3");
    EXPECT_EQ(host.released, 1);
    EXPECT_EQ(host.nullReleases, 1);  // the null pointer goes back too
    EXPECT_EQ(host.unknownReleases, 0);
}

TEST(HostCommands, LongInfoWritesAreSentAfterADebugLine) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    kelm_win32::DebugCapture capture;
    // 256 characters are the longest text accepted without a debug line, and 257 the shortest that
    // causes one.
    const std::string fits(256, 'x');
    const std::string tooLong(257, 'y');
    component.infoWrite(1, fits, 2, false);
    EXPECT_TRUE(capture.lines().empty());
    component.infoWrite(1, tooLong, 2, false);
    EXPECT_EQ(capture.text(), "The IW string is too long (max 256 chars)\n");
    // The warning does not stop or shorten the command: all 257 characters are sent.
    EXPECT_EQ(host.commands.back(), "IW 1 '" + tooLong + "' 2 0");
}

TEST(HostCommands, QuotesInsideQuotedArgumentsAreDroppedWithADebugLine) {
    struct QuoteCase {
        Sender send;
        const char* text;
    };
    // Single quotes mark where an argument begins and ends, so one inside a value would end it
    // early. In the second case the value would otherwise read as further arguments; with its four
    // quotes dropped it stays one argument, "add=x 2 other". The remaining characters, blanks
    // included, are kept.
    const std::vector<QuoteCase> cases = {
        {[](auto& c) { c.textPut("text", "it's", "1", "lbl"); }, "TP 'text=its' '1' 'lbl'"},
        {[](auto& c) { c.textPut("add=x' '2' 'other", "1", "list"); }, "TP 'add=x 2 other' '1' 'list'"},
        {[](auto& c) { c.hostNotify("name=O'Neil"); }, "HN 'name=ONeil'"},
        {[](auto& c) { c.infoWrite(28, "'A' 1", 20, false); }, "IW 28 'A 1' 20 0"},
        {[](auto& c) { c.routerIndex(5, 0, "Bob's"); }, "RI 5 0 'Bobs'"},
        {[](auto& c) { c.lookupInstance("a'b", nullptr, nullptr); }, "SD 'ab'"},
    };
    for (const QuoteCase& c : cases) {
        RecordingHost host;
        RecordingComponent component(&host, "");
        kelm_win32::DebugCapture capture;
        c.send(component);
        ASSERT_FALSE(host.commands.empty());
        EXPECT_EQ(host.commands[0], c.text);
        // One debug line is written for the command however many quotes it loses; the second case
        // drops four.
        EXPECT_EQ(capture.lines().size(), 1u) << c.text;
        EXPECT_NE(capture.text().find("kelm_script_helper: quotes dropped from a command argument"), std::string::npos)
            << capture.text();
    }
}

