#pragma once
// Puts what the studio's core returns on the window's controls: the action buttons' looks, the
// audio message, the platform rows, the network page and the studio picture. It decides nothing:
// which plan is shown, and when, is TarnmoorFrame's business.

#include "TarnmoorFrameLayout.h"

#include "tarnmoor_core.h"

class FrameView
{
public:
    explicit FrameView(TarnmoorFrameLayout& window) : window(window) {}

    // The action buttons, the audio message and the controls a plan enables; the platform
    // buttons only while a network is shown.
    void ShowButtons(const tarnmoor::ButtonPlan& plan, bool networkShown);
    void ShowAudioMessage(const tarnmoor::AudioMessageLook& look);
    // The cells the row's marks name; the others keep what they show.
    void ShowRow(int row, const tarnmoor::PendingScreen::Row& cells);

    // The group buttons and the rows of the platforms the page has.
    void FillNetworkPage(const tarnmoor::NetworkPagePlan& plan);
    // The rows without a platform on the page: emptied, disabled and hidden.
    void BlankRowsWithoutPlatform(const tarnmoor::NetworkPagePlan& plan);
    // False, and an empty picture, when there is none or it cannot be read.
    bool ShowStudioPicture(const wxString& path);

    void ShowNetworkName(const Network* shown, const tarnmoor::Rgb& colour);
    void ColourPlatformButton(int row, bool selected);
    // Every row's button in the colour of its platform's selection.
    void ColourPlatformButtons(const Network& shown);
    void ShowAccessibility(bool on);

private:
    static void ShowButtonLook(qvButton* button, const tarnmoor::ButtonLook& look);

    TarnmoorFrameLayout& window;
};
