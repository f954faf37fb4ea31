/*
 * Runs comma lists through parseDeskOutputPage and checks one strip of the returned page per table
 * row. Item k of each list belongs to strip k, and an item that is missing or empty is expected as
 * 0.
 */
#include "desk_output_page.h"

#include <gtest/gtest.h>

namespace {

struct PageCase {
    const char* outputs;
    const char* banks;
    const char* embers;
    int strip;  // 0-based
    int dest;
    int type;
    int ember;
};

TEST(DeskOutputPage, ReadsTheItemOfEachListThatBelongsToAStrip) {
    // Strip 10 of the twelve-number row expects 11, so items are told apart by commas, not by
    // digits; "x,-3" shows that a negative output is kept.
    const PageCase cases[] = {
        {"12,14,16", "1,2,1", "5,6,7", 0, 12, 1, 5},
        {"12,14,16", "1,2,1", "5,6,7", 2, 16, 1, 7},
        {"12,14,16", "1,2", "5", 2, 16, 0, 0},         // shorter bank/ember lists read as 0
        {"12,14,16", "1,2,1", "5,6,7", 3, 0, 0, 0},    // past the end of every list
        {"12,,16", "1,,1", "5,,7", 1, 0, 0, 0},        // an empty item
        {"", "", "", 0, 0, 0, 0},                      // no page entry at all
        {"1,2,3,4,5,6,7,8,9,10,11,12", "", "", 10, 11, 0, 0},
        {"x,-3", "", "", 1, -3, 0, 0},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(std::string(c.outputs) + " strip " + std::to_string(c.strip));
        const DeskOutputPage page = parseDeskOutputPage(c.outputs, c.banks, c.embers);
        EXPECT_EQ(page[c.strip].dest, c.dest);
        EXPECT_EQ(page[c.strip].type, c.type);
        EXPECT_EQ(page[c.strip].ember, c.ember);
    }
}

}  // namespace
