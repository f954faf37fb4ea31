#include "zdConfig.h"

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
        char pattern[] = "/tmp/zdconfig_XXXXXX";
        root = mkdtemp(pattern);
        setenv("KELM_DRIVE_ROOT", root.c_str(), 1);
        for (const char* name : {"ZD_ROOT", "ZD_SYSTEM", "ZD_WORKSTATION", "WINDIR"}) unsetenv(name);
    }
    void TearDown() override {
        std::system(("rm -rf " + root).c_str());
        unsetenv("KELM_DRIVE_ROOT");
        for (const char* name : {"ZD_ROOT", "ZD_SYSTEM", "ZD_WORKSTATION", "WINDIR"}) unsetenv(name);
    }
    void write(const std::string& relative, const std::string& text) {
        std::string path = root;
        size_t start = 0;
        for (size_t slash; (slash = relative.find('/', start)) != std::string::npos; start = slash + 1)
            mkdir((root + "/" + relative.substr(0, slash)).c_str(), 0755);
        std::ofstream(root + "/" + relative) << text;
    }
    std::string root;
};

TEST_F(ConfigDrive, ConfigurationFolderPrefersTheSystemRootThenConfigPathThenWindir) {
    write("kelm_config.ini", "[Config]\nConfigPath=E:\\cfg\n");
    setenv("WINDIR", "C:\\WINDOWS", 1);
    setenv("ZD_ROOT", "D:\\sys", 1);
    setenv("ZD_SYSTEM", "main", 1);
    EXPECT_EQ(zdConfig::configurationFolder(), "D:\\sys\\main\\config");
    EXPECT_FALSE(zdConfig::hasConfigPath());

    setenv("ZD_SYSTEM", "", 1);  // empty counts as unset
    EXPECT_TRUE(zdConfig::hasConfigPath());
    EXPECT_EQ(zdConfig::configurationFolder(), "E:\\cfg");

    write("kelm_config.ini", "[Config]\n");
    EXPECT_EQ(zdConfig::configurationFolder(), "C:\\WINDOWS");
    unsetenv("WINDIR");
    EXPECT_EQ(zdConfig::configurationFolder(), "");
}

TEST_F(ConfigDrive, WorkstationSearchOrder) {
    setenv("ZD_ROOT", "D:\\sys", 1);
    setenv("ZD_SYSTEM", "main", 1);
    write("sys/main/config/vantry.ini", "[Network]\nWorkstation=0\n");
    write("sys/main/config/hostbase.ini", "[System]\nWorkstation=31\n");
    write("sys/main/config/system/kelm_system.ini", "[Network]\nWorkstation=0\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 31);  // system ini 0, vantry 0, hostbase 31

    write("sys/main/config/vantry.ini", "[Network]\nWorkstation=22\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 22);
    write("sys/main/config/system/kelm_system.ini", "[Network]\nWorkstation=9\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 9);

    setenv("ZD_WORKSTATION", "17", 1);
    EXPECT_EQ(zdConfig::workstationNumber(), 17);
    setenv("ZD_WORKSTATION", "abc", 1);  // present but not a number ends the search
    EXPECT_EQ(zdConfig::workstationNumber(), 0);

    // Without the system root ZD_WORKSTATION is not looked at.
    unsetenv("ZD_ROOT");
    setenv("ZD_WORKSTATION", "17", 1);
    write("kelm_config.ini", "[Config]\nConfigPath=D:\\sys\\main\\config\n");
    EXPECT_EQ(zdConfig::workstationNumber(), 22);
}

TEST_F(ConfigDrive, IniIntegerDefaultsAndWriteBack) {
    write("kelm_config.ini", "[Config]\nConfigPath=C:\\cfg\n");
    write("cfg/a.ini", "[S]\nk=12x\n");
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "s", "K", 5, false), 12);
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "S", "missing", 5, false), 5);
    EXPECT_EQ(zdConfig::iniInteger("none.ini", "S", "k", -3, false), -3);
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "T", "n", 8, true), 8);
    EXPECT_EQ(zdConfig::iniInteger("a.ini", "T", "n", 0, false), 8);
}

}  // namespace
