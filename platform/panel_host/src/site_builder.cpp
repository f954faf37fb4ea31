/*
 * Collects a site through chained calls and turns it into a Site with a folder of its own on disk.
 * The setters fill site_ with what the Site carries in memory, config_ with a tree of named nodes
 * and ini_ with settings per device. Nothing is written until build(), which copies site_, makes a
 * temporary folder and writes config_ as one XML file and ini_ as one file per device. A folder or
 * file that cannot be made ends build() with an exception.
 */
#include "panel_host/site_builder.h"

#include "kelm_temporary_site.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace panel_host {

// A folder made for a built site, removed with the last Site that holds it.
class TemporaryFolder : public kelm_temporary_site::TemporaryFolder {
public:
    TemporaryFolder() : kelm_temporary_site::TemporaryFolder("panel_host_site") {}
};

// A node of the configuration tree, written as one XML element. Children are held by pointer, so a
// node found by path() stays put when its parent's list grows.
struct SiteBuilder::ConfigNode {
    std::string id;
    bool item = false;  // a child appended with configChild, never looked up by path
    std::vector<std::pair<std::string, std::string>> attrs;
    std::vector<std::shared_ptr<ConfigNode>> children;

    // Walks down the ids between the dots and makes the nodes that are missing: "a.b" gives node b
    // under node a, and asking again gives the same node. An empty text gives this node itself.
    ConfigNode* path(const std::string& dotted) {
        ConfigNode* node = this;
        std::stringstream in(dotted);
        std::string part;
        while (std::getline(in, part, '.')) {
            ConfigNode* found = nullptr;
            // Items are passed over because their id is empty and would match an empty part of the
            // path.
            for (auto& child : node->children)
                if (!child->item && child->id == part) found = child.get();
            if (!found) {
                node->children.push_back(std::make_shared<ConfigNode>());
                found = node->children.back().get();
                found->id = part;
            }
            node = found;
        }
        return node;
    }
};

namespace {

// Single quotes can stay as they are, because writeNode puts attribute values in double quotes.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

SiteBuilder::SiteBuilder() : config_(std::make_shared<ConfigNode>()) {
    site_.panelRoots.push_back(defaultPanelsRoot());
    site_.pluginDirs.push_back(defaultPluginDir());
}

// Setting the same destination again replaces the source, whereas Site::load refuses a second line
// for it. The info, gpi and name setters replace in the same way.
SiteBuilder& SiteBuilder::crosspoint(int device, int dest, int source) {
    site_.devices.device(device).crosspoints[dest] = source;
    return *this;
}
SiteBuilder& SiteBuilder::info(int device, int slot, std::string text) {
    site_.devices.device(device).slots[slot] = std::move(text);
    return *this;
}
SiteBuilder& SiteBuilder::gpi(int device, int index, int state) {
    site_.devices.device(device).gpis[index] = state;
    return *this;
}
SiteBuilder& SiteBuilder::name(int device, int database, int index, std::string text) {
    site_.devices.device(device).names[database][index] = std::move(text);
    return *this;
}
// The texts take consecutive indexes: three texts with first 5 become names 5, 6 and 7.
SiteBuilder& SiteBuilder::names(int device, int database, int first, const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) name(device, database, first + static_cast<int>(i), texts[i]);
    return *this;
}
// Sources are named in database 0 and destinations in database 1, both counted from 1. With 2
// sources and prefix "S", database 0 holds S1 and S2, and DatabaseSize_0=2 goes to the device's
// ini file.
SiteBuilder& SiteBuilder::router(int device, int sources, int dests, const std::string& sourcePrefix,
                                 const std::string& destPrefix) {
    for (int i = 1; i <= sources; ++i) name(device, 0, i, sourcePrefix + std::to_string(i));
    for (int i = 1; i <= dests; ++i) name(device, 1, i, destPrefix + std::to_string(i));
    databaseSize(device, 0, sources);
    return databaseSize(device, 1, dests);
}
SiteBuilder& SiteBuilder::databaseSize(int device, int database, int size) {
    return deviceIni(device, "Database", "DatabaseSize_" + std::to_string(database), std::to_string(size));
}
SiteBuilder& SiteBuilder::deviceIni(int device, const std::string& section, const std::string& key,
                                    const std::string& value) {
    ini_[device][section][key] = value;
    return *this;
}
SiteBuilder& SiteBuilder::instance(const std::string& name, int device, int offset) {
    site_.instances[name] = {device, offset};
    return *this;
}
SiteBuilder& SiteBuilder::slotLookup(const std::string& instance, const std::string& param, SlotEntry entry) {
    site_.slots[{instance, param}] = std::move(entry);
    return *this;
}
// Drivers are appended, so a second call for a device adds another driver and leaves the first.
SiteBuilder& SiteBuilder::driver(int device, DriverKind kind, bool tx) {
    DriverSpec spec;
    spec.device = device;
    spec.kind = kind;
    spec.tx = tx;
    site_.drivers.push_back(spec);
    return *this;
}

