// One level row of the package editor page: the router index that the package holds on the
// level, its short and long names, the level's caption and direction, and on destination
// packages the lock of the destination.
#pragma once

#include "kelm_package_rows.h"

class BundleTier : public PackageLevelRow {
public:
    BundleTier(kelm_client_callback* host, const char* path);

protected:
    bool rowParameter(const kelm_string& command, const kelm_string& value) override;
    void rowSettings(kelm_stringlist& lines) const override;
    void afterPackageRevertive() override;
    void otherRevertive(const revertiveNotify& revertive) override;

private:
    DestinationLockLamp lockLamp;
};
