/*
 * Joins the studio's session to its window: touches, revertives, TX-chain events and timer ticks
 * go to the session or to the screen-activity rules, and the plans that come back are put on the
 * controls. Switch revertives take a slower path: they only leave marks in pendingScreen, which
 * one queued call draws later, and the touch handlers draw those marks before they act. The
 * constructor's order matters: the view works on created controls, the activity rules on the
 * timers, and the first poll on the loaded session. The control-system client may be absent, so
 * each use of it is guarded by a null test.
 */
#include "TarnmoorFrame.h"

#include "FrameView.h"
#include "MessageSink.h"
#include "TarnmoorIcon.xpm"

#include "qvcore/qvTouch.h"

#include <wx/accel.h>
#include <wx/datetime.h>
#include <wx/image.h>

#include <cstdio>

// The single definition behind the header's declaration. BindEvents connects it to the same
// handler as the platform buttons.
wxDEFINE_EVENT(wxEVT_PLATFORM_CLICKED, wxCommandEvent);

// Only activation is wired statically, so it can arrive while the constructor is still running;
// onActivate allows for that.
wxBEGIN_EVENT_TABLE(TarnmoorFrame, TarnmoorFrameLayout)
    EVT_ACTIVATE(TarnmoorFrame::onActivate)
wxEND_EVENT_TABLE()

namespace
{

// Command id of the accelerator that takes Alt+F4 away; nothing handles it.
constexpr int UNHANDLED_COMMAND = -3;

}  // namespace

// Lets the screen-activity rules drive one of the frame's timers.
class TarnmoorFrame::TimerAdapter : public ActivityTimer
{
public:
    // Keeps a reference and owns nothing: the timer has to exist for as long as the adapter is
    // used.
    explicit TimerAdapter(wxTimer& timer) : m_timer(timer) {}
    bool IsRunning() const override { return m_timer.IsRunning(); }
    void StartOnce(int milliseconds) override { m_timer.StartOnce(milliseconds); }
    void Stop() override { m_timer.Stop(); }

private:
    wxTimer& m_timer;
};

// Every touch handler runs inside a handler scope of the reload gate (a reload asked for while it
// runs waits until it has finished) and judges the touch on the latest screen.
class TarnmoorFrame::Handling
{
public:
    // The scope is opened before the pending marks are drawn, so a reload asked for during that
    // drawing waits too. The scope closes when the handler's local object goes.
    explicit Handling(TarnmoorFrame& frame) : m_scope(frame.session->Gate()) { frame.applyPendingScreen(); }

private:
    tarnmoor::ReloadGate::HandlerScope m_scope;
};

// Events are handled only once the event loop runs again, but calls made directly from here must
// respect the order of the steps: session stays null until step 11.
TarnmoorFrame::TarnmoorFrame(wxWindow* parent, unsigned device, bool resizedLayout, wxWindowID)
    : device(device), resizedLayout(resizedLayout)
{
    // 1. Members are set above; the studio pictures are JPEG files. (Registered once a program:
    // a window built again, as in the tests, must not add them twice.)
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();

    // 2. The window.
    CreateBorderlessWindow(parent);

    // 3. Pages and controls.
    CreateControls();
    // Made after CreateControls, but before the platform rows of step 10 exist.
    view = std::make_unique<FrameView>(*this);

    // 4. Timers.
    clockTimer.SetOwner(this, ID_TIMER_CLOCK);
    // The time and date labels keep their layout captions until the first tick, one second after
    // the start.
    clockTimer.Start(1000, wxTIMER_CONTINUOUS);
    // Only gets its owner here; it is started through its adapter by the activity rules.
    inactivityTimer.SetOwner(this, ID_TIMER_INACTIVITY);

    // 5. Bindings and captions; 6. the accelerator.
    BindEvents();
    SetCaptions();
    KeepAltF4Away();

    // 7. Workstation labels.
    SetWorkstationLabels();

    // 8. Icon and the cursor timer.
    SetIcon(wxIcon(tarnmoor_icon_xpm));
    // Owned by the frame through a plain pointer and deleted in the destructor. Its handler is
    // connected here and not in BindEvents.
    cursorTimer = new wxTimer(this, ID_TIMER_CURSOR);
    Connect(ID_TIMER_CURSOR, wxEVT_TIMER, wxTimerEventHandler(TarnmoorFrame::onCursorTimer));
    cursorTimerAdapter = std::make_unique<TimerAdapter>(*cursorTimer);
    inactivityTimerAdapter = std::make_unique<TimerAdapter>(inactivityTimer);
    // ActivityScreen is a private base, so the conversion has to be made here, inside a member;
    // make_unique has no access to it.
    activity = std::make_unique<ScreenActivity>(static_cast<ActivityScreen&>(*this),
                                                *cursorTimerAdapter, *inactivityTimerAdapter);

    // 9. From now on the application's event filter acts.
    ready = true;

    // 10. The platform rows.
    CreatePlatformRows();
    // The button ids are handed out while the rows are created, so these connections cannot be
    // made any earlier.
    for (qvButton* button : platformButton)
        Connect(button->GetId(), wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onPlatformClicked));

    // 11 to 13. Configuration, the not-defined page, registration and the first poll.
    LoadConfigurationAtStart();

    // 14. Inactivity counts from here.
    activity->Start();

    // 15. The resized layout of the Eastholm site.
    if (resizedLayout)
        ApplyResizedLayout();
}