SiteBuilder& SiteBuilder::navigable(const std::string& target) {
    site_.navigable.insert(target);
    return *this;
}
SiteBuilder& SiteBuilder::anyInstance(std::vector<int> devices) {
    site_.anyInstanceDevices = std::move(devices);
    return *this;
}
// The path is made even when attrs is empty, so a bare element can be built. Attributes set by
// earlier calls stay unless they are named again.
SiteBuilder& SiteBuilder::config(const std::string& dottedPath,
                                 const std::vector<std::pair<std::string, std::string>>& attrs) {
    ConfigNode* node = config_->path(dottedPath);
    for (const auto& attr : attrs) {
        // An element holds an attribute once: setting it again replaces the value (a second copy
        // would make the whole tree file unreadable).
        auto same = std::find_if(node->attrs.begin(), node->attrs.end(),
                                 [&attr](const auto& held) { return held.first == attr.first; });
        if (same != node->attrs.end()) {
            same->second = attr.second;
        } else {
            node->attrs.push_back(attr);
        }
    }
    return *this;
}
// Appends a new item on each call, even for equal attributes. They are not merged as in config(),
// so attrs must name each attribute once.
SiteBuilder& SiteBuilder::configChild(const std::string& dottedPath,
                                      const std::vector<std::pair<std::string, std::string>>& attrs) {
    ConfigNode* node = config_->path(dottedPath);
    auto child = std::make_shared<ConfigNode>();
    child->item = true;
    child->attrs = attrs;
    node->children.push_back(child);
    return *this;
}
SiteBuilder& SiteBuilder::workstationSetting(int workstation, const std::string& id, const std::string& value) {
    return configChild("workstation_settings." + std::to_string(workstation), {{"id", id}, {"value", value}});
}
SiteBuilder& SiteBuilder::workstation(int number) {
    site_.environment["ZD_WORKSTATION"] = std::to_string(number);
    return *this;
}
SiteBuilder& SiteBuilder::layout(const std::string& path, const std::string& text) {
    site_.layouts[path] = text;
    return *this;
}
// Drops the default root and any set before, while pluginDir() puts its folder in front and keeps
// the others.
SiteBuilder& SiteBuilder::panelsRoot(const fs::path& root) {
    site_.panelRoots.assign(1, root);
    return *this;
}
SiteBuilder& SiteBuilder::pluginDir(const fs::path& dir) {
    site_.pluginDirs.insert(site_.pluginDirs.begin(), dir);
    return *this;
}
// Takes a line as site.txt holds it. A line that is refused throws at once, with the parser's
// message.
SiteBuilder& SiteBuilder::data(const std::string& line) {
    std::string error;
    if (!site_.applyDataLine(line, &error)) throw std::invalid_argument(error);
    return *this;
}

