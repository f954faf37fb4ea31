// The full-screen control of a studio's colour corrector cards: one key per configured card and
// 29 adjustment controls that all follow the selected card. SET_FLAT writes the defaults of
// adjustments 14 to 26 straight to the selected card's slots.
#pragma once

#include "kelm_script_helper.h"

class Bay_Tint_Desk : public kelm_script_helper {
public:
    Bay_Tint_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    static const int cardCount = 5;

    void startUp();
    void selectCard(const kelm_string& key);
    void setFlat();
    void resetAdjustment(int number);

    kelm_string cardInstances[cardCount];
    kelm_string selectedInstance;
    kelm_string selectedKey;
};
