/*
 * Reads the vision_chain_desk part of the configuration and puts colours on panel controls. The
 * node helpers build paths below the root, and configText and configList put the root in front.
 * configNumber and readColours both go through configText, so they share its handling of missing
 * keys.
 */
#include "kelm_script_helper.h"
#include "kelm_tv_network.h"

#include "kelm_config.h"

namespace tv_network {

namespace {

const char* const root = "vision_chain_desk";

}  // namespace

kelm_string configText(const kelm_string& node, const kelm_string& key) {
    return kelm_config(kelm_string(root) + "." + node + "." + key).attr("value");
}

int configNumber(const kelm_string& node, const kelm_string& key) { return configText(node, key).toInt(); }

kelm_stringlist configList(const kelm_string& node) {
    kelm_stringlist entries;
    kelm_config list(kelm_string(root) + "." + node);
    for (; list.isChildValid(); list.nextChild()) {
        // Joined rather than filled into a pattern, so a '%1' inside an id or value stays as it
        // is.
        entries << list.childAttr("id") + "=" + list.childAttr("value");
    }
    return entries;
}

kelm_string locationNode(const kelm_string& location) { return kelm_string("Locations.") + location; }

kelm_string distributionNode(int d) { return kelm_string("Distributions.%1").arg(d); }

// Engine 3 gives "GFX_Engines.3".
kelm_string engineNode(int e) { return kelm_string("GFX_Engines.%1").arg(e); }

ColourPair readColours(const kelm_string& node) {
    return ColourPair{configText(node, "BGColour"), configText(node, "FGColour")};
}

void putColours(kelm_script_helper& component, const ColourPair& colours, const kelm_string& panel,
                const kelm_string& control) {
    component.textPut("colour.background", colours.background, panel, control);
    component.textPut("colour.text", colours.text, panel, control);
}

}  // namespace tv_network
