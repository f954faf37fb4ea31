/*
 * Tests the helpers that pad labels, list and apply layouts, and store and forward parameters
 * meant for child components. A RecordingComponent sends its commands to a RecordingHost, which
 * keeps them as texts, so the tests compare those texts and their order. Debug lines are compared
 * the same way through a DebugCapture, which has to exist before the call that writes them. The
 * layout listing runs on real files in a temporary folder.
 */
#include "recording_host.h"

#include "kelm_temporary_site.h"
#include "kelm_win32.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(PadLabel, PadsEachLineOfARouterName) {
    struct Case { const char* text; const char* label; };
    // Without a bar the text is kept as it is and gains one blank at either end, so two leading
    // blanks become three. With a bar, runs of blanks shrink to one and the parts are padded
    // separately. An empty text therefore gives two blanks, and a lone bar gives " | ".
    const Case cases[] = {
        {"CAM 1", " CAM 1 "},
        {"  two  blanks ", "   two  blanks  "},
        {"a|b", " a | b "},
        {"  long   line |  b ", " long line | b "},
        {"", "  "},
        {"|", " | "},
    };
    for (const Case& c : cases) EXPECT_EQ(padLabel(c.text), c.label) << c.text;
}

TEST(LayoutChoices, ListsLayoutFilesOnlyWithoutACurrentLayout) {
    const kelm_temporary_site::TemporaryFolder temporary("kelm_layouts");
    const std::string folder = temporary.string();
    for (const char* name : {"wide.kelm_ui", "default.kelm_ui", "notes.txt"}) temporary.write(name, "");

    // A current layout is answered with its own line and no file names. Without one, an empty
    // "layout=" comes first and the .kelm_ui files follow by name, default before wide although
    // wide was written first. A folder that does not exist leaves just the first line.
    EXPECT_EQ(layoutChoices("wide", folder.c_str()).toString('\n'), "layout=wide");
    EXPECT_EQ(layoutChoices("", folder.c_str()).toString('\n'),
              "layout=\nlayout.default.kelm_ui=false\nlayout.wide.kelm_ui=false");
    EXPECT_EQ(layoutChoices("", "/no/such/folder").toString('\n'), "layout=");
}

// Cut to the file search's 259 characters, the pattern of this folder would be "<folder>/*.ke".
TEST(LayoutChoices, AFolderTooLongForTheFileSearchListsNothing) {
    const kelm_temporary_site::TemporaryFolder temporary("kelm_layouts");
    const std::string subfolder(253 - temporary.string().size(), 'd');
    const std::string folder = temporary.string() + "/" + subfolder;
    // a.ke is the file that a cut pattern would wrongly find; wide.kelm_ui shows that a real
    // layout is left out as well.
    for (const char* name : {"a.ke", "wide.kelm_ui"}) temporary.write(subfolder + "/" + name, "");
    ASSERT_EQ(folder.size(), 254u);

    kelm_win32::DebugCapture capture;
    EXPECT_EQ(layoutChoices("", folder.c_str()).toString('\n'), "layout=");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
        "layoutChoices: no layouts listed, the search pattern passes 259 characters: " + folder + "/*.kelm_ui\n"}));
}