namespace {

// Declared ahead because build() calls it before its definition; the unnamed namespaces of one
// source file are the same namespace.
void writeNode(std::ostream& out, const std::shared_ptr<SiteBuilder::ConfigNode>& node, int depth);

// A file of the site, written whole or refused: a site with a file cut short (a full disk, a file
// size limit) would quietly test a site other than the one built.
void writeSiteFile(const fs::path& file, const std::string& text) {
    const auto fail = [&file](int error) {
        throw std::runtime_error(file.string() + ": could not be written (" +
                                 (error != 0 ? std::generic_category().message(error) : "a write failed") + ")");
    };
    // Cleared before each step, so that the message cannot quote an error left by an earlier call.
    // If it is still 0 after a failure, the message says only that a write failed.
    errno = 0;
    std::ofstream out(file);
    if (!out) fail(errno);
    errno = 0;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) fail(errno);
    errno = 0;
    // Closed by hand because the stream's destructor would drop an error that shows only on
    // closing.
    out.close();
    if (!out) fail(errno);
}

}  // namespace

Site SiteBuilder::build() {
    Site site = site_;
    auto folder = std::make_shared<TemporaryFolder>();
    // The Site shares the folder's ownership, so the files last as long as any copy of it. If a
    // later step throws, the last owner goes and the folder with it.
    site.ownedFolder = folder;
    site.folder = folder->path();
    const std::string system = "kelm";
    site.environment["ZD_ROOT"] = folder->string();
    site.environment["ZD_SYSTEM"] = system;

    // Checked before any path is built: with an empty path, configDir would be relative and the
    // files would land in the current directory.
    if (folder->path().empty()) throw std::runtime_error("no temporary folder could be made for the site");
    fs::path configDir = folder->path() / system / "config";
    // Both folders must exist before the files are written, as opening a stream makes no folders.
    for (const fs::path& made : {configDir / "tree", configDir / "system"}) {
        std::error_code ec;
        fs::create_directories(made, ec);
        if (ec) throw std::runtime_error(made.string() + ": could not be made (" + ec.message() + ")");
    }
    std::ostringstream tree;
    tree << "<?xml version=\"1.0\"?>\n<tree>\n";
    // The root node has no element of its own: <tree> stands for it, and its children start at
    // depth 1.
    for (const auto& child : config_->children) writeNode(tree, child, 1);
    tree << "</tree>\n";
    writeSiteFile(configDir / "tree" / "site.xml", tree.str());
    for (const auto& [device, sections] : ini_) {
        char name[32];
        // The number is padded to at least three digits: device 7 gives dev_007.ini and device
        // 1234 gives dev_1234.ini. The longest int still fits the buffer.
        std::snprintf(name, sizeof name, "dev_%03d.ini", device);
        std::ostringstream ini;
        for (const auto& [section, keys] : sections) {
            ini << "[" << section << "]\n";
            for (const auto& [key, value] : keys) ini << key << "=" << value << "\n";
        }
        writeSiteFile(configDir / "system" / name, ini.str());
    }
    return site;
}

namespace {

// Writes the node and, by recursion, everything below it, indented two blanks per level.
void writeNode(std::ostream& out, const std::shared_ptr<SiteBuilder::ConfigNode>& node, int depth) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out << indent << (node->item ? "<item" : "<node");
    // An item has no id of its own; one given to configChild() is written among its attributes.
    if (!node->item) out << " id=\"" << xmlEscape(node->id) << "\"";
    for (const auto& [key, value] : node->attrs) out << " " << key << "=\"" << xmlEscape(value) << "\"";
    if (node->children.empty()) {
        out << "/>\n";
        return;
    }
    out << ">\n";
    for (const auto& child : node->children) writeNode(out, child, depth + 1);
    out << indent << (node->item ? "</item>\n" : "</node>\n");
}

}  // namespace

}  // namespace panel_host