// Undoes the outside ties in order: the event filter, the holder of the pointer, the TX network's
// handler, the timer and last the client.
TarnmoorFrame::~TarnmoorFrame()
{
    // Cleared before the callback, so that IsReady already answers false to anyone the callback
    // reaches.
    ready = false;
    if (destroyedCallback)
        destroyedCallback();
    // The model outlives the window: nothing may post to it any more.
    if (session && session->TxNetwork())
        session->TxNetwork()->SetPlatformsHandler(nullptr);
    // Deleting a wxTimer also stops it, so no further tick can be aimed at this window.
    delete cursorTimer;
    if (VantryClient* client = GetClient())
        client->Cleanup();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::BindEvents()
{
    // Command events travel up from a control to its parents, so connecting on the frame by id is
    // enough for buttons that lie several panels deep.
    Connect(ID_M_PBTN1, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onAcceptClicked));
    Connect(ID_M_PBTN2, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onReleaseClicked));
    Connect(ID_M_PBTN3, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onExecuteClicked));
    Connect(ID_M_PBTN4, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onSnatchbackClicked));
    Connect(ID_M_PBTN5, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onSustainClicked));
    Connect(ID_M_PBTN6, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onSustainReleaseClicked));
    Connect(ID_M_PBTN7, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onSustainExecuteClicked));
    Connect(ID_M_PEDT1, wxEVT_TEXT_ENTER, wxCommandEventHandler(TarnmoorFrame::onPinEntered));
    Connect(ID_NETWORK_LIST, wxEVT_LIST_SELECTED, wxCommandEventHandler(TarnmoorFrame::onNetworkSelected));
    Connect(ID_M_PBTN8, wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onChangeNetwork));
    Connect(ID_PLATFORM_LIST, wxEVT_LIST_SELECTED, wxCommandEventHandler(TarnmoorFrame::onGroupSelected));
    Connect(ID_TIMER_CLOCK, wxEVT_TIMER, wxTimerEventHandler(TarnmoorFrame::onClockTimer));
    Connect(ID_TIMER_INACTIVITY, wxEVT_TIMER, wxTimerEventHandler(TarnmoorFrame::onInactivityTimer));
    // Focus events do not travel up to parents: this handler runs when the frame itself gets the
    // focus, not when one of its controls does.
    Connect(wxID_ANY, wxEVT_SET_FOCUS, wxFocusEventHandler(TarnmoorFrame::onSetFocus));

    // Five event types share one handler, which sorts them by the revertive type carried inside
    // the event.
    Connect(wxID_ANY, wxEVT_NI_ROUTER, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_INFO, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_GPI, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_DISCONNECT, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_DB, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_CLOSE, wxEVT_MENU, wxCommandEventHandler(TarnmoorFrame::onQuit));
    Connect(ID_MENU_ABOUT, wxEVT_MENU, wxCommandEventHandler(TarnmoorFrame::onAbout));
    // onPlatformClicked tells this event from a real button click by its event type and checks it
    // more strictly.
    Connect(wxID_ANY, wxEVT_PLATFORM_CLICKED, wxCommandEventHandler(TarnmoorFrame::onPlatformClicked));
    // A touch acts on the latest state: what the switches marked is shown before it is judged.
    Bind(wxEVT_BEFORE_TOUCH, &TarnmoorFrame::onBeforeTouch, this);
    Bind(wxEVT_RP_ALARM, &TarnmoorFrame::onTxChainEvent, this);
    Bind(wxEVT_RP_TXS, &TarnmoorFrame::onTxChainEvent, this);
    // On Linux the window manager owns Alt+F4 and asks the window to close: only Quit and the
    // control system's close-down may close it.
    Bind(wxEVT_CLOSE_WINDOW, &TarnmoorFrame::onClose, this);
    // Bound after CreateControls, so the sizing done while the window is being created gets the
    // toolkit's default treatment.
    Bind(wxEVT_SIZE, &TarnmoorFrame::onSize, this);
}

