#include "panel_host/controls.h"
#include "panel_host/host.h"
#include "panel_host/layout.h"
#include "panel_host/site.h"
#include "panel_host/site_builder.h"
#include "panel_host/text_lines.h"

#include "kelm_config.h"
#include "kelm_win32.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace panel_host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// What a component finds of a site, read where the control system keeps it with the readers
// the components' library uses too: the variables, the device ini files and the configuration tree.
std::string variable(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // unset reads as empty here.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An unset or non-numeric variable yields 0, since atoi reports no error.
int workstation() { return std::atoi(variable("ZD_WORKSTATION").c_str()); }

// DatabaseSize_<database> of section Database in <ZD_ROOT>\<ZD_SYSTEM>\config\system\dev_<ddd>.ini.
int databaseSize(int device, int database) {
    // Device numbers are zero-padded to three digits, so device 5 is looked up in dev_005.ini.
    char file[32];
    std::snprintf(file, sizeof file, "dev_%03d.ini", device);
    const std::string path = variable("ZD_ROOT") + "\\" + variable("ZD_SYSTEM") + "\\config\\system\\" + file;
    const std::string key = "DatabaseSize_" + std::to_string(database);
    char value[256] = {};
    // The default "0" makes a missing file or key read as size 0, so an expected non-zero size
    // proves that the file was found through the environment.
    kelm_win32::readProfileString("Database", key.c_str(), "0", value, sizeof value, path.c_str());
    return std::atoi(value);
}

// The value of the child with that id under workstation_settings.<this workstation>.
std::string workstationSetting(const std::string& id) {
    // With ZD_WORKSTATION=3 the walk starts at the first child of workstation_settings.3. The
    // first child whose id matches wins.
    for (kelm_config node(("workstation_settings." + variable("ZD_WORKSTATION")).c_str()); node.isChildValid();
         node.nextChild())
        if (node.childAttr("id").str() == id) return node.childAttr("value").str();
    // A missing id and a setting with an empty value give the same result, so tests should expect
    // non-empty values.
    return "";
}

TEST(LayoutFormat, ReadsControlsTextsAnswersAndFlags) {
    std::vector<std::string> errors;
    Layout layout = parseLayout(
        "# a panel\r\n"
        "button TAKE event=key\n"
        "  text=TAKE it's\n"
        "\n"
        "control 'C/F REQUEST' disabled hidden\n"
        "component DEST_GRID hubXptKeyMatrix folder=components/mcrRouter/hubXptKeyMatrix\n"
        "  instance=rtr\n"
        "  subcomponent.1.tally.text=a=b\n"
        "stub vesklabel vesklabel\n"
        "  answer VESKState=Idle\n"
        "  answer\n",
        &errors);
    // The comment line, with its CRLF ending, and the blank line between controls add nothing to
    // the count.
    ASSERT_THAT(layout.controls, SizeIs(4));
    // Text on the control's own line comes before the indented texts, and an apostrophe inside an
    // indented text is plain data, not an opening quote.
    EXPECT_THAT(layout.controls[0].texts, ElementsAre("event=key", "text=TAKE it's"));
    EXPECT_EQ(layout.controls[1].id, "C/F REQUEST");
    EXPECT_FALSE(layout.controls[1].enabled);
    EXPECT_FALSE(layout.controls[1].visible);
    EXPECT_EQ(layout.controls[2].plugin, "hubXptKeyMatrix");
    EXPECT_EQ(layout.controls[2].folder, "components/mcrRouter/hubXptKeyMatrix");
    // Further equals signs stay in the text: subcomponent.1.tally.text=a=b arrives whole.
    EXPECT_THAT(layout.controls[2].texts, ElementsAre("instance=rtr", "subcomponent.1.tally.text=a=b"));
    EXPECT_TRUE(layout.controls[3].isChild());
    ASSERT_THAT(layout.controls[3].answers, SizeIs(1));
    EXPECT_EQ(layout.controls[3].answers[0].second, "Idle");
    EXPECT_THAT(layout.controls[3].texts, ElementsAre("answer")) << "'answer' alone is a parameter text";
    EXPECT_THAT(errors, IsEmpty());
}

TEST(LayoutFormat, ReportsWhatItSkips) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"  text=x\n", "line 1: indented line before any control"},
        {"button\n", "line 1: a control needs a kind and an id"},
        {"'' TAKE\n", "line 1: a control needs a kind and an id"},
        {"component GRID\n", "line 1: component 'GRID' names no plug-in"},
        {"stub S '\n", "line 1: stub 'S' names no plug-in"},
        {"label L shiny\n", "line 1: unknown flag 'shiny'"},
        {"buton TAKE\n", "line 1: unknown control kind 'buton'"},
        {"stub S s\n  answer novalue\n", "line 2: answer without '='"},
    };
    // Each case gets a fresh error list and must report exactly one error, so a line that is
    // refused must not also set off a second message. The line number in the message counts from
    // 1.
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        parseLayout(c.text, &errors);
        EXPECT_THAT(errors, ElementsAre(c.error)) << c.text;
    }
}

