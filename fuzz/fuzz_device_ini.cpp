// Device ini files hold the database sizes that components loop over: any file must give a size
// from 0 to the bound, and any key read must fit the buffer it is read into.
#include "fuzz_folder.h"
#include "kelm_script_helper.h"
#include "kelm_win32.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace {

const std::string& iniFile() {
    static const std::string file = [] {
        kelm_win32::setDebugSink([](const char*) {});  // the bound's debug lines would flood the run
        return (fuzzSiteConfig("fuzz_device_ini", "system") / "dev_007.ini").string();
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& file = iniFile();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    for (int database = 0; database < 3; ++database) {
        const int entries = kelm_script_helper::getDatabaseSize(7, database);
        if (entries < 0 || entries > kelm_script_helper::maxDatabaseSize) __builtin_trap();
    }
    for (unsigned long capacity : {1UL, 4UL, 256UL}) {
        char value[256];
        std::memset(value, 'x', sizeof value);
        const unsigned long length = GetPrivateProfileStringA("Database", "DatabaseSize_0", "", value, capacity, file.c_str());
        if (length >= capacity || std::strlen(value) != length) __builtin_trap();
    }
    return 0;
}
