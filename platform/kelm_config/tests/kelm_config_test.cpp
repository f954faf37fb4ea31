/*
 * Each test writes XML files into a temporary site, then builds kelm_config objects on dotted
 * paths and checks what they read. The fixture creates the tree folder and its site selects it
 * through the environment, so files must be written before the lookup that is to see them.
 * Together the tests cover path matching, the child walk, broken and changed files, and a missing
 * variable.
 */
#include "kelm_config.h"

#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A site folder with a configuration tree, selected through ZD_ROOT and ZD_SYSTEM.
class ConfigTree : public ::testing::Test {
protected:
    ConfigTree() { fs::create_directories(site_.systemFolder() / "config/tree"); }
    void write(const std::string& name, const std::string& xml) { site_.write("config/tree/" + name, xml); }

    kelm_temporary_site::TemporarySite site_{"site", "", "kelm_config"};
};

const char* const sampleTree = R"(<tree>
  <workstation_settings>
    <workstation id="3">
      <setting id="ops_area" value="MCR1"/>
      <setting id="monitoring_position" value="pos.A"/>
    </workstation>
  </workstation_settings>
  <ops_areas>
    <area id="MCR1"><MRMSOURCES value="12"/></area>
  </ops_areas>
  <instances>
    <instance id="Rtr_Main" ref="device=12,offset=0" type="video"/>
  </instances>
</tree>)";

}  // namespace

TEST_F(ConfigTree, WalksDottedPathsByIdOrElementName) {
    write("a.xml", sampleTree);
    EXPECT_TRUE(kelm_config("workstation_settings.3").isValid());
    EXPECT_EQ(kelm_config("ops_areas.MCR1.MRMSOURCES").attr("value"), "12");
    EXPECT_EQ(kelm_config("instances.Rtr_Main").attr("type"), "video");
    EXPECT_EQ(kelm_config("instances.Rtr_Main").attr("missing"), "");

    // In turn: an empty path, an unknown top node, an unknown child, a path that runs deeper than
    // the tree, and an empty part between two dots, which matches no element.
    for (const char* path : {"", "nothing", "instances.Other", "workstation_settings.3.x.y", "instances..Rtr_Main"}) {
        const kelm_config node(path);
        EXPECT_FALSE(node.isValid()) << path;
        EXPECT_EQ(node.attr("id"), "") << path;
        EXPECT_FALSE(node.isChildValid()) << path;
    }
}

TEST_F(ConfigTree, WalksChildrenInStoredOrder) {
    write("a.xml", sampleTree);
    kelm_config node("workstation_settings.3");
    ASSERT_TRUE(node.isChildValid());
    EXPECT_EQ(node.childAttr("id"), "ops_area");
    EXPECT_EQ(node.childName(), "setting");
    node.nextChild();
    EXPECT_EQ(node.childAttr("value"), "pos.A");
    node.nextChild();
    EXPECT_FALSE(node.isChildValid());
    EXPECT_EQ(node.childAttr("id"), "");
    node.nextChild();  // past the end stays past the end
    EXPECT_FALSE(node.isChildValid());
    node.firstChild();
    EXPECT_EQ(node.childAttr("id"), "ops_area");
}

TEST_F(ConfigTree, ReadsEveryFileAndSkipsBrokenOnes) {
    write("a.xml", "<tree><ISDN_ZDC><code id=\"44\" number=\"0123\"/></ISDN_ZDC></tree>");
    // The unclosed elements make this file fail to parse; c.xml, later in name order, must still
    // be read.
    write("b.xml", "<tree><broken>");
    write("c.xml", "<tree><object_settings><pathstrip><setting id=\"Index_001\" value=\"1,2\"/></pathstrip></object_settings></tree>");
    EXPECT_EQ(kelm_config("ISDN_ZDC.44").attr("number"), "0123");
    EXPECT_EQ(kelm_config("object_settings.pathstrip").childAttr("value"), "1,2");
}

TEST_F(ConfigTree, SeesAChangedFile) {
    write("a.xml", "<tree><x value=\"1\"/></tree>");
    EXPECT_EQ(kelm_config("x").attr("value"), "1");
    // The pause gives the second write a later modification time; the text is also one character
    // longer, so the size differs as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write("a.xml", "<tree><x value=\"22\"/></tree>");
    EXPECT_EQ(kelm_config("x").attr("value"), "22");
}

TEST_F(ConfigTree, WithoutSiteVariablesNothingIsValid) {
    write("a.xml", sampleTree);
    // The file is in place, so the missing variable alone makes the lookup fail.
    site_.environment().unset("ZD_SYSTEM");
    EXPECT_FALSE(kelm_config("instances.Rtr_Main").isValid());
}