// Without a client the caption is built for workstation 0.
void TarnmoorFrame::SetCaptions()
{
    titleLabel->SetLabel("Studio Radio Tx Control");
    const VantryClient* client = GetClient();
    SetTitle(tarnmoor::WindowCaption(client ? client->GetWorkstation() : 0));
}

void TarnmoorFrame::KeepAltF4Away()
{
    // Alt+F4 turns into a command nobody handles.
    wxAcceleratorEntry entries[1];
    // The accelerator table is consulted before the key's normal handling, so the key press ends
    // as an unbound command.
    entries[0].Set(wxACCEL_ALT, WXK_F4, UNHANDLED_COMMAND);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
}

// WorkstationName hands back its name and also fills lines with what it has to report; those go to
// the debug output. Without a client the name is empty and the number 0.
void TarnmoorFrame::SetWorkstationLabels()
{
    const VantryClient* client = GetClient();
    const int workstation = client ? client->GetWorkstation() : 0;
    versionLabel->SetLabel(tarnmoor::VersionLabel());
    std::vector<wxString> lines;
    const wxString name = client ? tarnmoor::WorkstationName(client->GetKELMVersion(), resizedLayout,
                                                             client->GetConfigPath(), workstation, lines)
                                 : wxString();
    for (const wxString& line : lines)
        debug(line);
    workstationLabel->SetLabel(tarnmoor::WorkstationLabel(name, workstation));
    // The layout gave this label a caption; it is blanked so that the window starts without it.
    accessibilityLabel->SetLabel("");
}

