// The booking-lock indicator's red pulse, on its own (the plug-in shares one level between all
// its objects, so inside the host its start depends on what ran before).
#include "../lock_pulse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(lockPulseTest, WalksBetween128And255HoldingOneTickAtEachEnd) {
    std::vector<std::string> shades;
    for (int tick = 0; tick < 10; ++tick) shades.push_back(lockPulse::nextColour().c_str());
    EXPECT_THAT(shades, ::testing::ElementsAre("#df0000", "#bf0000", "#9f0000", "#9f0000", "#bf0000", "#df0000",
                                               "#ff0000", "#ff0000", "#df0000", "#bf0000"));
    EXPECT_STREQ(lockPulse::idleColour(), "#d4d0c8");
}
