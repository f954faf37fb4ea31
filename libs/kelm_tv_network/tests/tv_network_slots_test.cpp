/*
 * Checks the slot map, the reading of owner slots and the preset request text of tv_network. The
 * slot numbers are gathered in one map, because a clash shows only when the ranges are held
 * against each other. The other two tests run tables of texts with their expected results.
 */
#include "kelm_tv_network.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using tv_network::ControlOwner;

// The style and controller ranges leave the least room for more engines: style ends at 3122 for
// engine 22 and controller starts at 3151. An engine 51 would have its style in slot 3100 + 51 =
// 3151, which is the controller slot of engine 1.
TEST(TvNetworkSlots, RangesOfDistributionsAndEnginesNeverOverlap) {
    // Every slot of distributions 1 to 40 and engines 1 to 22, plus the two fixed slots:
    // one owner each.
    std::map<int, std::string> owners;
    // emplace keeps an entry that is already there and returns false in second, so a clash fails
    // and owners[slot] still names the first claimant.
    auto claim = [&owners](int slot, const std::string& who) {
        EXPECT_TRUE(owners.emplace(slot, who).second) << slot << " claimed by " << who << " and " << owners[slot];
    };
    for (int d = 1; d <= 40; ++d) {
        claim(tv_network::offerSlot(d), "offer");
        claim(tv_network::nextSlot(d), "next");
        claim(tv_network::ownerSlot(d), "owner");
    }
    for (int e = 1; e <= tv_network::engineCount; ++e) {
        claim(tv_network::engineOfferSlot(e), "engine offer");
        claim(tv_network::engineNextSlot(e), "engine next");
        claim(tv_network::engineOwnerSlot(e), "engine owner");
        claim(tv_network::engineStyleSlot(e), "engine style");
        claim(tv_network::engineControllerSlot(e), "engine controller");
    }
    claim(tv_network::commandSlot, "command");
    claim(tv_network::spareEngineSlot, "spare");
    EXPECT_EQ(tv_network::engineControllerSlot(22), 3172);
    EXPECT_EQ(tv_network::engineStyleSlot(22), 3122);
    // A number whose slots an int cannot hold has none, rather than some other number's.
    EXPECT_EQ(tv_network::ownerSlot(2147483000), 0);
    EXPECT_EQ(tv_network::engineControllerSlot(2147483000), 0);
    // 2147483000 leaves only 647 up to the int limit. hasSlots goes by the farthest offset, 3150,
    // so it is false here although the engine offer offset of 500 would still fit.
    EXPECT_FALSE(tv_network::hasSlots(2147483000));
    EXPECT_TRUE(tv_network::hasSlots(40));
}

// For workstation 7 the numbers 7 and 7 + 1000 = 1007 are its own; only after those do 1 to 1000
// mean another's control and larger ones another's snatchback. For workstation 0 that makes 1000
// its own snatchback. 2147483647 + 1000 does not fit an int, so that workstation reads 1000 as
// another's control.
TEST(TvNetworkSlots, DecodesControlOwnersOwnNumbersFirst) {
    const struct {
        const char* text;
        int workstation;
        ControlOwner owner;
    } cases[] = {
        {"7", 7, ControlOwner::own},
        {"1007", 7, ControlOwner::ownSnatchback},
        {"1", 7, ControlOwner::other},
        {"1000", 7, ControlOwner::other},
        {"1001", 7, ControlOwner::otherSnatchback},
        {"2007", 7, ControlOwner::otherSnatchback},
        {"0", 7, ControlOwner::nobody},
        {"", 7, ControlOwner::nobody},
        {"-3", 7, ControlOwner::nobody},
        {"junk", 7, ControlOwner::nobody},
        // Without a workstation number a free slot reads as this workstation's own control.
        {"0", 0, ControlOwner::own},
        {"", 0, ControlOwner::own},
        {"1000", 0, ControlOwner::ownSnatchback},
        {"5", 0, ControlOwner::other},
        // A workstation with no snatchback number of its own.
        {"2147483647", 2147483647, ControlOwner::own},
        {"1000", 2147483647, ControlOwner::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tv_network::decodeControlOwner(c.text, c.workstation), c.owner)
            << "'" << c.text << "' read by " << c.workstation;
    }
}

// Without a network the location and dsk are dropped. With one, all three commas are written even
// around empty fields, so each field keeps its place. The row with %1 and %2 shows that such marks
// come out unchanged.
TEST(TvNetworkSlots, PresetRequestIsBareWithoutNetworkAndKeepsEmptyFields) {
    const struct {
        const char* source;
        const char* network;
        const char* location;
        const char* dsk;
        const char* request;
    } cases[] = {
        {"120", "", "STUDIO A", "DSK1", "120"},
        {"", "", "STUDIO A", "", ""},
        {"120", "BBC1", "STUDIO A", "DSK1", "120,BBC1,STUDIO A,DSK1"},
        {"", "BBC1", "", "", ",BBC1,,"},
        {"120", "NET%1", "LOC%2", "", "120,NET%1,LOC%2,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tv_network::presetRequest(c.source, c.network, c.location, c.dsk), kelm_string(c.request))
            << c.request;
    }
}

}  // namespace
