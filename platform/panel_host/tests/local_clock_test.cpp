// The local time components read follows the host's virtual time.
#include "panel_host/testing.h"

#include "kelm_win32_time.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace panel_host {
namespace {

std::string localTime() {
    SYSTEMTIME time{};
    kelm_win32::localTime(&time);
    char text[64];
    // As variadic arguments the WORD fields would be promoted to int, so the casts give %u the
    // unsigned type it expects. The text has the form of localTimeAtStart, milliseconds included.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", unsigned(time.wYear), unsigned(time.wMonth),
                  unsigned(time.wDay), unsigned(time.wHour), unsigned(time.wMinute), unsigned(time.wSecond),
                  unsigned(time.wMilliseconds));
    return text;
}


TEST(LocalClock, FollowsTheVirtualTimeFromTheStartTime) {
    HostOptions options;
    options.localTimeAtStart = "2024-12-15 23:59:59.500";
    Host host(SiteBuilder().build(), options);
    EXPECT_EQ(localTime(), "2024-12-15 23:59:59.500");
    // 59.500 s plus 0.750 s is 60.250 s, so this step carries through minute, hour and day into 16
    // December.
    host.advance(750);
    EXPECT_EQ(localTime(), "2024-12-16 00:00:00.250");
    host.advance(90 * 60 * 1000);
    EXPECT_EQ(localTime(), "2024-12-16 01:30:00.250");
}

TEST(LocalClock, TheNewestHostDrivesTheClockAndTheDefaultStandsInForBadStartTimes) {
    HostOptions options;
    options.localTimeAtStart = "2030-06-01 12:00:00";
    Host outer(SiteBuilder().build(), options);
    {
        HostOptions bad;
        // February 2024 has 29 days, so the inner host falls back to the default time, not to the
        // outer host's 2030.
        bad.localTimeAtStart = "2024-02-30 10:00:00";
        Host inner(SiteBuilder().build(), bad);
        EXPECT_EQ(localTime(), "2024-01-01 00:00:00.000");
    }
    // The inner host is destroyed by now, and the outer one was not advanced meanwhile.
    EXPECT_EQ(localTime(), "2030-06-01 12:00:00.000");
}

}  // namespace
}  // namespace panel_host
