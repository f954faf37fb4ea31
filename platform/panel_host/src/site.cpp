#include "panel_host/site.h"

#include "panel_host/layout.h"
#include "panel_host/text_lines.h"
#include "panel_host/whole_number.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace panel_host {

fs::path defaultPanelsRoot() { return KELM_PANEL_HOST_PANELS_ROOT; }
fs::path defaultPluginDir() { return KELM_PANEL_HOST_PLUGIN_DIR; }

namespace {

// The words of a data line, and the rest of the line after the first `count` words.
bool splitHead(const std::string& line, size_t count, std::vector<std::string>* words, std::string* rest) {
    size_t pos = 0;
    words->clear();
    for (size_t i = 0; i < count; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return false;
        size_t end = line.find_first_of(" \t", pos);
        if (end == std::string::npos) end = line.size();
        words->push_back(line.substr(pos, end - pos));
        pos = end;
    }
    if (rest) {
        size_t start = pos < line.size() ? pos + 1 : line.size();  // exactly one blank separates the text
        *rest = line.substr(start);
    }
    return true;
}

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A file's lines, read only when it is a regular file (a pipe would never end). False, with a
// message and no lines, when the file is there but cannot be read or a read fails part-way; no
// lines and *found false when it is not there at all. A link that leads nowhere or round in a
// loop is there: it cannot be resolved.
bool readLines(const fs::path& file, std::vector<std::string>* lines, std::string* error, bool* found) {
    std::error_code ec;
    *found = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    if (!*found) return true;
    static_cast<void>(fs::status(file, ec));  // whether it resolves: what it is, the open decides
    if (ec) {
        *error = file.string() + ": cannot be resolved (" + ec.message() + ")";
        return false;
    }
    std::string content, reason;
    if (!readTextFile(file, &content, &reason)) {
        *error = file.string() + ": could not be read (" + reason + ")";
        return false;
    }
    std::istringstream in(content);
    TextLines text(in);
    for (std::string line; text.next(&line);) lines->push_back(line);
    return true;
}

// site.ini: the keys of [site] and the variables of [environment], each once.
struct SiteIni {
    std::map<std::string, std::string> site;
    std::map<std::string, std::string> environment;
    std::map<std::string, int> lineOf;  // "<section>.<key>" -> its line
};

SiteIni readSiteIni(const fs::path& file, const std::function<void(const std::string&)>& report, bool* found) {
    SiteIni ini;
    std::vector<std::string> lines;
    std::string error;
    if (!readLines(file, &lines, &error, found)) report(error);
    static const std::set<std::string> siteKeys{"panels", "plugins", "system", "workstation"};
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        auto refuse = [&](const std::string& message) {
            report(file.string() + ":" + std::to_string(number) + ": " + message + ": " + lineEcho(lines[i]));
        };
        if (const std::string fault = nulByteFault(lines[i]); !fault.empty()) {
            refuse(fault);
            continue;
        }
        const std::string line = trim(lines[i]);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            if (section != "site" && section != "environment") refuse("sections: [site], [environment]");
            continue;
        }
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? std::string() : trim(line.substr(0, eq));
        if (key.empty()) {
            refuse("not a section nor a key=value line");
            continue;
        }
        std::string value = trim(line.substr(eq + 1));
        const size_t comment = value.find(" ;");
        if (comment != std::string::npos) value = trim(value.substr(0, comment));
        if (section == "site" && !siteKeys.count(key)) {
            refuse("the keys of [site]: panels, plugins, system, workstation");
            continue;
        }
        if (section != "site" && section != "environment") {
            if (section.empty()) refuse("a key before any section");
            continue;
        }
        auto [at, added] = ini.lineOf.emplace(section + "." + key, number);
        if (!added) {
            refuse("'" + key + "' is set already on line " + std::to_string(at->second));
            continue;
        }
        (section == "site" ? ini.site : ini.environment)[key] = value;
    }
    return ini;
}

