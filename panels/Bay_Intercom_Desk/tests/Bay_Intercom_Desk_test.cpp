// The studio intercom screen with its real rows and translator grid: pages are filled from the
// intercom device's database 8 entries page + mapping + 1000 (outputs) and + 3000 (labels).
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace panel_host;
using panel_host::testing::DeskSite;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::IsEmpty;

const char* const folder = "Bay_Intercom_Desk";
const int intercom = 23;

// The settings of one studio. A field without a value leaves its setting out of the site
// altogether, which is a different case from a setting that is there with an unusual text such as
// "0".
struct Studio {
    std::optional<std::string> mapping = "40";
    std::optional<std::string> intercomInstance = "sfc_st1";
    std::optional<std::string> translator = "enabled";
};

// Returns the site unbuilt, so that a test can still add database names before it calls build().
SiteBuilder studio(const Studio& s) {
    DeskSite site(2, "ST1");
    site.instance("sfc_st1", intercom);
    if (s.mapping) site.areaSetting("Delec_Mapping", *s.mapping);
    if (s.intercomInstance) site.areaSetting("Delec_SFC", *s.intercomInstance);
    if (s.translator) site.areaSetting("Delec_Translator", *s.translator);
    return site;
}

std::string row(int k) { return "PORT_" + std::to_string(k); }

// The row child's own account of what it was given.
std::string rowSettings(Component& screen, int k) { return screen.child(row(k)).parent("return=all"); }

// The list "101,0,103" has a gap in the middle. Row 2 must be hidden without the later entries
// moving up: row 3 keeps the third label, "Cam 1", and source map 40 + 3 = 43.
TEST(BayIntercomDesk, PageOneShowsTheRowsOfItsOutputList) {
    SiteBuilder site = studio({});
    // The entry numbers are mapping 40 plus page 1 plus 1000 for the outputs or 3000 for the
    // labels.
    site.name(intercom, 8, 1041, "101,0,103").name(intercom, 8, 3041, "Pres,Dir,Cam 1");
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);

    EXPECT_EQ(screen.width(), 1280);
    EXPECT_EQ(screen.height(), 960);
    EXPECT_THAT(screen.sent(), Contains("RN 23 8 1041"));
    EXPECT_THAT(screen.sent(), Contains("RN 23 8 3041"));
    EXPECT_EQ(screen.property("1", "PAGE_1", "statesheet"), "IFB_destgroup_selected");
    EXPECT_TRUE(screen.visible("1", "PAGE_3"));

    EXPECT_TRUE(screen.visible("1", "PORT_1"));
    EXPECT_FALSE(screen.visible("1", "PORT_2"));
    EXPECT_TRUE(screen.visible("1", "PORT_3"));
    // The list ends after three entries, so the remaining rows count as having no output.
    for (int k = 4; k <= 18; ++k) {
        EXPECT_FALSE(screen.visible("1", row(k))) << k;
    }
    EXPECT_FALSE(screen.visible("1", "TRANSLATOR"));
    EXPECT_TRUE(InOrder(screen.sent(), {"CS '1' 'PORT_1'", "TP 'dest=101' '1' 'PORT_1'", "TP 'label=Pres' '1' 'PORT_1'",
                                        "TP 'sourceMap=41' '1' 'PORT_1'"}));
    // The row has to be the real component here, because the next check reads back the settings it
    // has stored.
    ASSERT_FALSE(screen.child("PORT_3").isStub());
    EXPECT_EQ(rowSettings(screen, 3), "instance=SFC_1\ndb=8\ndest=103\nsourceMap=43\nlabel=Cam 1");
}

