#pragma once
// The studio's one window: what it does with touches, revertives, the TX-chain events and its
// timers. Its controls and their places are TarnmoorFrameLayout's. The handlers are thin: the
// studio's rules live in the display-free core (tarnmoor::StudioSession), FrameView puts what
// the core returns on the controls.

#include "ScreenActivity.h"
#include "TarnmoorFrameLayout.h"

#include "tarnmoor_core.h"

#include "vantry/VantryClient.h"

#include <wx/timer.h>

#include <functional>
#include <memory>

class FrameView;

// A command event whose extra-long value is a platform position toggles that platform like a
// touch on its button.
wxDECLARE_EVENT(wxEVT_PLATFORM_CLICKED, wxCommandEvent);

class TarnmoorFrame : public TarnmoorFrameLayout, private ActivityScreen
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

    wxTimer clockTimer;
    wxTimer inactivityTimer;
    wxTimer* cursorTimer = nullptr;

private:
    // ---- construction ----
    void BindEvents();
    void SetCaptions();
    void KeepAltF4Away();
    void SetWorkstationLabels();
    void LoadConfigurationAtStart();

    // ---- applying the core's results ----
    void applyButtons(const tarnmoor::ButtonPlan& plan);
    void applyNetworkList(const tarnmoor::NetworkListPlan& plan, const wxString& text);
    void applyNetworkPage(const tarnmoor::NetworkPagePlan& plan);
    void pollNetworkPage(const tarnmoor::NetworkPagePlan& plan);
    // Switch revertives only mark what the screen must show; the marks are applied once the
    // burst is in (a queued call), and before anything else reads or changes the screen.
    void queueScreenUpdate();
    void applyPendingScreen();
    void updateNetworkName();
    void selectNetwork(Network* network);
    void dropShownNetwork();
    void updateActionButtons();
    void perform(const tarnmoor::ClickDecision& decision);
    void writeCommand(const wxString& command);
    void reload();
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
    void onSize(wxSizeEvent& event);

    // ---- ActivityScreen ----
    int GetPage() const override;
    void ShowPage(int page) override;
    void SetPointerVisible(bool visible) override;

    class TimerAdapter;
    class Handling;

    bool ready = false;
    std::function<void()> destroyedCallback;
    unsigned device;
    bool resizedLayout;
    bool accessibility = false;
    bool pictureLoaded = false;
    bool closeRequested = false;
    int resizedLayoutRetries = 0;
    std::unique_ptr<FrameView> view;
    std::unique_ptr<tarnmoor::StudioSession> session;
    tarnmoor::PendingScreen pendingScreen;
    bool screenUpdateQueued = false;
    std::unique_ptr<TimerAdapter> cursorTimerAdapter;
    std::unique_ptr<TimerAdapter> inactivityTimerAdapter;
    std::unique_ptr<ScreenActivity> activity;

    wxDECLARE_EVENT_TABLE();
};
