// A temporary site folder for the settings readers: ZD_ROOT, ZD_SYSTEM and ZD_WORKSTATION point
// at it while the fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class SiteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelm_site_XXXXXX";
        root_ = mkdtemp(pattern);
        setenv("ZD_ROOT", root_.c_str(), 1);
        setenv("ZD_SYSTEM", "sys", 1);
        setenv("ZD_WORKSTATION", "3", 1);
    }
    void TearDown() override {
        unsetenv("ZD_ROOT");
        unsetenv("ZD_SYSTEM");
        unsetenv("ZD_WORKSTATION");
        std::filesystem::remove_all(root_);
    }
    // Writes a file below <root>/sys.
    void write(const std::string& name, const std::string& content) {
        const std::filesystem::path file = root_ + "/sys/" + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << content;
    }

    std::string root_;
};
