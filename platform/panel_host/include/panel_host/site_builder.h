// A site built in a few lines by a test or a check: SiteBuilder holds what the site says and
// writes the files the component library reads (configuration tree, device ini files) into a
// temporary folder that lives as long as the site.
#pragma once

#include "panel_host/site.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace panel_host {

class SiteBuilder {
public:
    SiteBuilder();

    // Devices: crosspoints, slots, GPIs, names; `names` fills entries first, first+1, ...
    SiteBuilder& crosspoint(int device, int dest, int source);
    SiteBuilder& info(int device, int slot, std::string text);
    SiteBuilder& gpi(int device, int index, int state);
    SiteBuilder& name(int device, int database, int index, std::string text);
    SiteBuilder& names(int device, int database, int first, const std::vector<std::string>& texts);
    // A router with `sources` source names "<prefix><n>" in database 0 and `dests` destination
    // names in database 1, each database's size written to the device's ini file.
    SiteBuilder& router(int device, int sources, int dests, const std::string& sourcePrefix = "SRC ",
                        const std::string& destPrefix = "DST ");
    // DatabaseSize_<database> in section Database of the device's ini file.
    SiteBuilder& databaseSize(int device, int database, int size);
    SiteBuilder& deviceIni(int device, const std::string& section, const std::string& key,
                           const std::string& value);

    SiteBuilder& instance(const std::string& name, int device, int offset = 0);
    SiteBuilder& slotLookup(const std::string& instance, const std::string& param, SlotEntry entry);
    SiteBuilder& navigable(const std::string& target);
    // Every other instance name resolves to one of these devices (Site::anyInstanceDevices).
    SiteBuilder& anyInstance(std::vector<int> devices);
    // A driver process for the device (panel_host/drivers.h).
    SiteBuilder& driver(int device, DriverKind kind, bool tx = true);

    // Configuration tree: attributes of the node at a dotted path ("instances.rtr"), and
    // children appended to it in order (<item id=".." value=".."/>). Nodes are created as needed.
    SiteBuilder& config(const std::string& dottedPath, const std::vector<std::pair<std::string, std::string>>& attrs);
    SiteBuilder& configChild(const std::string& dottedPath,
                             const std::vector<std::pair<std::string, std::string>>& attrs);
    // workstation_settings.<ws> child id=<id> value=<value>.
    SiteBuilder& workstationSetting(int workstation, const std::string& id, const std::string& value);
    SiteBuilder& workstation(int number);

    // A layout held in memory, by its path under the panels root
    // ("components/mcrRouter/x/layouts/default.kelm_ui"), in the layout format.
    SiteBuilder& layout(const std::string& path, const std::string& text);
    SiteBuilder& panelsRoot(const std::filesystem::path& root);
    SiteBuilder& pluginDir(const std::filesystem::path& dir);
    // Any line of site data (Site::applyDataLine).
    SiteBuilder& data(const std::string& line);

    // Writes the site's files into a new temporary folder; throws std::runtime_error naming the
    // file when one cannot be written whole.
    Site build();

    struct ConfigNode;  // a node of the configuration tree being built

private:
    Site site_;
    std::map<int, std::map<std::string, std::map<std::string, std::string>>> ini_;
    std::shared_ptr<ConfigNode> config_;
};

}  // namespace panel_host
