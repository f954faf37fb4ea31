#include "recording_host.h"

#include "kelm_temporary_site.h"
#include "kelm_win32.h"

#include <gtest/gtest.h>

// A temporary site for the settings readers: ZD_ROOT, ZD_SYSTEM and ZD_WORKSTATION point at it
// while the fixture lives.
class SiteFolder : public ::testing::Test {
protected:
    // Writes a file below the site's system folder.
    void write(const std::string& name, const std::string& content) { site_.write(name, content); }
    kelm_temporary_site::ScopedEnvironment& environment() { return site_.environment(); }

    kelm_temporary_site::TemporarySite site_{"sys", "3"};
};

TEST(Settings, WorkstationComesFromTheEnvironment) {
    struct Case { const char* value; int workstation; };
    const Case cases[] = {{nullptr, 0}, {"12", 12}, {"word", 0}, {"7b", 7}, {"", 0}};
    kelm_temporary_site::ScopedEnvironment environment;
    for (const Case& c : cases) {
        if (c.value) {
            environment.set("ZD_WORKSTATION", c.value);
        } else {
            environment.unset("ZD_WORKSTATION");
        }
        EXPECT_EQ(kelm_script_helper::getWorkstation(), c.workstation) << (c.value ? c.value : "(unset)");
    }
}

using DatabaseSize = SiteFolder;

TEST_F(DatabaseSize, ReadsTheDeviceIniFile) {
    write("config/system/dev_007.ini", "[Database]\nDatabaseSize_0=512\nDatabaseSize_1=word\n");
    write("config/system/dev_1234.ini", "[Database]\nDatabaseSize_6=2000\n");
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(7, 0), 512);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(7, 1), 0);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(7, 2), 0);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(1234, 6), 2000);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(8, 0), 0);
    environment().unset("ZD_SYSTEM");
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(7, 0), 0);
}

TEST_F(DatabaseSize, SizesNoDeviceHasAreBoundedWithADebugLine) {
    write("config/system/dev_009.ini",
          "[Database]\nDatabaseSize_0=99999999999\nDatabaseSize_1=-5\nDatabaseSize_2=65535\nDatabaseSize_3=65536\n");
    kelm_win32::DebugCapture debug;
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(9, 0), kelm_script_helper::maxDatabaseSize);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(9, 1), 0);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(9, 2), 65535);
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(9, 3), 65535);
    const std::vector<std::string> expected{
        "kelm_script_helper::getDatabaseSize: DatabaseSize_0 of dev_009.ini is '99999999999', read as 65535\n",
        "kelm_script_helper::getDatabaseSize: DatabaseSize_1 of dev_009.ini is '-5', read as 0\n",
        "kelm_script_helper::getDatabaseSize: DatabaseSize_3 of dev_009.ini is '65536', read as 65535\n"};
    EXPECT_EQ(debug.lines(), expected);
}

TEST_F(DatabaseSize, MapsADriveRootedSiteThroughTheDriveRoot) {
    write("config/system/dev_007.ini", "[Database]\nDatabaseSize_0=64\n");
    environment().set("KELM_DRIVE_ROOT", site_.root().string());
    environment().set("ZD_ROOT", "C:\\");
    EXPECT_EQ(kelm_script_helper::getDatabaseSize(7, 0), 64);
}

class TreeSettings : public SiteFolder {
protected:
    void SetUp() override {
        write("config/tree/site.xml", R"(<tree>
  <workstation_settings>
    <workstation id="3">
      <setting id="ops_area" value="MCR1"/>
      <setting id="ops_area" value="second"/>
    </workstation>
    <workstation id="4"><setting id="ops_area" value="GHOST"/></workstation>
  </workstation_settings>
  <ops_areas><area id="MCR1"><key id="MRMSOURCES" value="12"/></area></ops_areas>
  <object_settings>
    <object id="pathstrip"><setting id="Index_001" value="1,2,3"/></object>
  </object_settings>
</tree>)");
    }
};

TEST_F(TreeSettings, ReadTheFirstMatchingChild) {
    EXPECT_EQ(kelm_script_helper::getWorkstationSetting("ops_area"), "MCR1");
    EXPECT_EQ(kelm_script_helper::getWorkstationSetting("missing"), "");
    EXPECT_EQ(kelm_script_helper::getObjectSetting("pathstrip", "Index_001"), "1,2,3");
    EXPECT_EQ(kelm_script_helper::getObjectSetting("nothing", "Index_001"), "");
    EXPECT_EQ(kelm_script_helper::getOpsAreaSetting("MRMSOURCES"), "12");
    EXPECT_EQ(kelm_script_helper::getOpsAreaSetting("missing"), "");
    kelm_string kept = "default";
    EXPECT_TRUE(kelm_script_helper::readOpsAreaSetting("MRMSOURCES", kept));
    EXPECT_EQ(kept, "12");
    kept = "default";
    EXPECT_FALSE(kelm_script_helper::readOpsAreaSetting("missing", kept));
    EXPECT_EQ(kept, "default");

    environment().set("ZD_WORKSTATION", "4");  // an ops area without a node
    EXPECT_EQ(kelm_script_helper::getOpsAreaSetting("MRMSOURCES"), "");
    EXPECT_FALSE(kelm_script_helper::readOpsAreaSetting("MRMSOURCES", kept));
    environment().set("ZD_WORKSTATION", "99");
    EXPECT_EQ(kelm_script_helper::getWorkstationSetting("ops_area"), "");
    EXPECT_EQ(kelm_script_helper::getOpsAreaSetting("MRMSOURCES"), "");
    EXPECT_FALSE(kelm_script_helper::readOpsAreaSetting("MRMSOURCES", kept));
    EXPECT_EQ(kept, "default");
}

TEST(Debug, FillsPlaceholdersAndAddsNothing) {
    kelm_win32::DebugCapture capture;
    kelm_script_helper::debug("%1=%2", "a", "b");
    kelm_script_helper::debug("%2 before %1|", "x", "y");
    kelm_script_helper::debug("%1 and %3|", "one");                // missing arguments are empty
    kelm_script_helper::debug("%1:%2|", "50%2", "z");             // a value holding "%2" stays as it is
    kelm_script_helper::debug("plain %1\n");
    kelm_script_helper::debug("%1 %2 %3 %4 %5 %6 %7 %8 %9|", 1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"a=b", "y before x|", "one and |", "50%2:z|", "plain %1\n",
                                                         "1 2 3 4 5 6 7 8 9|"}));
}
