// A site: everything the simulated control system knows before a component starts -- the
// configuration tree, device ini files, environment, instances, name databases, initial device
// state, navigation targets and layouts. A site lives in one folder (Site::load) or is built in
// a few lines by a test (SiteBuilder, site_builder.h).
#pragma once

#include "panel_host/devices.h"
#include "panel_host/drivers.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace panel_host {

struct InstanceEntry {
    int device = 0;
    int offset = 0;
};

// The answer to SS '<instance>' '<param>': "<device> <slot> <offset> <type> '<text>'".
struct SlotEntry {
    int device = 0;
    int slot = 0;
    int offset = 0;
    int type = 1;  // 2 GPI, 3 router, anything else infodriver
    std::string text;
};

// A device fact of site data -- a crosspoint, info, gpi or name line -- read but not yet
// applied: seeded into a site before the first component, or played as a driver's change.
struct DeviceFact {
    enum class Kind { Crosspoint, Info, Gpi, Name };
    Kind kind = Kind::Crosspoint;
    int device = 0;
    int index = 0;     // destination, slot, GPI index, or name database
    int value = 0;     // source, GPI state, or name entry
    std::string text;  // slot text or name

    static bool isFact(const std::string& verb);
    // False, with a message, when the line is not a well-formed fact (numbers must fit an int).
    static bool read(const std::string& line, DeviceFact* fact, std::string* error = nullptr);
};

class TemporaryFolder;

struct Site {
    // The site folder; ZD_ROOT points here. Empty when nothing was written.
    std::filesystem::path folder;
    // Where layouts are looked up, first to last: the site's own "panels" folder, then the
    // panels root (by default the repository's panels/ folder).
    std::vector<std::filesystem::path> panelRoots;
    // Where plug-in shared objects are looked up (see PluginLocator).
    std::vector<std::filesystem::path> pluginDirs;
    // Set while a Host runs on the site, restored after: ZD_ROOT, ZD_SYSTEM, ZD_WORKSTATION.
    std::map<std::string, std::string> environment;

    std::map<std::string, InstanceEntry> instances;
    std::map<std::pair<std::string, std::string>, SlotEntry> slots;
    DeviceStore devices;
    // SD and SS of a name that `instances` and `slots` do not hold resolve to one of these
    // devices, picked by the name (SS: slot 1 to 16 of it), so that every instance a component
    // names resolves; empty (the default): such a lookup answers null.
    std::vector<int> anyInstanceDevices;
    std::set<std::string> navigable;               // NIA answers 1 for these
    std::vector<DriverSpec> drivers;               // driver processes, started with the host
    std::map<std::string, std::string> layouts;    // in-memory layouts, by path under a panels root

    // Reads a site folder: site.ini, site.txt, and the real-format files under it.
    // Problems are reported in errors (never thrown), each "<file>:<line>: ..." where it has a
    // line: a line not understood, a key or a fact set twice, a folder named that is not there,
    // a bad value, a file that is not a regular file or a link that cannot be resolved, a folder
    // that is not there or holds neither site.ini nor site.txt. What could be read is kept.
    static Site load(const std::filesystem::path& folder, std::vector<std::string>* errors = nullptr);

    // Applies one line of site data (the format of site.txt, also used by scenarios):
    //   instance <name> <device> [<offset>]
    //   slot <instance> <param> <device> <slot> <offset> <type> <text>
    //   name <device> <database> <index> <text>
    //   crosspoint <device> <dest> <source>
    //   info <device> <slot> <text>
    //   gpi <device> <index> <state>
    //   navigable <target>
    //   driver <device> <kind> [tx|rx]  and  driver <device> slot <index> <text>  (drivers.h)
    // Returns false, with a message, when the line is not understood or a number does not fit
    // an int (it is never wrapped into another device).
    bool applyDataLine(const std::string& line, std::string* error = nullptr);
    // What a line of site data sets ("crosspoint 5 12", "instance rtr"), the same for two lines
    // that set the same thing whatever they set it to; "" for a line that sets nothing
    // (Site::load refuses a site.txt line that sets what an earlier line set).
    std::string dataKey(const std::string& line) const;

    std::shared_ptr<TemporaryFolder> ownedFolder;  // keeps a built site's files alive
};

// The repository's panels folder and the build tree's plug-in folder, as configured at build time.
std::filesystem::path defaultPanelsRoot();
std::filesystem::path defaultPluginDir();

}  // namespace panel_host
