#pragma once
// The studio window as the designer lays it out: a borderless 1280 x 968 touch screen with three
// pages (control page, studio picture, not-defined warning). Every control sits at a fixed
// position and carries its identifier's name as window name. Nothing here reacts to anything: the
// window's behaviour is TarnmoorFrame's.

#include "tarnmoor/status_display.h"

#include "qvcore/qvButton.h"
#include "qvcore/qvEdit.h"
#include "qvcore/qvKeyboard.h"
#include "qvcore/qvLabel.h"
#include "qvcore/qvList.h"
#include "qvcore/qvPanel.h"
#include "qvcore/qvSwitcherPanel.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <array>

class TarnmoorFrameLayout : public wxFrame
{
public:
    // Identifiers, allocated at program start in this order.
    static const long ID_LBL_WORKSTATION;
    static const long ID_LBL_TITLE;
    static const long ID_LBL_TIME;
    static const long ID_LBL_VERSION;
    static const long ID_LBL_DATE;
    static const long ID_LBL_ACCESSIBILITY;
    static const long ID_LBL_SUBTITLE;
    static const long ID_M_PLBL5;
    static const long ID_STATICTEXT1;
    static const long ID_M_PBTN1;
    static const long ID_M_PBTN2;
    static const long ID_M_PBTN3;
    static const long ID_M_PBTN4;
    static const long ID_PANEL_OUTPUT;
    static const long ID_STATICTEXT2;
    static const long ID_M_PBTN5;
    static const long ID_M_PBTN6;
    static const long ID_M_PBTN7;
    static const long ID_PANEL_SUSTAIN;
    static const long ID_PANEL6;
    static const long ID_M_PLBL1;
    static const long ID_M_PLBL2;
    static const long ID_M_PLBL3;
    static const long ID_M_PLBL4;
    static const long ID_PANEL1;
    static const long ID_M_PLBL8;
    static const long ID_M_PEDT1;
    static const long ID_PIN_KEYBOARD;
    static const long ID_PANEL2;
    static const long ID_M_PSWP3;
    static const long ID_M_PLBL9;
    static const long ID_PANEL3;
    static const long ID_NETWORK_LIST;
    static const long ID_PANEL4;
    static const long ID_M_PSWP4;
    static const long ID_M_PBTN8;
    static const long ID_M_PLBL6;
    static const long ID_PLATFORM_LIST;
    static const long ID_PANEL5;
    static const long ID_M_PLBL7;
    static const long ID_PANEL7;
    static const long ID_STATICBITMAP1;
    static const long ID_PANEL8;
    static const long ID_M_PLBL10;
    static const long ID_PANEL9;
    static const long ID_M_PSWP5;
    static const long ID_TIMER_CLOCK;
    static const long ID_TIMER_INACTIVITY;
    static const long ID_MENU_ABOUT;
    static const long ID_TIMER_CURSOR;

    static constexpr int ROWS = tarnmoor::kRowCount;

    // Controls (owned by their parents).
    qvSwitcherPanel* mainSwitcher = nullptr;
    wxStaticText* workstationLabel = nullptr;
    wxStaticText* titleLabel = nullptr;
    wxStaticText* timeLabel = nullptr;
    wxStaticText* versionLabel = nullptr;
    wxStaticText* dateLabel = nullptr;
    wxStaticText* accessibilityLabel = nullptr;
    wxStaticText* subtitleLabel = nullptr;
    wxPanel* operatingPage = nullptr;
    wxPanel* switchingBox = nullptr;
    qvLabel* switchingTitle = nullptr;
    qvPanel* outputPanel = nullptr;
    wxStaticText* outputTitle = nullptr;
    qvButton* acceptButton = nullptr;
    qvButton* releaseButton = nullptr;
    qvButton* executeButton = nullptr;
    qvButton* snatchbackButton = nullptr;
    qvPanel* sustainPanel = nullptr;
    wxStaticText* sustainTitle = nullptr;
    qvButton* sustainButton = nullptr;
    qvButton* sustainReleaseButton = nullptr;
    qvButton* sustainExecuteButton = nullptr;
    qvSwitcherPanel* platformSwitcher = nullptr;
    wxPanel* platformPage = nullptr;
    std::array<qvLabel*, 4> columnHeaders{};
    wxPanel* pinPage = nullptr;
    qvLabel* pinTitle = nullptr;
    qvEdit* pinEdit = nullptr;
    qvKeyboard* pinKeyboard = nullptr;
    qvSwitcherPanel* networkSwitcher = nullptr;
    wxPanel* networkTitlePage = nullptr;
    qvLabel* networkNameLabel = nullptr;
    wxPanel* networkListPage = nullptr;
    qvList* networkList = nullptr;
    qvButton* changeNetworkButton = nullptr;
    wxPanel* selectPlatformsBox = nullptr;
    qvLabel* selectPlatformsTitle = nullptr;
    qvList* groupList = nullptr;
    qvLabel* audioMessage = nullptr;
    wxPanel* picturePage = nullptr;
    wxStaticBitmap* studioPicture = nullptr;
    wxPanel* warningPage = nullptr;
    qvLabel* warningLabel = nullptr;

    // The eight platform rows; row r shows the platform at position r + 1.
    std::array<wxPanel*, ROWS> rowPanel{};
    std::array<qvButton*, ROWS> platformButton{};
    std::array<qvLabel*, ROWS> sourceCell{};
    std::array<qvLabel*, ROWS> nextCell{};
    std::array<qvLabel*, ROWS> statusCell{};
    std::array<qvLabel*, ROWS> comparisonCell{};

    // Shows or hides every control of a row.
    void ShowRow(int row, bool show);

protected:
    TarnmoorFrameLayout() = default;

    // The borderless window itself, at its place and size.
    void CreateBorderlessWindow(wxWindow* parent);
    // Pages and controls; the platform rows come later (CreatePlatformRows).
    void CreateControls();
    // The eight rows, hidden until a network fills them.
    void CreatePlatformRows();

    // The resized layout of the Eastholm site: a 1280 x 870 window at (0, 102) whose main panel
    // starts 80 pixels above it.
    void ApplyResizedLayout();
    static wxSize ResizedWindowSize() { return wxSize(1280, 870); }
    // Puts the main panel back where the resized layout has it (the toolkit stretches a frame's
    // only child over the client area whenever the frame is sized).
    void PlaceResizedMainPanel();

private:
    void CreateHeaderBand();
    void CreateSwitchingBox();
    void CreatePlatformArea();
    void CreateNetworkChoice();
    void CreateBottom();
    void CreatePictureAndWarningPages();
};
