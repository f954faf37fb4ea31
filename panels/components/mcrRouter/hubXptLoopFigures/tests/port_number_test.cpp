/*
 * Checks portPosition against a table of texts, ports and expected positions: a match needs no
 * digit on either side, so the digits inside a longer number such as 15, 52 or 120 do not count.
 */
#include "../port_number.h"

#include <gtest/gtest.h>

namespace {

TEST(PortPosition, FindsThePortOnlyAsAWholeNumber) {
    const struct {
        const char* text;
        int port;
        int position;
    } cases[] = {
        {"5", 5, 0},
        {"3,5,7", 5, 2},
        {"15", 5, -1},
        {"52", 5, -1},
        {"15,25,5", 5, 6},  // the first whole occurrence, after partial ones
        {"3 5", 5, 2},      // any separator
        {"A5", 5, 1},
        {"", 5, -1},
        {"12,120", 12, 0},
        {"120,12", 12, 4},
        {"4097", 4097, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(portPosition(c.text, c.port), c.position) << '"' << c.text << "\" port " << c.port;
    }
}

}  // namespace
