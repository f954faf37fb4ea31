/*
 * Reads a small made-up configuration back through the tv_network functions. SiteBuilder collects
 * the nodes and the Host provides them. Most paths come from helpers such as engineNode, so the
 * test also checks that these match the paths under which the nodes are stored.
 */
#include "kelm_tv_network.h"

#include "panel_host/host.h"

#include <gtest/gtest.h>

namespace {

using panel_host::Host;
using panel_host::SiteBuilder;

TEST(VisionChainConfig, ReadsKeysNumbersColoursAndListsWithMissingOnesEmpty) {
    SiteBuilder site;
    site.config("vision_chain_desk.GFX_Engines.3.Name", {{"value", "CG 3"}})
        .config("vision_chain_desk.GFX_Engines.3.Source", {{"value", "140"}})
        .config("vision_chain_desk.Distributions.2.BGColour", {{"value", "#102030"}})
        .config("vision_chain_desk.Distributions.2.FGColour", {{"value", "white"}})
        .config("vision_chain_desk.Locations.1.ControlledSources", {{"value", "5,6"}})
        .configChild("vision_chain_desk.Default_DSK", {{"id", "5"}, {"value", "DSK A"}})
        .configChild("vision_chain_desk.Default_DSK", {{"id", "2"}, {"value", ""}});
    Host host(site.build());

    EXPECT_EQ(tv_network::configText(tv_network::engineNode(3), "Name"), kelm_string("CG 3"));
    EXPECT_EQ(tv_network::configNumber(tv_network::engineNode(3), "Source"), 140);
    // Engine 3 is stored without a Destination, while engine 4 is not stored at all; both count as
    // missing.
    EXPECT_EQ(tv_network::configNumber(tv_network::engineNode(3), "Destination"), 0);
    EXPECT_EQ(tv_network::configText(tv_network::engineNode(4), "Name"), kelm_string());
    EXPECT_EQ(tv_network::configText(tv_network::locationNode("1"), "ControlledSources"), kelm_string("5,6"));

    const tv_network::ColourPair colours = tv_network::readColours(tv_network::distributionNode(2));
    EXPECT_EQ(colours.background, kelm_string("#102030"));
    EXPECT_EQ(colours.text, kelm_string("white"));
    // Nothing is stored for Snatchback, so both colours come back empty and no default steps in.
    const tv_network::ColourPair missing = tv_network::readColours(tv_network::snatchbackNode);
    EXPECT_EQ(missing.background, kelm_string());
    EXPECT_EQ(missing.text, kelm_string());

    // The entries keep the order of storing, 5 before 2, and a child with an empty value still
    // yields its entry "2=".
    EXPECT_EQ(tv_network::configList("Default_DSK").toString('|'), kelm_string("5=DSK A|2="));
    EXPECT_EQ(tv_network::configList("Presets").count(), 0);
}

}  // namespace