// Creates the session, which the handlers depend on, then loads, registers and polls. A
// workstation that is not found gets the warning page, but is registered and polled all the same.
void TarnmoorFrame::LoadConfigurationAtStart()
{
    VantryClient* client = GetClient();
    const int workstation = client ? client->GetWorkstation() : 0;
    // The callback is how the session gets a reload carried out; it captures the frame, which owns
    // the session.
    session = std::make_unique<tarnmoor::StudioSession>(Configuration::Get(), TxChainConfiguration::Get(),
                                                         device, workstation, [this] { reload(); });
    session->SetTxChainHandler(this);
    const tarnmoor::LoadResult loaded = session->LoadConfiguration();
    for (const wxString& line : loaded.debugLines)
        debug(line);
    if (!loaded.workstationFound)
        mainSwitcher->ChangeSelection(ScreenActivity::NOT_DEFINED_PAGE);
    if (client)
    {
        client->Register(this, device, tarnmoor::kFirstRegisteredSlot, tarnmoor::kLastRegisteredSlot, false);
        // First and last slot are the same, so exactly one slot is asked for. Its answer arrives
        // later as a revertive and fills the network list.
        client->InfoPoll(device, loaded.allowedNetworksSlot, loaded.allowedNetworksSlot, 0, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Program-level operations
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::SetAccessibility(bool on)
{
    accessibility = on;
    view->ShowAccessibility(on);
}

// Pending marks are drawn first, because they may themselves take the studio picture away.
void TarnmoorFrame::wake(bool fromMouseMove)
{
    applyPendingScreen();
    activity->Wake(fromMouseMove);
}

// Expects screen coordinates, not positions relative to the window.
bool TarnmoorFrame::MouseMoveCounts(const wxPoint& screenPosition)
{
    return activity->MoveCounts(screenPosition.x, screenPosition.y);
}

void TarnmoorFrame::CloseOnRequest()
{
    // Must be set before Close: Close(false) sends a close event that may be vetoed, and onClose
    // vetoes it unless this flag is up.
    closeRequested = true;
    Close(false);
}

void TarnmoorFrame::debug(const wxString& line) const
{
    std::fprintf(stderr, "TarnmoorFrame >>>>>> %s\n", line.utf8_str().data());
}

int TarnmoorFrame::GetPage() const
{
    return mainSwitcher->GetSelection();
}

void TarnmoorFrame::ShowPage(int page)
{
    mainSwitcher->ChangeSelection(page);
}

// wxNullCursor gives the pointer back to the default; the blank cursor hides it over the window.
void TarnmoorFrame::SetPointerVisible(bool visible)
{
    SetCursor(visible ? wxNullCursor : wxCursor(wxCURSOR_BLANK));
}

// ---------------------------------------------------------------------------------------------
// Applying the core's results
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::applyButtons(const tarnmoor::ButtonPlan& plan)
{
    // A plan that is not idle also ends the studio picture, so that an action on offer is never
    // left hidden behind it.
    view->ShowButtons(plan, session->Shown() != nullptr);
    if (!plan.idle)
        activity->LeavePictureForAction();
}

// Has the session compute a fresh plan from its present state. Call it after a change of selection
// or network, or after a page was drawn with the reset plan.
void TarnmoorFrame::updateActionButtons()
{
    applyButtons(session->UpdateActionButtons());
}

void TarnmoorFrame::queueScreenUpdate()
{
    // One queued call serves a whole burst: twenty switch revertives in a row leave twenty marks
    // but a single redraw.
    if (screenUpdateQueued)
        return;
    screenUpdateQueued = true;
    CallAfter([this] {
        // Cleared before drawing, so that a mark made from now on queues its own call.
        screenUpdateQueued = false;
        applyPendingScreen();
    });
}

// Draws what the switch revertives marked. If another handler has already done so, the queued call
// finds nothing pending and returns at once.
void TarnmoorFrame::applyPendingScreen()
{
    if (pendingScreen.Empty())
        return;
    const tarnmoor::PendingScreen pending = pendingScreen.Take();
    if (pending.LeavePinPage())
        platformSwitcher->ChangeSelection(0);
    // Rows whose platform lost its selection get the unselected colour before the row contents are
    // shown.
    for (int r = 0; r < ROWS; ++r)
        if (pending.DeselectedRows()[r])
            view->ColourPlatformButton(r, false);
    for (int r = 0; r < ROWS; ++r)
        view->ShowRow(r, pending.Rows()[r]);
    if (pending.StudioOutputChanged())
        updateNetworkName();
    if (pending.SustainPanelChanged())
        sustainPanel->Show(tarnmoor::SustainPanelShown(session->Shown()));
    // The session's plan is the last one marked: everything else that recomputes it applies
    // what is pending first.
    if (pending.ButtonsMarked())
        applyButtons(pending.ButtonsAfter(session->LastButtons()));
    // Looks at the whole burst, not just its last plan. If the buttons went busy and then idle
    // again, applyButtons sees only the idle plan, yet the picture must still give way.
    if (pending.AnyPlanBusy())
        activity->LeavePictureForAction();
}

void TarnmoorFrame::updateNetworkName()
{
    view->ShowNetworkName(session->Shown(), session->StudioOutput().NameColour());
}

// Draws a page and leaves the action buttons in their reset state without asking the session. Each
// path that leads here must therefore end in updateActionButtons, or the buttons would ignore the
// locks and the selection.
void TarnmoorFrame::applyNetworkPage(const tarnmoor::NetworkPagePlan& plan)
{
    view->FillNetworkPage(plan);
    pollNetworkPage(plan);
    applyButtons(tarnmoor::ResetButtonPlan());
    view->BlankRowsWithoutPlatform(plan);
    // Remembered for onInactivityTimer, which passes it on when the rules decide about the
    // picture.
    pictureLoaded = view->ShowStudioPicture(plan.picturePath);
}

// The network's PIN slot and every switch of its platforms; the answers are posted, so they find
// the page already drawn.
void TarnmoorFrame::pollNetworkPage(const tarnmoor::NetworkPagePlan& plan)
{
    VantryClient* client = GetClient();
    if (!client)
        return;
    // A slot number of zero or below means there is no PIN slot to ask for.
    if (plan.networkShown && plan.pinSlotToPoll > 0)
        client->InfoPoll(device, plan.pinSlotToPoll, plan.pinSlotToPoll, 0, false);
    // Each transaction groups several slot ranges: opened, filled with one poll per first-last
    // pair, then sent as a whole.
    for (const auto& transaction : plan.pollTransactions)
    {
        client->StartPollTransaction(device);
        for (const auto& slots : transaction)
            client->InfoPoll(device, slots.first, slots.second, 0, false);
        client->SendPollTransaction(device);
    }
}

// Puts the switchers, the enabled state and the messages back to their starting position first,
// since the operator may come from the PIN page or from the network list, where the platform page
// can be disabled.
void TarnmoorFrame::selectNetwork(Network* network)
{
    platformSwitcher->ChangeSelection(0);
    networkSwitcher->ChangeSelection(0);
    platformPage->Enable();
    audioMessage->Hide();
    groupList->EnableAll(true);
    networkNameLabel->SetLabel("");
    VantryClient* client = GetClient();
    // The root path goes into the plan, which carries the picture's path; without a client it is
    // empty.
    const tarnmoor::NetworkPagePlan plan =
        session->ShowNetwork(network, client ? client->GetRootPath() : wxString());
    // Only after ShowNetwork, because the name is read from the network the session now shows.
    updateNetworkName();
    applyNetworkPage(plan);
    // The new page was drawn as if idle; let the locks and the selection decide at once.
    updateActionButtons();
}

// Leaves the buttons reset; applyNetworkList, its caller, recomputes them or selects another
// network.
void TarnmoorFrame::dropShownNetwork()
{
    applyNetworkPage(session->DropShownNetwork());
    updateNetworkName();
}

void TarnmoorFrame::applyNetworkList(const tarnmoor::NetworkListPlan& plan, const wxString& text)
{
    if (plan.unchanged)
        return;
    // Held frozen during the rebuild, so that the half-filled list is not painted. The return
    // above must stay before this, or a Thaw would be missed.
    networkList->Freeze();
    networkList->Clear();
    if (plan.dropShown)
        dropShownNetwork();
    // The Network pointer travels as the button's client data and comes back in onNetworkSelected.
    for (Network* network : plan.items)
        networkList->AddButton(network->GetName(), wxNullBitmap, wxNullColour, wxNullColour, true, network);
    networkList->Thaw();
    // Recorded only after a rebuild; an unchanged list has already returned.
    session->SetAllowedNetworksText(text);
    // The first network is chosen only if none is shown any more, so a list update does not pull
    // the operator off a network that is still allowed.
    if (plan.selectFirst && !session->Shown())
        selectNetwork(plan.selectFirst);
    else if (plan.dropShown)
        updateActionButtons();
}

// Without a client the command is dropped silently.
void TarnmoorFrame::writeCommand(const wxString& command)
{
    if (VantryClient* client = GetClient())
        client->InfoWrite(device, tarnmoor::kCommandSlot, command, false);
}

void TarnmoorFrame::perform(const tarnmoor::ClickDecision& decision)
{
    switch (decision.kind)
    {
    case tarnmoor::ClickDecision::Write:
        writeCommand(decision.command);
        break;
    case tarnmoor::ClickDecision::AskPin:
        // Page 1 is the PIN page. Nothing is written yet: the command follows from onPinEntered.
        platformSwitcher->ChangeSelection(1);
        pinEdit->Clear();
        pinEdit->SetFocus();
        break;
    case tarnmoor::ClickDecision::Nothing:
        break;
    }
}

// Marks left from before the reload are drawn first, as they belong to the old configuration. The
// page is then emptied, and the poll at the end brings the allowed networks that fill the list
// again.
void TarnmoorFrame::reload()
{
    applyPendingScreen();
    const tarnmoor::LoadResult loaded = session->Reload();
    for (const wxString& line : loaded.debugLines)
        debug(line);
    // These buttons carry Network pointers from before the reload and must not stay touchable.
    networkList->Clear();
    platformSwitcher->ChangeSelection(0);
    applyNetworkPage(tarnmoor::NetworkPagePlan{});
    updateNetworkName();
    if (!loaded.workstationFound)
        mainSwitcher->ChangeSelection(ScreenActivity::NOT_DEFINED_PAGE);
    if (VantryClient* client = GetClient())
        client->InfoPoll(device, loaded.allowedNetworksSlot, loaded.allowedNetworksSlot, 0, false);
    updateActionButtons();
}

// ---------------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::onAcceptClicked(wxCommandEvent&)
{
    // Has to be a named local: an unnamed temporary would close the gate's scope before the next
    // statement.
    const Handling handling(*this);
    // The caption goes along because the same button can offer different things; it is read after
    // the pending marks were drawn.
    perform(session->OnAcceptClicked(acceptButton->GetLabel()));
}

void TarnmoorFrame::onReleaseClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    perform(session->OnReleaseClicked(releaseButton->GetLabel()));
}

void TarnmoorFrame::onSustainClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    perform(session->OnSustainClicked(sustainButton->GetLabel()));
}

void TarnmoorFrame::onSustainReleaseClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    perform(session->OnSustainReleaseClicked(sustainReleaseButton->GetLabel()));
}