// A list of folders as the platform writes one (PATH): ':' between folders, ';' on Windows,
// where a folder may begin with a drive letter.
#ifdef _WIN32
constexpr char folderListSeparator = ';';
#else
constexpr char folderListSeparator = ':';
#endif

std::vector<std::string> splitFolderList(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, folderListSeparator)) {
        item = trim(item);
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

// A folder named in site.ini, relative ones taken from the site; *problem says why it cannot be
// used ("" when it can): it is not there, is no folder, or cannot be resolved (a name part too
// long, a link loop on the way, a folder on the way that may not be entered).
fs::path siteFolder(const std::string& named, const fs::path& site, std::string* problem) {
    std::error_code ec;
    fs::path folder(named);
    if (folder.is_relative()) {
        const fs::path joined = site / folder;
        folder = fs::weakly_canonical(joined, ec);
        if (ec) folder = joined;
    }
    fs::file_status status;
    if (!ec) status = fs::status(folder, ec);
    if (ec && status.type() != fs::file_type::not_found)
        *problem = folder.string() + " cannot be resolved (" + ec.message() + ")";
    else if (!fs::is_directory(status))
        *problem = "no folder " + folder.string();
    else
        problem->clear();
    return folder;
}

// One line of site data being read: the line without its CR, its words, and the message that
// refuses it (which quotes the line as written).
struct DataLine {
    DataLine(const std::string& raw, std::string* error) : raw(raw), text(raw), error(error) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
    }
    bool fail(const std::string& message) const {
        if (error) *error = message + ": " + lineEcho(raw);
        return false;
    }
    // A line holding a NUL byte would be read up to it only: refused (*error says why).
    bool refusedForNul() const {
        const std::string fault = nulByteFault(raw);
        return !fault.empty() && !fail(fault);
    }
    bool head(size_t count, bool withRest = false) { return splitHead(text, count, &words, withRest ? &rest : nullptr); }

    const std::string& raw;
    std::string text;
    std::string* error;
    std::vector<std::string> words;
    std::string rest;
};

}  // namespace

bool DeviceFact::isFact(const std::string& verb) {
    return verb == "crosspoint" || verb == "info" || verb == "gpi" || verb == "name";
}

bool DeviceFact::read(const std::string& rawLine, DeviceFact* fact, std::string* error) {
    DataLine line(rawLine, error);
    // Each number is checked on its own, so the message can name the word that is wrong.
    auto numbers = [&line](std::initializer_list<int*> outs) {
        size_t word = 1;
        for (int* out : outs) {
            const std::string& text = line.words[word++];
            if (!parseInt(text, out)) return line.fail(notAWholeNumber(text));
        }
        return true;
    };
    if (line.refusedForNul()) return false;
    if (!line.head(1)) return line.fail("empty line");
    const std::string verb = line.words[0];
    DeviceFact read;
    if (verb == "crosspoint") {
        read.kind = Kind::Crosspoint;
        if (!line.head(4, true) || !trim(line.rest).empty()) return line.fail("crosspoint <device> <dest> <source>");
        if (!numbers({&read.device, &read.index, &read.value})) return false;
    } else if (verb == "info") {
        read.kind = Kind::Info;
        if (!line.head(3, true)) return line.fail("info <device> <slot> <text>");
        if (!numbers({&read.device, &read.index})) return false;
        read.text = line.rest;
    } else if (verb == "gpi") {
        read.kind = Kind::Gpi;
        if (!line.head(4, true) || !trim(line.rest).empty()) return line.fail("gpi <device> <index> <state>");
        if (!numbers({&read.device, &read.index, &read.value})) return false;
    } else if (verb == "name") {
        read.kind = Kind::Name;
        if (!line.head(4, true)) return line.fail("name <device> <database> <index> <text>");
        if (!numbers({&read.device, &read.index, &read.value})) return false;
        read.text = line.rest;
    } else {
        return line.fail("not a device fact");
    }
    *fact = std::move(read);
    return true;
}

