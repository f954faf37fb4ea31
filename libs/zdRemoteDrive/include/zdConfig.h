// Where the system's configuration lives and which workstation this is, from the environment
// (ZD_ROOT, ZD_SYSTEM, ZD_WORKSTATION, WINDIR) and the system's ini files.
#pragma once

#include <string>

namespace zdConfig {

// ZD_ROOT\ZD_SYSTEM\config when both are set, else ConfigPath of c:\kelm_config.ini, else WINDIR.
std::string configurationFolder();
// True when ConfigPath of c:\kelm_config.ini is what configurationFolder() uses.
bool hasConfigPath();
// Integer key of section in file (below the configuration folder); default when missing.
// writeBack stores the default when that is what was read.
int iniInteger(const char* file, const char* section, const char* key, int def, bool writeBack);
// 0 when none is found.
int workstationNumber();

}  // namespace zdConfig
