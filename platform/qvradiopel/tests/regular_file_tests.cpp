// The reader under every file that Tarnmoor and its layers are given by name: what it reads and
// where its bound lies (what it refuses is shown with each reader's own tests).
#include "qvradiopel/regular_file.h"

#include "kelm_temporary_site.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(RegularFile, ReadsTheWholeFileUpToTheBoundAndNoFurther)
{
    const kelm_temporary_site::TemporaryFolder folder("regular_file");
    // The length must be given, because a string built from the bare literal would end at the
    // first NUL, after 4 characters. The 28 bytes are the 27 written ones and the literal's
    // closing NUL.
    const std::string text("line\0with a NUL\r\nand no end", 28);
    const std::string small = folder.write("small.txt", text).string();
    std::string bytes;
    std::string error;
    ASSERT_TRUE(qvradiopel::ReadRegularFile(small, bytes, error)) << error;
    EXPECT_EQ(bytes, text);

    ASSERT_EQ(symlink(small.c_str(), (folder.string() + "/link").c_str()), 0);
    ASSERT_TRUE(qvradiopel::ReadRegularFile(folder.string() + "/link", bytes, error)) << error;
    EXPECT_EQ(bytes, text) << "a link to a regular file is read";

    // The bound is inclusive: 28 bytes pass with a bound of 28 and are refused with 27.
    EXPECT_TRUE(qvradiopel::ReadRegularFile(small, bytes, error, text.size()));
    EXPECT_FALSE(qvradiopel::ReadRegularFile(small, bytes, error, text.size() - 1));
    EXPECT_EQ(error, "larger than 27 bytes");
    // The string still held the text of the previous read, so this shows that a refusal clears it.
    EXPECT_EQ(bytes, "");

    const std::string full = folder.string() + "/full.txt";
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // it is read. The same holds for the append below, which takes the file one byte over the
    // default bound.
    std::ofstream(full) << std::string(qvradiopel::kMaxFileBytes, 'x');
    ASSERT_TRUE(qvradiopel::ReadRegularFile(full, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), qvradiopel::kMaxFileBytes);
    std::ofstream(full, std::ios::app) << 'x';
    EXPECT_FALSE(qvradiopel::ReadRegularFile(full, bytes, error));
    EXPECT_EQ(error, "larger than 16 MiB");
}

TEST(RegularFile, ALinkThatLeadsNowhereGivesTheSystemsReason)
{
    const kelm_temporary_site::TemporaryFolder folder("regular_file");
    const std::string loop = folder.string() + "/loop";
    // symlink() doesn't need its target to exist, so a link can name itself. Resolving it never
    // reaches a file, and the system gives up with the error text expected below.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    std::string bytes;
    std::string error;
    EXPECT_FALSE(qvradiopel::ReadRegularFile(loop, bytes, error));
    EXPECT_EQ(error, "Too many levels of symbolic links");
}

}  // namespace
