// One input tile of the studio multiviewer screen: the input's name on its key, its normal label
// (the source routed to the input, or the input's name when nothing feeds it) and its temporary
// label, with the one the multiviewer shows enabled. Pressing the key selects the input on the
// screen. It reads the label infodriver and one destination of the studio router or of the
// combiner; it writes to no device.
#pragma once

#include "kelm_multiviewer_labels.h"
#include "kelm_script_helper.h"

class Mosaic_Feed : public kelm_script_helper {
public:
    Mosaic_Feed(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void forgetInput();
    void dropRegistrations(const TempLabelSlots::InputSource& next);
    void refresh();
    void showTemporaryLabel(const kelm_string& text);
    void showFlag(const kelm_string& text);
    void showNormalLabel(const kelm_string& text);
    bool isFeedRevertive(const revertiveNotify& revertive) const;
    bool isSelected() const { return selected == slot; }
    void showText(const char* control, const kelm_string& text);

    kelm_string umdInstance;
    kelm_string labelsInstance;
    kelm_string routerInstance;
    kelm_string combinerInstance;
    int umdDevice;
    int labelsDevice;
    int routerDevice;
    int combinerDevice;

    int slot;
    int selected;
    kelm_string sourceText;
    TempLabelSlots::InputSource source;
    kelm_string normalLabel;
    kelm_string temporaryLabel;
    int mode;
    // Where the last refresh registered: the labels device (0 none) and the feed it watched.
    int registeredLabelsDevice;
    int registeredFeedDevice;
};