void TarnmoorFrame::onExecuteClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    // What to execute is stored in the button's integer data. The sustain button below uses the
    // same session call with its own data.
    perform(session->OnExecuteClicked(executeButton->GetIntData()));
}

void TarnmoorFrame::onSustainExecuteClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    perform(session->OnExecuteClicked(sustainExecuteButton->GetIntData()));
}

void TarnmoorFrame::onSnatchbackClicked(wxCommandEvent&)
{
    const Handling handling(*this);
    perform(session->OnSnatchbackClicked());
}

void TarnmoorFrame::onPinEntered(wxCommandEvent&)
{
    const Handling handling(*this);
    // The two parts of the decision are independent: a PIN may lead to a command, to leaving the
    // page, to both or to neither.
    const tarnmoor::PinDecision decision = session->OnPinEntered(pinEdit->GetValue());
    if (!decision.command.empty())
        writeCommand(decision.command);
    if (decision.leavePinPage)
        platformSwitcher->ChangeSelection(0);
}

void TarnmoorFrame::onNetworkSelected(wxCommandEvent& event)
{
    const Handling handling(*this);
    auto* network = static_cast<Network*>(event.GetClientData());
    // A button may still stand for a network that is no longer current; such a touch is ignored.
    if (network && network->IsCurrent())
        selectNetwork(network);
}

