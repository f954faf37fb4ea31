#include "zdConfig.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "kelm_string.h"
#include "kelm_win32.h"

namespace {

const char* const fallbackIni = "c:\\kelm_config.ini";

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool rootAndSystemSet() { return isSet("ZD_ROOT") && isSet("ZD_SYSTEM"); }

std::string configPath(unsigned long size) {
    std::string buffer(size, '\0');
    const unsigned long length =
        kelm_win32::readProfileString("Config", "ConfigPath", "", &buffer[0], size, fallbackIni);
    buffer.resize(length);
    return buffer;
}

// The private-profile integer: leading digits (with a sign) of the value, default when missing.
int profileInteger(const char* section, const char* key, int def, const std::string& path) {
    char buffer[64];
    const unsigned long length = kelm_win32::readProfileString(section, key, "", buffer, sizeof buffer, path.c_str());
    if (length == 0) return def;
    // As the workstation's C runtime reads it: a value too large for an int reads as the largest,
    // never as a wrapped other number.
    return kelm_string(buffer).toInt();
}

// Appends the key to the file; enough for a file that lacks it, which is the only case in which
// the default is written back.
void appendKey(const std::string& path, const char* section, const char* key, int value) {
    std::ofstream out(kelm_win32::mapWindowsPath(path), std::ios::app);
    if (!out) return;
    char line[32];
    std::snprintf(line, sizeof line, "%d", value);
    out << "\n[" << section << "]\n" << key << "=" << line << "\n";
}

}  // namespace

namespace zdConfig {

bool hasConfigPath() {
    const std::string value = configPath(256);
    if (rootAndSystemSet()) return false;
    return !value.empty();
}

std::string configurationFolder() {
    if (rootAndSystemSet()) return env("ZD_ROOT") + "\\" + env("ZD_SYSTEM") + "\\config";
    if (hasConfigPath()) return configPath(260);
    return env("WINDIR");
}

int iniInteger(const char* file, const char* section, const char* key, int def, bool writeBack) {
    const std::string path = configurationFolder() + "\\" + (file ? file : "");
    const int value = profileInteger(section, key, def, path);
    if (writeBack && value == def) {
        char probe[2];
        if (kelm_win32::readProfileString(section, key, "", probe, sizeof probe, path.c_str()) == 0)
            appendKey(path, section, key, def);
    }
    return value;
}

int workstationNumber() {
    if (rootAndSystemSet()) {
        if (std::getenv("ZD_WORKSTATION")) return kelm_string(std::getenv("ZD_WORKSTATION")).toInt();
        const int fromSystem = iniInteger("system\\kelm_system.ini", "Network", "Workstation", 0, false);
        if (fromSystem != 0) return fromSystem;
    }
    const int fromClient = iniInteger("vantry.ini", "Network", "Workstation", 0, false);
    if (fromClient != 0) return fromClient;
    return iniInteger("hostbase.ini", "System", "Workstation", 0, false);
}

}  // namespace zdConfig
