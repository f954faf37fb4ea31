/*
 * Adds a destination lock lamp to the common level row. The base class is built with this row's
 * fixed look, and its hooks hand parameters, settings and revertives on to the one lamp.
 */
#include "BundleTier.h"

#include "kelm_export.h"

namespace {

const PackageRowLook tierLook{
    "BundleTier",
    "BundleTier.kelm_ui",
    "grey",
    "/images/PKgLevel_FWD.png",
    "/images/PKgLevel_REV.png",
    PackageRowLook::byDirection,
};

}  // namespace

// The base is constructed before lockLamp, so the lamp receives a reference to a row whose base
// part is complete.
BundleTier::BundleTier(kelm_client_callback* host, const char* path)
    : PackageLevelRow(host, path, tierLook), lockLamp(*this, tierLook.name) {}

bool BundleTier::rowParameter(const kelm_string& command, const kelm_string& value) {
    return lockLamp.parameter(command, value);
}

void BundleTier::rowSettings(kelm_stringlist& lines) const { lockLamp.settings(lines); }

// The lock is followed on every package revertive, also when the index did not change.
void BundleTier::afterPackageRevertive() { lockLamp.follow(direction(), currentIndex()); }

void BundleTier::otherRevertive(const revertiveNotify& revertive) { lockLamp.revertive(revertive); }

KELM_CLIENT_SCRIPT(BundleTier)
