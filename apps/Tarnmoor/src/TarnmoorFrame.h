#pragma once
// The studio's one window: a borderless 1280 x 968 touch screen with three pages (control page,
// studio picture, not-defined warning). Every control sits at a fixed position and carries its
// identifier's name as window name. The handlers are thin: the studio's rules live in the
// display-free core (tarnmoor::StudioSession); the window applies what the core returns.

#include "ScreenActivity.h"

#include "tarnmoor_core.h"

#include "qvcore/qvButton.h"
#include "qvcore/qvEdit.h"
#include "qvcore/qvKeyboard.h"
#include "qvcore/qvLabel.h"
#include "qvcore/qvList.h"
#include "qvcore/qvPanel.h"
#include "qvcore/qvSwitcherPanel.h"
#include "vantry/VantryClient.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <memory>

// A command event whose extra-long value is a platform position toggles that platform like a
// touch on its button.
wxDECLARE_EVENT(wxEVT_PLATFORM_CLICKED, wxCommandEvent);

class TarnmoorFrame : public wxFrame, private ActivityScreen
{
public:
    TarnmoorFrame(wxWindow* parent, unsigned device, bool resizedLayout, wxWindowID id = -1);
    ~TarnmoorFrame() override;

    // Construction has finished: the application's event filter may act.
    bool IsReady() const { return ready; }
    // Accessibility mode from the command line.
    void SetAccessibility(bool on);
    // Screen activity seen by the application's event filter.
    void wake(bool fromMouseMove);
    bool MouseMoveCounts(const wxPoint& screenPosition);
    // Closes the window as Quit does (close-down, Quit).
    void CloseOnRequest();

    tarnmoor::StudioSession& Session() { return *session; }
    // Called first thing when the window is destroyed: whoever holds a pointer to it lets go.
    void SetDestroyedCallback(std::function<void()> callback) { destroyedCallback = std::move(callback); }
    bool IsPictureLoaded() const { return pictureLoaded; }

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

    static constexpr int ROWS = 8;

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

    wxTimer clockTimer;
    wxTimer inactivityTimer;
    wxTimer* cursorTimer = nullptr;

private:
    // ---- construction ----
    void CreateControls();
    void CreateHeaderBand();
    void CreateSwitchingBox();
    void CreatePlatformArea();
    void CreateNetworkChoice();
    void CreateBottom();
    void CreatePictureAndWarningPages();
    void CreatePlatformRows();
    void BindEvents();
    void SetWorkstationLabels();
    void LoadConfigurationAtStart();
    void applyResizedLayout();

    // ---- applying the core's results ----
    void applyButtons(const tarnmoor::ButtonPlan& plan);
    void applyButtonLook(qvButton* button, const tarnmoor::ButtonLook& look);
    void applyNetworkList(const tarnmoor::NetworkListPlan& plan, const wxString& text);
    void applyNetworkPage(const tarnmoor::NetworkPagePlan& plan);
    void applyRow(int row, const tarnmoor::PendingScreen::Row& cells);
    // Switch revertives only mark what the screen must show; the marks are applied once the
    // burst is in (a queued call), and before anything else reads or changes the screen.
    void queueScreenUpdate();
    void applyPendingScreen();
    void applyAudioMessage(const tarnmoor::AudioMessageLook& look);
    void recolourPlatformButtons();
    void updateNetworkName();
    void selectNetwork(Network* network);
    void dropShownNetwork();
    void updateActionButtons();
    void perform(const tarnmoor::ClickDecision& decision);
    void writeCommand(const wxString& command);
    void reload();
    void showRow(int row, bool show);
    void debug(const wxString& line) const;

    // ---- handlers (bindings in BindEvents) ----
    void onAcceptClicked(wxCommandEvent& event);
    void onReleaseClicked(wxCommandEvent& event);
    void onExecuteClicked(wxCommandEvent& event);
    void onSnatchbackClicked(wxCommandEvent& event);
    void onSustainClicked(wxCommandEvent& event);
    void onSustainReleaseClicked(wxCommandEvent& event);
    void onSustainExecuteClicked(wxCommandEvent& event);
    void onPinEntered(wxCommandEvent& event);
    void onNetworkSelected(wxCommandEvent& event);
    void onChangeNetwork(wxCommandEvent& event);
    void onGroupSelected(wxCommandEvent& event);
    void onClockTimer(wxTimerEvent& event);
    void onInactivityTimer(wxTimerEvent& event);
    void onCursorTimer(wxTimerEvent& event);
    void onSetFocus(wxFocusEvent& event);
    void onActivate(wxActivateEvent& event);
    void onRevertive(wxNIEvent& event);
    void onInfoRevertive(wxNIEvent& event);
    void onQuit(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onPlatformClicked(wxCommandEvent& event);
    void onTxChainEvent(qvRadioPlatformEvent& event);
    void onClose(wxCloseEvent& event);
    void onBeforeTouch(wxCommandEvent& event);

    // ---- ActivityScreen ----
    int GetPage() const override;
    void ShowPage(int page) override;
    void SetPointerVisible(bool visible) override;

    class TimerAdapter;

    bool ready = false;
    std::function<void()> destroyedCallback;
    unsigned device;
    bool resizedLayout;
    bool accessibility = false;
    bool pictureLoaded = false;
    bool closeRequested = false;
    int resizedLayoutRetries = 0;
    std::unique_ptr<tarnmoor::StudioSession> session;
    tarnmoor::PendingScreen pendingScreen;
    bool screenUpdateQueued = false;
    std::unique_ptr<TimerAdapter> cursorTimerAdapter;
    std::unique_ptr<TimerAdapter> inactivityTimerAdapter;
    std::unique_ptr<ScreenActivity> activity;

    wxDECLARE_EVENT_TABLE();
};