TEST(ApplyLayout, ShowsOnlyANewLayout) {
    struct Case { const char* command; const char* stored; bool applied; const char* storedAfter; };
    // A layout is chosen either by "layout=y" or by "layout.y.kelm_ui=true", where the middle part
    // is the name; the value false chooses nothing. Naming the stored layout again changes
    // nothing, an empty name counts as a change, and the command name must match in case.
    const Case cases[] = {
        {"layout=x", "x", false, "x"},
        {"layout=y", "x", true, "y"},
        {"layout.y.kelm_ui=false", "x", false, "x"},
        {"layout.y.kelm_ui=true", "x", true, "y"},
        {"layout.x.kelm_ui=true", "x", false, "x"},
        {"layout=", "x", true, ""},
        {"colour=y", "x", false, "x"},
        {"Layout=y", "x", false, "x"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        RecordingComponent component(&host, "comp");
        const commandRecord record(c.command);
        // The notify object is a handle on record, so record has to outlive it.
        parentNotify notify(&record);
        kelm_string stored(c.stored);
        EXPECT_EQ(applyLayout("1", stored, component, &notify), c.applied) << c.command;
        EXPECT_EQ(stored, c.storedAfter) << c.command;
        // Applying destroys the panel before showing the new file, and the order matters to the
        // comparison. The component is still alive here, so the "AS" of its destructor is not in
        // the list yet.
        const std::vector<std::string> expected =
            c.applied ? std::vector<std::string>{"PD '1'", "PS '1' 'comp/layouts/" + std::string(c.storedAfter) + ".kelm_ui'"}
                      : std::vector<std::string>{};
        EXPECT_EQ(host.commands, expected) << c.command;
    }
    RecordingComponent alone(nullptr, "");
    kelm_string stored;
    // A null notify is accepted and reported as no new layout.
    EXPECT_FALSE(applyLayout("1", stored, alone, nullptr));
}

TEST(ComponentParams, StoreForwardAndListChildParameters) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    kelm_win32::DebugCapture capture;
    kelm_componentParams params;

    // The leading "subcomponent" is dropped, and the rest of the name becomes the key
    // "1.tally.text". The stored value keeps its "~".
    const commandRecord first("subcomponent.1.tally.text=a~b");
    parentNotify notify(&first);
    EXPECT_TRUE(addComponentParams(component, &notify, params));
    // The same key with the same value is no change, hence false and a "no-change" debug line.
    EXPECT_FALSE(addComponentParams(component, &notify, params));
    const commandRecord second("subcomponent.1.lamp.colour.led=red");
    parentNotify other(&second);
    EXPECT_TRUE(addComponentParams(component, &other, params));
    EXPECT_EQ(params.size(), 2u);
    EXPECT_EQ(params["1.tally.text"], "a~b");

    // With zero for panel and id, both come from the key: "1.lamp.colour.led" splits into panel 1,
    // id lamp and parameter colour.led, so later dots stay in the parameter. A "~" in the value is
    // sent as "=". The entries go out in key order, lamp before tally, although tally was stored
    // first.
    setComponentParam(params, 0, 0, component);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"TP 'colour.led=red' '1' 'lamp'", "TP 'text=a=b' '1' 'tally'"}));
    host.commands.clear();
    // A given panel and id replace those of the keys, so both parameters reach the same child.
    setComponentParam(params, "2", "child", component);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"TP 'colour.led=red' '2' 'child'", "TP 'text=a=b' '2' 'child'"}));

    // The listing returns the stored form, with "~" and not "=", so it can be stored again
    // unchanged.
    EXPECT_EQ(returnComponentParams("sub", params).toString('\n'), "sub.1.lamp.colour.led=red\nsub.1.tally.text=a~b");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
        "pass_params: addComponentParams change: 1.tally.text=a~b\n",
        "pass_params: addComponentParams no-change: 1.tally.text=a~b\n",
        "pass_params: addComponentParams change: 1.lamp.colour.led=red\n",
        "pass_params: setComponentParam:  panel=1 id=lamp  param=colour.led  value=red\n",
        "pass_params: setComponentParam:  panel=1 id=tally  param=text  value=a=b\n",
        "pass_params: setComponentParam:  panel=2 id=child  param=colour.led  value=red\n",
        "pass_params: setComponentParam:  panel=2 id=child  param=text  value=a=b\n",
        "pass_params: returnComponentParams: sub.1.lamp.colour.led=red\n",
        "pass_params: returnComponentParams: sub.1.tally.text=a~b\n"}));
}

TEST(ComponentParams, ReturnedLinesKeepPlaceholderTextsOfKeysAndValues) {
    kelm_win32::DebugCapture capture;
    // Prefix, key and values all contain texts such as %2, which filling in numbered places one
    // after another would replace. They have to come out as they went in, in the result and in the
    // debug lines.
    const kelm_componentParams params{{"1.%3.text", "%2 and %1"}, {"1.tally.text", "100%"}};
    EXPECT_EQ(returnComponentParams("sub%2", params).toString('\n'),
              "sub%2.1.%3.text=%2 and %1\nsub%2.1.tally.text=100%");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
        "pass_params: returnComponentParams: sub%2.1.%3.text=%2 and %1\n",
        "pass_params: returnComponentParams: sub%2.1.tally.text=100%\n"}));
}

TEST(ComponentParams, ShortKeysForwardWithEmptyParts) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    kelm_win32::DebugCapture quiet;
    // The key "1" has a panel but neither id nor parameter name. It is still forwarded, with both
    // left empty.
    kelm_componentParams params{{"1", "v"}};
    setComponentParam(params, 0, 0, component);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"TP '=v' '1' ''"}));
}
