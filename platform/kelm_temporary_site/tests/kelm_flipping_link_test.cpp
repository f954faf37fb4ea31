// The flipping link catches a reader that waits on the pipe, and lets it go.
#include "kelm_flipping_link.h"
#include "kelm_temporary_site.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

using kelm_temporary_site::FlipRace;
using kelm_temporary_site::FlippingLink;
using kelm_temporary_site::TemporaryFolder;

// The first byte of the file the path names; '-' when it is no regular file, '\0' when the read
// found nothing.
char firstByte(const std::string& path, int extraFlags) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (file < 0) return '?';
    struct stat status;
    char byte = '\0';
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) byte = '-';
    else if (read(file, &byte, 1) != 1) byte = '\0';
    close(file);
    return byte;
}

TEST(FlippingLink, CatchesAReaderThatWaitsOnThePipeAndLetsItGo) {
    TemporaryFolder folder;
    FlippingLink link(folder.path() / "file", "x");
    // A plain open waits for a writer whenever it meets the pipe: it is let go, and the race stops.
    std::string seen;
    FlipRace race = link.race(100000, [&] { seen += firstByte(link.path().string(), 0); },
                              std::chrono::milliseconds(200));
    EXPECT_TRUE(race.blocked);
    EXPECT_LT(race.reads, 100000);

    // One that does not wait meets both and never blocks.
    seen.clear();
    race = link.race(2000, [&] { seen += firstByte(link.path().string(), O_NONBLOCK); });
    EXPECT_FALSE(race.blocked);
    EXPECT_EQ(race.reads, 2000);
    EXPECT_GT(race.flips, 0);
    EXPECT_EQ(seen.find_first_not_of("x-"), std::string::npos) << seen;
}

}  // namespace
