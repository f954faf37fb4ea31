/*
 * Checks how two slot numbers and a park flag become one look, and how slot texts become such
 * numbers.
 */
#include "kelm_router_formats.h"

#include <gtest/gtest.h>

namespace {

using HighwayFlags::Look;

// A highway above 0 wins over the other two inputs, and a negative one gives none even when
// changed is 1. At highway 0 a changed of 1 wins over park.
TEST(HighwayFlagsLook, HighwayOverChangedOverNormal) {
    const struct {
        int highway;
        int changed;
        bool park;
        Look look;
    } cases[] = {
        {0, 0, false, Look::normal},
        {0, 1, false, Look::changed},
        {0, 1, true, Look::changed},
        {2, 1, false, Look::inHighway},
        {1, 0, true, Look::inHighway},
        {0, 2, false, Look::normal},  // only exactly 1 marks a change
        {0, 0, true, Look::none},     // parked: the caller's park look alone
        {-1, 0, false, Look::none},
        {-1, 1, false, Look::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HighwayFlags::look(c.highway, c.changed, c.park), c.look)
            << "h=" << c.highway << " c=" << c.changed << " park=" << c.park;
    }
}

TEST(HighwayFlagsLook, SlotTextsReadAsNumbers) {
    EXPECT_EQ(HighwayFlags::valueOf("3"), 3);
    EXPECT_EQ(HighwayFlags::valueOf(""), 0);
    EXPECT_EQ(HighwayFlags::valueOf("on"), 0);
    EXPECT_EQ(HighwayFlags::valueOf("-1"), -1);
}

}  // namespace
