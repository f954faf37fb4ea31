/*
 * Gives the package level row the look and name database of a device; PackageLevelRow does all the
 * work from there.
 */
#include "BundleUnit.h"

#include "kelm_export.h"

namespace {

const int deviceNameDatabase = 6;

const PackageRowLook unitLook{
    "BundleUnit",
    "BundleUnitLevel.kelm_ui",
    "#b9aaff",
    "/images/icon_device.png",
    "/images/icon_device.png",
    deviceNameDatabase,
};

}  // namespace

BundleUnit::BundleUnit(kelm_client_callback* host, const char* path) : PackageLevelRow(host, path, unitLook) {}

KELM_CLIENT_SCRIPT(BundleUnit)