void TarnmoorFrame::onChangeNetwork(wxCommandEvent&)
{
    const Handling handling(*this);
    // The plan for the other page also says whether platforms and groups stay touchable meanwhile.
    const tarnmoor::NetworkSwitcherFlip flip = tarnmoor::FlipNetworkSwitcher(networkSwitcher->GetSelection());
    networkSwitcher->ChangeSelection(flip.page);
    platformPage->Enable(flip.platformPageEnabled);
    groupList->EnableAll(flip.groupItemsEnabled);
}

void TarnmoorFrame::onGroupSelected(wxCommandEvent& event)
{
    const Handling handling(*this);
    // False means nothing changed. After true a network is shown, which the dereference below
    // relies on.
    if (!session->SelectGroup(event.GetString()))
        return;
    view->ColourPlatformButtons(*session->Shown());
    updateActionButtons();
}

void TarnmoorFrame::onPlatformClicked(wxCommandEvent& event)
{
    const Handling handling(*this);
    const int position = static_cast<int>(event.GetExtraLong());
    const int row = tarnmoor::RowOfPosition(position);
    // The exported event acts like a touch: not on a platform without a row, and not while the
    // platform's button is disabled (an action is on offer, or the locks forbid it).
    if (event.GetEventType() == wxEVT_PLATFORM_CLICKED && (row < 0 || !platformButton[row]->IsEnabled()))
        return;
    if (!session->TogglePlatform(position))
        return;
    // The colour is read back from the network after the toggle, not assumed from the touch.
    if (row >= 0)
        view->ColourPlatformButton(row, session->Shown()->GetPlatformSelected(position));
    updateActionButtons();
}

void TarnmoorFrame::onRevertive(wxNIEvent& event)
{
    // Takes the gate's scope alone and not Handling, which would draw the pending marks on each
    // revertive and so undo the gathering of bursts.
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    if (event.GetRevertiveType() == wxNIEvent::INFO)
    {
        onInfoRevertive(event);
        return;
    }
    applyPendingScreen();
    if (event.GetRevertiveType() == wxNIEvent::CLOSEDOWN)
        CloseOnRequest();
}

