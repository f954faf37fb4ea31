// The clean-feed lamp of a source package: the name of the package's clean-feed A-leg
// destination, green while the codec fed by that destination reports one of its two connected
// states. The codec of each destination is described by entry <destination> of database 3 of
// device 3: "<type>,<status device>,<status slot>,<connected 1>,<connected 2>", type "I" for a
// status slot on an infodriver, "G" for a GPI.
#pragma once

#include "kelm_script_helper.h"

class BundleEncoderFeed : public kelm_script_helper {
public:
    BundleEncoderFeed(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void packageRevertive(const revertiveNotify& revertive);
    void readCodecDefinition();
    void watchCodecStatus();
    void codecStatusRevertive(const revertiveNotify& revertive);
    bool isCodecStatus(const revertiveNotify& revertive) const;
    void showLamp(const char* colour);
    void packageChanged();
    void letGoOfCodec(int device);
    void forgetCodec();

    kelm_string packageInstance;
    int packageDevice;
    kelm_string routerInstance;
    int routerDevice;
    int packageSlot;
    int cleanFeedIndex;
    kelm_string cleanFeedName;
    kelm_string packageText;
    kelm_string codecDefinition;
    kelm_string statusType;
    int statusDevice;
    int statusSlot;
    kelm_string connected1;
    kelm_string connected2;
    kelm_string status;
};