TEST(BayIntercomDesk, PagesSwitchRowsAndTranslator) {
    SiteBuilder site = studio({});
    // Page 2 gets outputs 201 to 218, enough for all its 18 rows, but only two labels. Page 1 has
    // a single output, so going back to it must clear nearly the whole screen.
    std::vector<std::string> eighteen;
    for (int k = 1; k <= 18; ++k) eighteen.push_back(std::to_string(200 + k));
    std::string page2Dests;
    for (const std::string& d : eighteen) page2Dests += (page2Dests.empty() ? "" : ",") + d;
    site.name(intercom, 8, 1041, "101").name(intercom, 8, 1042, page2Dests).name(intercom, 8, 3042, "A,B");
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    screen.takeSent();

    ASSERT_TRUE(screen.click("1", "PAGE_2"));
    const std::vector<std::string> page2 = screen.takeSent();
    EXPECT_THAT(page2, Contains("RN 23 8 1042"));
    EXPECT_THAT(page2, Contains("RN 23 8 3042"));
    EXPECT_THAT(page2, Contains("TP 'statesheet=IFB_destgroup_deselected' '1' 'PAGE_1'"));
    // Page 2 adds 16 to the mapping: row 1 gets 40 + 16 + 1 = 57 and row 18 gets 40 + 16 + 18 =
    // 74.
    EXPECT_THAT(page2, Contains("TP 'sourceMap=57' '1' 'PORT_1'"));
    EXPECT_THAT(page2, Contains("TP 'sourceMap=74' '1' 'PORT_18'"));
    // Row 3 has an output but no label. The empty label must still be sent, or the row would keep
    // the text of the page shown before.
    EXPECT_THAT(page2, Contains("TP 'label=' '1' 'PORT_3'"));
    EXPECT_TRUE(screen.visible("1", "PORT_18"));

    ASSERT_TRUE(screen.click("1", "PAGE_3"));
    // The third page takes all rows away, including those that page 2 has just filled.
    for (int k = 1; k <= 18; ++k) {
        EXPECT_FALSE(screen.visible("1", row(k))) << k;
    }
    EXPECT_TRUE(screen.visible("1", "TRANSLATOR"));
    EXPECT_EQ(screen.property("1", "PAGE_3", "statesheet"), "IFB_destgroup_selected");
    EXPECT_EQ(screen.property("1", "PAGE_2", "statesheet"), "IFB_destgroup_deselected");

    // Back on page 1 neither the grid nor page 2's last row stays on screen.
    ASSERT_TRUE(screen.click("1", "PAGE_2"));
    ASSERT_TRUE(screen.click("1", "PAGE_1"));
    EXPECT_FALSE(screen.visible("1", "TRANSLATOR"));
    EXPECT_TRUE(screen.visible("1", "PORT_1"));
    EXPECT_FALSE(screen.visible("1", "PORT_17"));
    EXPECT_FALSE(screen.visible("1", "PORT_18"));
}

TEST(BayIntercomDesk, PressingTheShownPageReadsItAgain) {
    SiteBuilder site = studio({});
    site.name(intercom, 8, 1041, "101");
    TestHost host(site.build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    // The name changes after the first page was filled. Nothing but the key press below makes the
    // screen read the entry again, so output 105 shows that the lists are not kept from the first
    // time.
    host.setName(intercom, 8, 1041, "105");
    screen.takeSent();
    screen.release("1", "PAGE_1");
    EXPECT_THAT(screen.takeSent(), Contains("TP 'dest=105' '1' 'PORT_1'"));
}

TEST(BayIntercomDesk, TranslatorPageKeyFollowsTheSetting) {
    struct Case {
        std::optional<std::string> translator;
        bool visible;
    };
    // Just the absent setting hides the key. "disabled" is not a value the screen acts on, so the
    // key stays visible as the layout has it.
    const Case cases[] = {{"enabled", true}, {"disabled", true /* as the layout has it */}, {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translator.value_or("(absent)"));
        Studio s;
        s.translator = c.translator;
        TestHost host(studio(s).build());
        Component& screen = host.create(KELM_PLUGIN_PATH, folder);
        EXPECT_EQ(screen.visible("1", "PAGE_3"), c.visible);
    }
}

// A mapping of "0" must count the same as no mapping at all. In each case the layout goes before
// any name is read from the device, hence no RN message.
TEST(BayIntercomDesk, AnUnconfiguredStudioRemovesTheLayout) {
    struct Case {
        const char* what;
        Studio studio;
    };
    Studio noInstance;
    noInstance.intercomInstance.reset();
    Studio noMapping;
    noMapping.mapping.reset();
    Studio zeroMapping;
    zeroMapping.mapping = "0";
    for (const Case& c : {Case{"no Delec_SFC", noInstance}, Case{"no mapping", noMapping}, Case{"mapping 0", zeroMapping}}) {
        SCOPED_TRACE(c.what);
        TestHost host(studio(c.studio).build());
        Component& screen = host.create(KELM_PLUGIN_PATH, folder);
        EXPECT_THAT(screen.sent(), Contains("PD '1'"));
        EXPECT_THAT(WithPrefix(screen.sent(), "RN "), IsEmpty());
        EXPECT_FALSE(screen.panelShown("1"));
        // Sends a page key's event to a screen whose layout is gone. No result is checked; the
        // screen just has to get through it and still answer the query that follows.
        screen.forceEvent("1", "PAGE_1", "button=released");
        EXPECT_EQ(screen.parent("_events"), "notify=*");
    }
}

TEST(BayIntercomDesk, ParentQueriesAndForeignEvents) {
    TestHost host(studio({}).build());
    Component& screen = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(screen.parent("return=all"), "");
    EXPECT_EQ(screen.parent("_events"), "notify=*");
    EXPECT_EQ(screen.parent("_commands"), "");
    screen.takeSent();
    // The first event has a page key's id but comes from another panel, the second comes from the
    // screen's own panel but from a row. Neither may change the page, so nothing is sent.
    screen.forceEvent("2", "PAGE_2", "button=released");
    screen.forceEvent("1", "PORT_1", "button=released");
    EXPECT_THAT(screen.takeSent(), IsEmpty());
}

}  // namespace
