/*
 * Checks the limits on the highway count read from a text, and the conditions under which a
 * request text is built.
 */
#include "kelm_highway_manager.h"

#include <gtest/gtest.h>

namespace {

TEST(HighwayManagerDatabase, CountIsCutToTheEntriesThatDoNotOverlap) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"", 0}, {"x", 0}, {"-3", 0}, {"0", 0}, {"4", 4}, {"99", 99}, {"100", 99}, {"2147483647", 99}};
    for (const auto& c : cases) {
        EXPECT_EQ(HighwayManagerDatabase::highwayCount(c.text), c.count) << c.text;
    }
    EXPECT_EQ(HighwayManagerDatabase::typeEntry(HighwayManagerDatabase::countLimit), 199);
}

// A request that lacks a part comes out as empty text. The letter is compared with its case, so
// "v" is refused where "V" passes.
TEST(HighwayRequest, NeedsATypeLetterASourceAndADestination) {
    const struct {
        const char* type;
        int source;
        int dest;
        const char* text;
    } cases[] = {
        {"V", 1201, 405, "V 1201 405"},
        {"O", 1, 2, "O 1 2"},
        {"H", 1201, 405, ""},
        {"", 1201, 405, ""},
        {"v", 1201, 405, ""},
        {"V", 0, 405, ""},
        {"V", 1201, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HighwayRequest::text(c.type, c.source, c.dest), c.text) << c.type << " " << c.source;
    }
}

}  // namespace
