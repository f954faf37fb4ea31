/*
 * Checks where the configuration folder and the workstation number come from, and how ini integers
 * fall back to a default and write it. Each test starts with its own scratch drive and without the
 * four variables, then changes files and variables step by step, so later expectations rest on the
 * earlier steps.
 */
#include "zdConfig.h"

#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch drive: KELM_DRIVE_ROOT maps "C:\..." and "D:\..." below it.
class ConfigDrive : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("KELM_DRIVE_ROOT", drive.string());
        // Removed so that settings of the machine running the tests cannot decide a result.
        for (const char* name : {"ZD_ROOT", "ZD_SYSTEM", "ZD_WORKSTATION", "WINDIR"}) environment.unset(name);
    }
    void write(const std::string& relative, const std::string& text) { drive.write(relative, text); }

    kelm_temporary_site::TemporaryFolder drive{"zdconfig"};
    // Declared after drive and so destroyed before it, while the folder that KELM_DRIVE_ROOT names
    // still exists.
    kelm_temporary_site::ScopedEnvironment environment;
};

TEST_F(ConfigDrive, ConfigurationFolderPrefersTheSystemRootThenConfigPathThenWindir) {
    // ConfigPath is there from the start, so the first expectation shows that root and system win
    // over it.
    write("kelm_config.ini", "[Config]\nConfigPath=E:\\cfg\n");
    environment.set("WINDIR", "C:\\WINDOWS");
    environment.set("ZD_ROOT", "D:\\sys");
    environment.set("ZD_SYSTEM", "main");
    EXPECT_EQ(zdConfig::configurationFolder(), "D:\\sys\\main\\config");
    EXPECT_FALSE(zdConfig::hasConfigPath());

    environment.set("ZD_SYSTEM", "");  // empty counts as unset
    EXPECT_TRUE(zdConfig::hasConfigPath());
    EXPECT_EQ(zdConfig::configurationFolder(), "E:\\cfg");

    write("kelm_config.ini", "[Config]\n");
    EXPECT_EQ(zdConfig::configurationFolder(), "C:\\WINDOWS");
    environment.unset("WINDIR");
    EXPECT_EQ(zdConfig::configurationFolder(), "");
}

TEST_F(ConfigDrive, WorkstationSearchOrder) {
    environment.set("ZD_ROOT", "D:\\sys");
    environment.set("ZD_SYSTEM", "main");
    write("sys/main/config/vantry.ini", "[Network]\nWorkstation=0\n");
    write("sys/main/config/hostbase.ini", "[System]\nWorkstation=31\n");
    write("sys/main/config/system/kelm_system.ini", "[Network]\nWorkstation=0\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 31);  // system ini 0, vantry 0, hostbase 31

    write("sys/main/config/vantry.ini", "[Network]\nWorkstation=22\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 22);
    write("sys/main/config/system/kelm_system.ini", "[Network]\nWorkstation=9\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 9);

    environment.set("ZD_WORKSTATION", "17");
    EXPECT_EQ(zdConfig::workstationNumber(), 17);
    environment.set("ZD_WORKSTATION", "abc");  // present but not a number ends the search
    EXPECT_EQ(zdConfig::workstationNumber(), 0);

    // Without the system root ZD_WORKSTATION is not looked at.
    environment.unset("ZD_ROOT");
    environment.set("ZD_WORKSTATION", "17");
    // ConfigPath names the same folder as before, so vantry.ini gives its 22. Without the root the
    // 9 in kelm_system.ini is passed over as well.
    write("kelm_config.ini", "[Config]\nConfigPath=D:\\sys\\main\\config\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 22);
}

TEST_F(ConfigDrive, IniIntegerDefaultsAndWriteBack) {
    write("kelm_config.ini", "[Config]\nConfigPath=C:\\cfg\n");
    write("cfg/a.ini", "[S]\nk=12x\n");
    // Section and key match in either case, and 12x is read up to its last leading digit.
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "s", "K", 5, false), 12);
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "S", "missing", 5, false), 5);
    EXPECT_EQ(zdConfig::iniInteger("none.ini", "S", "k", -3, false), -3);
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "T", "n", 8, true), 8);
    // The default is now 0, so the 8 can only come from the key that the call before wrote to the
    // file.
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "T", "n", 0, false), 8);
}

}  // namespace
