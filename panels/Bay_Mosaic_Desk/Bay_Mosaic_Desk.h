// The multiviewer page of a studio control position. A group selector picks a page of
// multiviewer inputs, laid onto up to thirteen input tiles; pressing a tile selects its input,
// shows its normal and temporary labels and puts the temporary label on a keyboard for editing.
// ASSIGN_TEMP writes the keyboard text as the input's temporary label on the label infodriver,
// CLEAR_TEMP clears it. It is a root: it notifies nobody and reads no revertives.
#pragma once

#include "kelm_script_helper.h"

class Bay_Mosaic_Desk : public kelm_script_helper {
public:
    Bay_Mosaic_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void readSettings();
    void showPage(int page);
    void tilePressed(int tile, const kelm_string& slotText);
    void showNormalLabel(const kelm_string& text);
    void showTemporaryLabel(const kelm_string& text);
    void assignLabel();
    void clearLabel();

    kelm_string hdRouterInstance;
    kelm_string umdInstance;
    kelm_string labelsInstance;
    kelm_string osRouterInstance;
    int labelsDevice;
    int groupDatabase;
    int group;
    int selectedTile;
    int selectedSlot;
    kelm_string keyboardText;
};