void TarnmoorFrame::onInfoRevertive(wxNIEvent& event)
{
    const tarnmoor::RevertiveOutcome outcome =
        session->OnInfoRevertive(event.GetDevice(), static_cast<int>(event.GetSlot()), event.GetData());
    if (outcome.kind == tarnmoor::SlotKind::SwitchField)
    {
        // Marking is all that happens here; the session's own state is already up to date.
        pendingScreen.MarkSwitchField(outcome.field);
        if (outcome.buttonsChanged)
            pendingScreen.MarkButtons(outcome.buttons);
        queueScreenUpdate();
        return;
    }
    // Everything else changes the screen at once, over what the switches marked before it.
    applyPendingScreen();
    if (outcome.kind == tarnmoor::SlotKind::AllowedNetworks)
        applyNetworkList(outcome.networkList, event.GetData());
    // Comes last, so that the plan is not overwritten by the reset buttons of a network page drawn
    // just above.
    if (outcome.buttonsChanged)
        applyButtons(outcome.buttons);
}

// The session decides whether the platform concerns the shown page. If so, the complete row is
// redrawn at once instead of being marked.
void TarnmoorFrame::onTxChainEvent(qvRadioPlatformEvent& event)
{
    const Handling handling(*this);
    const tarnmoor::TxChainOutcome outcome = session->OnTxChainEvent(event.GetPlatform());
    if (!outcome.applies)
        return;
    view->ShowRow(outcome.row.row, tarnmoor::PendingScreen::WholeRow(outcome.row));
    applyButtons(outcome.buttons);
}

void TarnmoorFrame::onBeforeTouch(wxCommandEvent&)
{
    applyPendingScreen();
}

void TarnmoorFrame::onClockTimer(wxTimerEvent&)
{
    // Read once for both labels, so that time and date cannot fall on different sides of midnight.
    const wxDateTime now = wxDateTime::Now();
    timeLabel->SetLabel(now.Format("%H:%M:%S"));
    dateLabel->SetLabel(now.Format("%d-%b-%Y"));
}

void TarnmoorFrame::onInactivityTimer(wxTimerEvent&)
{
    // Drawn first, so that the idle state passed below matches what is on the screen.
    applyPendingScreen();
    activity->OnInactivityTimer(pictureLoaded, session->LastButtons().idle);
}

void TarnmoorFrame::onCursorTimer(wxTimerEvent&)
{
    applyPendingScreen();
    activity->OnCursorTimer();
}

void TarnmoorFrame::onSetFocus(wxFocusEvent& event)
{
    applyPendingScreen();
    activity->OnActivate();
    event.Skip();
}

void TarnmoorFrame::onActivate(wxActivateEvent& event)
{
    // Harmless during construction: nothing is marked yet, so it returns before touching the view
    // or the session.
    applyPendingScreen();
    // Losing the activation is no sign of anyone at the screen.
    if (event.GetActive() && activity)
        activity->OnActivate();
    event.Skip();
}

void TarnmoorFrame::onQuit(wxCommandEvent&)
{
    CloseOnRequest();
}

void TarnmoorFrame::onAbout(wxCommandEvent&)
{
    const VantryClient* client = GetClient();
    const wxString text = wxString("Tarnmoor\n\n") + wxString::Format("Version: %d.%d.%d.%d", 1, 1, 7, 15) +
                          wxString::Format("\nqvni_kelm.dll V%s", client ? client->GetDllVersion() : wxString());
    MessageSink::Get().Show(text, "About", MessageSink::INFORMATION);
}

void TarnmoorFrame::onClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed goes through even without a request.
    if (event.CanVeto() && !closeRequested)
    {
        event.Veto();
        return;
    }
    // Destroy does not delete a top-level window on the spot, so the handlers still on the stack
    // can finish.
    Destroy();
}

// The toolkit stretches a frame's only child over the client area whenever the frame is sized;
// the resized layout places the main panel partly above the window instead. And a window sized
// before it is first on the screen appears at the size of its contents: the resized layout is
// applied again then (a few times at most, should the screen refuse).
void TarnmoorFrame::onSize(wxSizeEvent& event)
{
    // Skipping hands the event to the toolkit's default sizing, which is right for the normal
    // layout.
    if (!resizedLayout || !mainSwitcher)
    {
        event.Skip();
        return;
    }
    PlaceResizedMainPanel();
    // The counter moves only when the size is wrong, so values 0, 1 and 2 allow three retries and
    // it is never reset. They are queued, since resizing from inside a size event would nest
    // another one.
    if (event.GetSize() != ResizedWindowSize() && resizedLayoutRetries++ < 3)
        CallAfter([this] { ApplyResizedLayout(); });
}
