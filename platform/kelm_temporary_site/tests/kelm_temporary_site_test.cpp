// The temporary folders, sites and variables put back what they change.
#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using kelm_temporary_site::ScopedEnvironment;
using kelm_temporary_site::TemporaryFolder;
using kelm_temporary_site::TemporarySite;

// The marker keeps a missing variable apart from one that is set but empty.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

// A file that cannot be opened reads as an empty text, so a failed write shows up as a mismatch.
std::string contents(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ScopedEnvironment, PutsBackWhatEachVariableHadBeforeTheFirstChange) {
    // Three starting states: one variable to overwrite, one to remove and set again, and one that
    // does not exist.
    setenv("KELM_TS_KEPT", "before", 1);
    setenv("KELM_TS_GONE", "there", 1);
    unsetenv("KELM_TS_NEW");
    {
        ScopedEnvironment environment;
        // The second set must not save "during" as the value to put back.
        environment.set("KELM_TS_KEPT", "during").set("KELM_TS_KEPT", "again");
        // When the set runs the variable is already gone, yet "there" must come back, not its
        // absence.
        environment.unset("KELM_TS_GONE").set("KELM_TS_GONE", "back");
        environment.set("KELM_TS_NEW", "");
        EXPECT_EQ(variable("KELM_TS_KEPT"), "again");
        EXPECT_EQ(variable("KELM_TS_GONE"), "back");
#ifdef _WIN32
        EXPECT_EQ(variable("KELM_TS_NEW"), "(unset)");  // Windows keeps no variable with an empty value
#else
        EXPECT_EQ(variable("KELM_TS_NEW"), "");
#endif
    }
    // The block has ended, so the destructor has already restored all three.
    EXPECT_EQ(variable("KELM_TS_KEPT"), "before");
    EXPECT_EQ(variable("KELM_TS_GONE"), "there");
    EXPECT_EQ(variable("KELM_TS_NEW"), "(unset)");
    unsetenv("KELM_TS_KEPT");
    unsetenv("KELM_TS_GONE");
}

TEST(TemporarySite, NamesItsFolderWhileItLivesAndLeavesNothingBehind) {
    // The caller's environment may already have ZD_ROOT, so the end is compared with this value
    // rather than with "(unset)".
    const std::string rootBefore = variable("ZD_ROOT");
    // Declared outside the block so the path outlives the site and can be checked after its
    // removal.
    std::filesystem::path root;
    {
        TemporarySite site("sys", "7");
        root = site.root();
        const auto file = site.write("config/system/dev_001.ini", "[Database]\n");
        // The system name "sys" goes in front of the relative path, and the missing folders in
        // between are created.
        EXPECT_EQ(file, root / "sys/config/system/dev_001.ini");
        EXPECT_EQ(contents(file), "[Database]\n");
        EXPECT_EQ(variable("ZD_ROOT"), root.string());
        EXPECT_EQ(variable("ZD_SYSTEM"), "sys");
        EXPECT_EQ(variable("ZD_WORKSTATION"), "7");

        // Two folders at once are two folders.
        TemporaryFolder other("kelm_ts");
        EXPECT_NE(other.path(), root);
        EXPECT_TRUE(std::filesystem::is_directory(other.path()));
    }
    EXPECT_FALSE(std::filesystem::exists(root));
    EXPECT_EQ(variable("ZD_ROOT"), rootBefore);
}

}  // namespace
