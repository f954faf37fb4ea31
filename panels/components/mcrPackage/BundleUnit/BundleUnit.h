// A device level row of the package editor page: as the package level row, with the device's
// name (router database 6) on both name labels, its own colours and image, and no lock display.
#pragma once

#include "kelm_package_rows.h"

class BundleUnit : public PackageLevelRow {
public:
    BundleUnit(kelm_client_callback* host, const char* path);
};