// A refused line is quoted shortened, and never with half a UTF-8 character at the cut.
TEST(LineEcho, ShortensLongLinesAtACharacterAndShowsNulBytes) {
    // The explicit length 3 keeps the NUL; built from the bare literal, the string would stop
    // after "a".
    EXPECT_EQ(lineEcho(std::string("a\0b", 3)), "a\\0b");
    EXPECT_EQ(lineEcho(std::string(200, 'x')), std::string(200, 'x'));
    // The two-byte character occupies bytes 200 and 201, so a cut at 200 would split it and the
    // echo falls back to 199. The reported total counts bytes: 199 + 2 + 2 = 203.
    const std::string accented = std::string(199, 'x') + "\xC3\xA9" + "yz";
    EXPECT_EQ(lineEcho(accented), std::string(199, 'x') + "... (203 characters in all)");
}

// A stream buffer that gives its text, then fails as a file buffer does on a read error.
class FailingText : public std::streambuf {
public:
    // The get area points into text_, so it can be set only once the member holds the string. It
    // spans the whole text, which means underflow is first called when the last character has been
    // consumed.
    explicit FailingText(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // The istream catches this exception and sets badbit instead of passing it on, because its
    // exception mask is empty by default.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text_;
};

// The lines read before a read fails are the text's; the failure ends the text without leaving
// next(), and the line it cut short is none of the text.
TEST(TextLinesReading, AFailingReadEndsTheTextAndDropsTheLineItCut) {
    FailingText buffer("first\nsecond cut");
    std::istream in(&buffer);
    TextLines lines(in);
    std::string line;
    ASSERT_TRUE(lines.next(&line));
    EXPECT_EQ(line, "first");
    // "second cut" has no newline, so the reader asks for more characters and meets the failure in
    // the middle of the line. The output string must come back empty, without the partial text.
    EXPECT_FALSE(lines.next(&line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(in.bad());
    EXPECT_FALSE(lines.next(&line));
}

TEST(SiteData, AppliesFactsAndRejectsMalformedLines) {
    Site site;
    // The accepted forms include optional parts left out: 'two words' has no offset, and info 28
    // 21 has no text.
    for (const char* line : {"instance rtr 5 3", "instance 'two words' 6", "slot codec enc 3 100 5 2 Main title",
                             "name 5 0 1 CAM  1", "crosspoint 5 12 1", "info 28 20 A 1 2", "info 28 21",
                             "gpi 7 3 1", "navigable screens/x"}) {
        std::string error;
        EXPECT_TRUE(site.applyDataLine(line, &error)) << line << ": " << error;
    }
    EXPECT_EQ(site.instances["rtr"].offset, 3);
    EXPECT_EQ(site.instances["two words"].device, 6);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ((site.slots[{"codec", "enc"}].text), "Main title");
    std::string text;
    ASSERT_TRUE(site.devices.name(5, 0, 1, &text));
    EXPECT_EQ(text, "CAM  1") << "texts keep their inner blanks";
    // A slot given without text still exists. As text held "CAM  1" before the call, the empty
    // result shows that the lookup overwrites it.
    ASSERT_TRUE(site.devices.slot(28, 21, &text));
    EXPECT_EQ(text, "");

    // Most of these are accepted forms cut short or given a word where a number belongs; slot a b
    // 1 2 3, for instance, has three numbers where the accepted line has four.
    for (const char* line : {"instance rtr", "instance rtr five", "name 5 x 1 A", "crosspoint 5 12", "gpi 7",
                             "slot a b 1 2 3", "navigable", "router 5", ""}) {
        std::string error;
        EXPECT_FALSE(site.applyDataLine(line, &error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

TEST(SiteData, LoadsTheSampleSite) {
    std::vector<std::string> errors;
    Site site = Site::load(KELM_SOURCE_DIR "/sites/sample", &errors);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(site.instances["rtr"].device, 5);
    EXPECT_EQ(site.environment["ZD_SYSTEM"], "kelm");
    EXPECT_EQ(site.environment["ZD_WORKSTATION"], "3");
    ASSERT_THAT(site.panelRoots, SizeIs(2));
    EXPECT_EQ(site.panelRoots[0].filename(), "panels");
    // The same folder, in whatever form the platform writes absolute paths.
    EXPECT_TRUE(std::filesystem::equivalent(site.panelRoots[1], KELM_SOURCE_DIR "/panels"));

    // The site's real-format files, found through the environment the host sets.
    Host host(site);
    // These readers depend on the Host above being alive; they take the workstation, root and
    // system names from the environment it set.
    EXPECT_EQ(workstation(), 3);
    EXPECT_EQ(databaseSize(5, 1), 12);
    EXPECT_EQ(workstationSetting("ops_area"), "studioA");
}

TEST(SiteBuilderFiles, WritesTheTreeAndIniFilesWhereTheControlSystemKeepsThem) {
    // Copied into a string at once, since later changes to the environment may invalidate getenv's
    // pointer. The marker "<unset>" keeps an unset variable distinct from an empty one.
    const char* before = std::getenv("ZD_ROOT");
    std::string previous = before ? before : "<unset>";
    {
        Site site = SiteBuilder()
                        .router(9, 3, 40)
                        .workstation(4)
                        .workstationSetting(4, "monitoring_position", "desk<1>")
                        .config("instances.rtr", {{"type", "router"}})
                        .configChild("monitoring_positions.desk<1>", {{"id", "DeskPackage3.1"}, {"value", "12"}})
                        .build();
        Host host(site);
        // The router's two sizes land in separate databases: 3 under DatabaseSize_0 and 40 under
        // DatabaseSize_1 of dev_009.ini.
        EXPECT_EQ(databaseSize(9, 0), 3);
        EXPECT_EQ(databaseSize(9, 1), 40);
        // The angle brackets must survive being written and read back, here in a value and below
        // as part of a node's path.
        EXPECT_EQ(workstationSetting("monitoring_position"), "desk<1>");
        EXPECT_EQ(kelm_string("router"), kelm_config("instances.rtr").attr("type"));
        kelm_config position("monitoring_positions.desk<1>");
        ASSERT_TRUE(position.isChildValid());
        EXPECT_EQ(kelm_string("DeskPackage3.1"), position.childAttr("id"));
    }
    // Read after the inner scope has closed, because the Host puts the old value back when it is
    // destroyed.
    const char* after = std::getenv("ZD_ROOT");
    EXPECT_EQ(after ? std::string(after) : "<unset>", previous) << "the host restores the environment";
}

TEST(SiteBuilderFiles, SettingAnAttributeAgainReplacesItsValue) {
    Site site = SiteBuilder()
                    .config("vision_chain_desk.Locations.1.Name", {{"value", "STUDIO A"}})
                    .config("vision_chain_desk.Locations.1.Name", {{"value", "STUDIO B"}, {"note", "x"}})
                    .build();
    // The second config call for the same path must update the existing node: value is replaced
    // and note is added beside it.
    Host host(site);
    kelm_config name("vision_chain_desk.Locations.1.Name");
    EXPECT_EQ(kelm_string("STUDIO B"), name.attr("value"));
    EXPECT_EQ(kelm_string("x"), name.attr("note"));
}

TEST(ListControl, KeepsEntriesAndSelection) {
    Control list;
    list.kind = &ControlKinds::get("list");
    std::vector<std::string> events;
    ControlEventSink sink = [&](const std::string& e) { events.push_back(e); };
    auto put = [&](const std::string& text) {
        // Splits at the first equals sign and passes on whether there was one, so "clear" reaches
        // the control as a text without a value.
        size_t eq = text.find('=');
        list.kind->put(list, text.substr(0, eq), eq == std::string::npos ? "" : text.substr(eq + 1),
                       eq != std::string::npos, sink);
    };
    // The entries start as b, c, a; next selects b at index 0 and sends the first event. Sorting
    // gives a, b, c, so b moves to index 1 without a new event.
    for (const char* text : {"add=b", "add=c", "add=a", "selected=next", "sort=true"}) put(text);
    EXPECT_THAT(list.items, ElementsAre("a", "b", "c"));
    EXPECT_EQ(list.selected, 1) << "the selection follows its entry through a sort";
    put("selected.text.begins=c");
    put("selected=next");  // at the end: no move, no event
    put("selected.id=7");  // out of range: ignored
    // Removing a, which lies before the selected c, shifts the selection from index 2 to 1; the
    // entry is still c, so no event follows.
    put("remove.text=a");
    EXPECT_EQ(*list.kind->get(list, "selectedindex"), "selectedindex=1");
    EXPECT_EQ(*list.kind->get(list, "items"), "items=b\nc");
    EXPECT_EQ(*list.kind->get(list, "selected"), "selected=c");
    put("clear");
    EXPECT_EQ(*list.kind->get(list, "selectedindex"), "selectedindex=-1");
    // Just the two real changes of selection are reported; the sort, the ignored moves, the
    // removal and the clear add nothing.
    EXPECT_THAT(events, ElementsAre("selection=b", "selection=c"));
}

}  // namespace
}  // namespace panel_host
