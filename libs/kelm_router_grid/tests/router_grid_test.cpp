/*
 * Checks the key id filter and the instance lookups with tables of inputs and expected results.
 * The lookups take no configuration argument, so their test first builds a host from a site that
 * defines the instances, then asks for them by name.
 */
#include "kelm_router_grid.h"

#include "panel_host/host.h"

#include <gtest/gtest.h>

namespace {

using panel_host::Host;
using panel_host::SiteBuilder;

TEST(KeyIds, KeepsPlainWholeNumbersInNumericOrder) {
    // "07" and "7a" fall out because they do not read back as the same text, and the empty entry
    // between two commas is skipped. The second row proves that the order goes by value: as text,
    // "10" would come before "2".
    const struct {
        const char* ids;
        const char* keys;
    } cases[] = {
        {"1,2,10,title", "1,2,10"},
        {"10,2,1,11,3", "1,2,3,10,11"},
        {"07,7a,,7", "7"},
        {"", ""},
        {"title,Dest_Grid", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyIdsOf(kelm_stringlist(c.ids, ',')).toString(','), kelm_string(c.keys)) << c.ids;
    }
}

TEST(InstanceLookups, ReadDevicesOfPlainAndCompositeInstances) {
    // The device numbers differ so that a result shows which route was taken: 14 is the
    // composite's own "ref", 12 comes from "rtr" through the "video" member. "Yes" is capitalised
    // to cover the lower-casing.
    Host host(SiteBuilder()
                  .config("instances.rtr", {{"ref", "device=12,offset=100"}, {"type", "router"}})
                  .config("instances.mcr", {{"composite", "Yes"}, {"ref", "device=14"}})
                  .config("instances.mcr.video", {{"instance", "rtr"}})
                  .config("instances.mcr.empty", {{"instance", ""}})
                  .config("instances.plain", {{"composite", "no"}, {"ref", "device=15"}})
                  .build());

    const struct {
        const char* instance;
        const char* member;
        const char* attribute;
        const char* result;
    } cases[] = {
        // Without a "composite" attribute only a member can answer.
        {"rtr", "", "device", ""},
        {"rtr", "video", "device", ""},
        {"mcr", "video", "device", "12"},
        {"mcr", "_COMPOSITE", "device", "14"},
        {"mcr", "", "device", "14"},
        {"mcr", "audio", "device", ""},
        {"mcr", "empty", "device", ""},
        {"plain", "video", "device", "15"},
        {"missing", "", "device", ""},
        {"", "", "device", ""},
        {"rtr", "", "", ""},
    };
    // EXPECT_EQ goes on after a failure, so one run reports each wrong row, and the streamed text
    // names it.
    for (const auto& c : cases) {
        EXPECT_EQ(tovhelper::compositeInstances(c.instance, c.member, c.attribute), kelm_string(c.result))
            << c.instance << "/" << c.member << "/" << c.attribute;
    }
    // Direct calls skip the composite decision, so "rtr" answers here although the table expects
    // nothing from it without a member.
    EXPECT_EQ(tovhelper::instanceDevice("rtr", "device"), kelm_string("12"));
    EXPECT_EQ(tovhelper::instanceDevice("rtr", "offset"), kelm_string("100"));
    EXPECT_EQ(tovhelper::instanceDevice("rtr", "type"), kelm_string("router"));
    EXPECT_EQ(tovhelper::instanceDevice("missing", "type"), kelm_string());
}

}  // namespace