bool Site::applyDataLine(const std::string& rawLine, std::string* error) {
    DataLine line(rawLine, error);
    auto notNumber = [&line](const std::string& word) { return line.fail(notAWholeNumber(word)); };
    if (line.refusedForNul()) return false;
    if (!line.head(1)) return line.fail("empty line");
    const std::string verb = line.words[0];
    if (DeviceFact::isFact(verb)) {
        DeviceFact fact;
        if (!DeviceFact::read(rawLine, &fact, error)) return false;
        DeviceState& device = devices.device(fact.device);
        switch (fact.kind) {
        case DeviceFact::Kind::Crosspoint: device.crosspoints[fact.index] = fact.value; break;
        case DeviceFact::Kind::Info: device.slots[fact.index] = fact.text; break;
        case DeviceFact::Kind::Gpi: device.gpis[fact.index] = fact.value; break;
        case DeviceFact::Kind::Name: device.names[fact.index][fact.value] = fact.text; break;
        }
        return true;
    }
    if (verb == "instance") {
        std::vector<std::string> all = splitWords(line.text);
        InstanceEntry entry;
        if (all.size() < 3 || all.size() > 4) return line.fail("instance <name> <device> [<offset>]");
        if (!parseInt(all[2], &entry.device)) return notNumber(all[2]);
        if (all.size() > 3 && !parseInt(all[3], &entry.offset)) return notNumber(all[3]);
        instances[all[1]] = entry;
        return true;
    }
    if (verb == "slot") {
        if (!line.head(7, true)) return line.fail("slot <instance> <param> <device> <slot> <offset> <type> <text>");
        const std::vector<std::string>& words = line.words;
        SlotEntry entry;
        for (auto [word, out] : {std::pair{3, &entry.device}, {4, &entry.slot}, {5, &entry.offset}, {6, &entry.type}})
            if (!parseInt(words[word], out)) return notNumber(words[word]);
        entry.text = line.rest;
        slots[{words[1], words[2]}] = entry;
        return true;
    }
    if (verb == "driver") return applyDriverLine(drivers, rawLine, error);
    if (verb == "navigable") {
        if (!line.head(1, true) || line.rest.empty()) return line.fail("navigable <target>");
        navigable.insert(line.rest);
        return true;
    }
    return line.fail("unknown site data");
}

