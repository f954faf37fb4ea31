// Where a component runs: the environment, the per-device ini files and the configuration
// tree. Every call reads its source again, so a changed setting takes effect at once.
#include "kelm_script_helper.h"

#include "kelm_config.h"
#include "kelm_win32.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

int kelm_script_helper::getWorkstation() {
    const char* workstation = std::getenv("ZD_WORKSTATION");
    return workstation ? kelm_string(workstation).toInt() : 0;
}

int kelm_script_helper::getDatabaseSize(int device, int database) {
    const char* root = std::getenv("ZD_ROOT");
    const char* system = std::getenv("ZD_SYSTEM");
    if (!root || !system) return 0;
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "dev_%03d.ini", device);
    const kelm_string file = kelm_string(root) + "\\" + system + "\\config\\system\\" + fileName;
    const kelm_string key = "DatabaseSize_" + kelm_string(database);
    char value[256];
    const unsigned long length = kelm_win32::readProfileString("Database", key.c_str(), "0", value, sizeof value, file.c_str());
    const int size = length > 0 ? kelm_string(value).toInt() : 0;
    if (size >= 0 && size <= maxDatabaseSize) return size;
    const int bounded = size < 0 ? 0 : maxDatabaseSize;
    debug("kelm_script_helper::getDatabaseSize: %1 of %2 is '%3', read as %4\n", key, fileName, kelm_string(value),
          kelm_string(bounded));
    return bounded;
}

namespace {

// The "value" of the first child of node whose "id" is name.
kelm_string childSetting(const kelm_string& node, const kelm_string& name) {
    for (kelm_config config(node); config.isChildValid(); config.nextChild()) {
        if (config.childAttr("id") == name) return config.childAttr("value");
    }
    return kelm_string();
}

// The same result as format.arg(a1).arg(a2)...arg(a9), in one pass: the lowest placeholder of
// the format takes a1, the next lowest a2, and so on. Unlike chained arg calls, a value that
// itself holds "%2" (a device text, say) is written as it is.
std::string fillPlaceholders(const kelm_string& format, std::initializer_list<const kelm_string*> args) {
    const std::string& text = format.str();
    bool present[10] = {};
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') present[text[i + 1] - '0'] = true;
    }
    const kelm_string* valueOf[10] = {};
    auto next = args.begin();
    for (int digit = 1; digit <= 9 && next != args.end(); ++digit) {
        if (present[digit]) valueOf[digit] = *next++;
    }
    std::string filled;
    filled.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            filled += valueOf[text[i + 1] - '0']->str();
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

}  // namespace

kelm_string kelm_script_helper::getWorkstationSetting(const kelm_string& name) {
    return childSetting("workstation_settings." + kelm_string(getWorkstation()), name);
}

kelm_string kelm_script_helper::getObjectSetting(const kelm_string& object, const kelm_string& name) {
    return childSetting("object_settings." + object, name);
}

kelm_string kelm_script_helper::getOpsAreaSetting(const kelm_string& key) {
    kelm_string value;
    readOpsAreaSetting(key, value);
    return value;
}

bool kelm_script_helper::readOpsAreaSetting(const kelm_string& key, kelm_string& value) {
    const kelm_string area = getWorkstationSetting("ops_area");
    if (area.isEmpty()) return false;
    const kelm_config node("ops_areas." + area + "." + key);
    if (!node.isValid()) return false;
    value = node.attr("value");
    return true;
}

void kelm_script_helper::debug(const kelm_string& format, const kelm_string& a1, const kelm_string& a2,
                               const kelm_string& a3, const kelm_string& a4, const kelm_string& a5,
                               const kelm_string& a6, const kelm_string& a7, const kelm_string& a8,
                               const kelm_string& a9) noexcept {
    try {
        kelm_win32::debugOutput(fillPlaceholders(format, {&a1, &a2, &a3, &a4, &a5, &a6, &a7, &a8, &a9}).c_str());
    } catch (...) {
        // Tracing must never be the thing that stops a component.
    }
}

void kelm_script_helper::debug(const kelm_string& text) noexcept {
    try {
        kelm_win32::debugOutput(text.c_str());
    } catch (...) {
    }
}