Site Site::load(const fs::path& folderIn, std::vector<std::string>* errors) {
    Site site;
    std::error_code ec;
    const fs::path given = fs::absolute(folderIn, ec);
    fs::path folder = fs::weakly_canonical(given, ec);
    if (ec) folder = given;  // it cannot be resolved: named as given
    site.folder = folder;
    auto report = [&](const std::string& message) {
        if (errors) errors->push_back(message);
    };
    // Nothing below a folder that is not there can be read.
    const fs::file_status folderStatus = fs::status(folder, ec);
    if (!fs::is_directory(folderStatus)) {
        const bool unresolved = ec && folderStatus.type() != fs::file_type::not_found;
        report("no site folder " + folder.string() + (unresolved ? " (cannot be resolved: " + ec.message() + ")" : ""));
        site.panelRoots.push_back(defaultPanelsRoot());
        site.pluginDirs.push_back(defaultPluginDir());
        return site;
    }

    const fs::path iniFile = folder / "site.ini";
    bool iniFound = false;
    SiteIni ini = readSiteIni(iniFile, report, &iniFound);
    auto settingError = [&](const std::string& key, const std::string& message) {
        report(iniFile.string() + ":" + std::to_string(ini.lineOf["site." + key]) + ": " + message);
    };
    // Folders named there must be there: a misspelt one would quietly find nothing.
    auto folders = [&](const std::string& key) {
        std::vector<fs::path> found;
        for (const std::string& named : splitFolderList(ini.site[key])) {
            std::string problem;
            found.push_back(siteFolder(named, folder, &problem));
            if (!problem.empty()) settingError(key, key + ": " + problem);
        }
        if (found.empty()) settingError(key, key + ": no folder given");
        return found;
    };
    std::string system = "kelm";
    if (ini.site.count("system")) {
        system = ini.site["system"];
        if (system.empty() || system.find_first_of("/\\") != std::string::npos || system == "." || system == "..")
            settingError("system", "system: '" + system + "' is no folder name");
        else if (!fs::is_directory(folder / system, ec))
            settingError("system", "system: no folder " + (folder / system).string());
    }
    if (fs::is_directory(folder / "panels", ec)) site.panelRoots.push_back(folder / "panels");
    if (ini.site.count("panels")) {
        for (const fs::path& p : folders("panels")) site.panelRoots.push_back(p);
    } else {
        site.panelRoots.push_back(defaultPanelsRoot());
    }
    if (ini.site.count("plugins")) site.pluginDirs = folders("plugins");
    site.pluginDirs.push_back(defaultPluginDir());

    site.environment["ZD_ROOT"] = folder.string();
    site.environment["ZD_SYSTEM"] = system;
    if (ini.site.count("workstation")) {
        int workstation = 0;
        if (!parseInt(ini.site["workstation"], &workstation) || workstation < 0)
            settingError("workstation", "workstation: '" + ini.site["workstation"] + "' is not a whole number from 0 to " +
                                            std::to_string(INT_MAX));
        site.environment["ZD_WORKSTATION"] = ini.site["workstation"];
    }
    for (const auto& [key, value] : ini.environment) site.environment[key] = value;

    const fs::path dataFile = folder / "site.txt";
    std::vector<std::string> lines;
    std::string error;
    bool dataFound = false;
    if (!readLines(dataFile, &lines, &error, &dataFound)) report(error);
    // A folder that says nothing of a site (an empty one, another than meant) would test nothing.
    if (!iniFound && !dataFound) report(folder.string() + ": neither site.ini nor site.txt: this is no site folder");
    // What each line sets, and where: a second line setting the same thing, whether it repeats
    // the first or says otherwise, is refused.
    std::map<std::string, int> setOn;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        std::string body = trim(lines[i]);
        if (body.empty() || body[0] == '#') continue;
        const std::string where = dataFile.string() + ":" + std::to_string(number) + ": ";
        if (const std::string fault = nulByteFault(body); !fault.empty()) {
            report(where + fault + ": " + lineEcho(body));
            continue;
        }
        const std::string key = site.dataKey(body);
        if (!key.empty()) {
            auto [at, added] = setOn.emplace(key, number);
            if (!added) {
                report(where + "set already on line " + std::to_string(at->second) + ": " + lineEcho(body));
                continue;
            }
        }
        if (!site.applyDataLine(body, &error)) report(where + error);
    }
    return site;
}

std::string Site::dataKey(const std::string& line) const {
    DeviceFact fact;
    if (DeviceFact::read(line, &fact)) {
        static const char* const kinds[] = {"crosspoint", "info", "gpi", "name"};
        std::string key = std::string(kinds[static_cast<int>(fact.kind)]) + " " + std::to_string(fact.device) + " " +
                          std::to_string(fact.index);
        return fact.kind == DeviceFact::Kind::Name ? key + " " + std::to_string(fact.value) : key;
    }
    const std::vector<std::string> words = splitWords(line);
    if (words.size() < 2) return {};
    if (words[0] == "instance") return "instance " + words[1];
    if (words[0] == "slot" && words.size() > 2) return "slot " + words[1] + " " + words[2];
    if (words[0] == "navigable") return trim(line);
    if (words[0] == "driver") {
        // A slot answer belongs to the driver declared last for the device.
        int device = 0;
        if (!parseInt(words[1], &device)) return {};
        const auto declared = std::count_if(drivers.begin(), drivers.end(),
                                            [device](const DriverSpec& spec) { return spec.device == device; });
        if (words.size() > 3 && words[2] == "slot") return "driver " + words[1] + " #" + std::to_string(declared) +
                                                           " slot " + words[3];
        std::string normal;
        for (const std::string& word : words) normal += word + " ";
        return normal;
    }
    return {};
}

}  // namespace panel_host
