#include "TarnmoorFrame.h"

#include "MessageSink.h"
#include "TarnmoorIcon.xpm"

#include "qvcore/qvTouch.h"

#include <wx/accel.h>
#include <wx/datetime.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <cstdio>
#include <gtk/gtk.h>

wxDEFINE_EVENT(wxEVT_PLATFORM_CLICKED, wxCommandEvent);

// Allocated from the toolkit's counter at program start, in this order.
const long TarnmoorFrame::ID_LBL_WORKSTATION = wxNewId();
const long TarnmoorFrame::ID_LBL_TITLE = wxNewId();
const long TarnmoorFrame::ID_LBL_TIME = wxNewId();
const long TarnmoorFrame::ID_LBL_VERSION = wxNewId();
const long TarnmoorFrame::ID_LBL_DATE = wxNewId();
const long TarnmoorFrame::ID_LBL_ACCESSIBILITY = wxNewId();
const long TarnmoorFrame::ID_LBL_SUBTITLE = wxNewId();
const long TarnmoorFrame::ID_M_PLBL5 = wxNewId();
const long TarnmoorFrame::ID_STATICTEXT1 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN1 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN2 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN3 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN4 = wxNewId();
const long TarnmoorFrame::ID_PANEL_OUTPUT = wxNewId();
const long TarnmoorFrame::ID_STATICTEXT2 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN5 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN6 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN7 = wxNewId();
const long TarnmoorFrame::ID_PANEL_SUSTAIN = wxNewId();
const long TarnmoorFrame::ID_PANEL6 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL1 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL2 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL3 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL4 = wxNewId();
const long TarnmoorFrame::ID_PANEL1 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL8 = wxNewId();
const long TarnmoorFrame::ID_M_PEDT1 = wxNewId();
const long TarnmoorFrame::ID_PIN_KEYBOARD = wxNewId();
const long TarnmoorFrame::ID_PANEL2 = wxNewId();
const long TarnmoorFrame::ID_M_PSWP3 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL9 = wxNewId();
const long TarnmoorFrame::ID_PANEL3 = wxNewId();
const long TarnmoorFrame::ID_NETWORK_LIST = wxNewId();
const long TarnmoorFrame::ID_PANEL4 = wxNewId();
const long TarnmoorFrame::ID_M_PSWP4 = wxNewId();
const long TarnmoorFrame::ID_M_PBTN8 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL6 = wxNewId();
const long TarnmoorFrame::ID_PLATFORM_LIST = wxNewId();
const long TarnmoorFrame::ID_PANEL5 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL7 = wxNewId();
const long TarnmoorFrame::ID_PANEL7 = wxNewId();
const long TarnmoorFrame::ID_STATICBITMAP1 = wxNewId();
const long TarnmoorFrame::ID_PANEL8 = wxNewId();
const long TarnmoorFrame::ID_M_PLBL10 = wxNewId();
const long TarnmoorFrame::ID_PANEL9 = wxNewId();
const long TarnmoorFrame::ID_M_PSWP5 = wxNewId();
const long TarnmoorFrame::ID_TIMER_CLOCK = wxNewId();
const long TarnmoorFrame::ID_TIMER_INACTIVITY = wxNewId();
const long TarnmoorFrame::ID_MENU_ABOUT = wxNewId();
const long TarnmoorFrame::ID_TIMER_CURSOR = wxNewId();

wxBEGIN_EVENT_TABLE(TarnmoorFrame, wxFrame)
    EVT_ACTIVATE(TarnmoorFrame::onActivate)
wxEND_EVENT_TABLE()

namespace
{

constexpr int COMMAND_SLOT = 2;
// Command id of the accelerator that takes Alt+F4 away; nothing handles it.
constexpr int UNHANDLED_COMMAND = -3;
const wxColour HEADER_BACKGROUND(0, 128, 192);
const wxColour TITLE_BLUE(0, 0, 255);

wxFont fontOf(int points, bool bold, const wxString& face = "Arial")
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                  bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, face,
                  wxFONTENCODING_DEFAULT);
}

wxColour colourOf(const tarnmoor::Rgb& rgb)
{
    return wxColour(rgb.r, rgb.g, rgb.b);
}

// Bordered labels get their look in one fixed order: border, corner, text, face, font.
void styleBorderedLabel(qvLabel* label, const wxColour& text, const wxColour& face, const wxFont& font)
{
    label->SetBorderState(3);
    label->GetUiRect()->SetCornerRadius(0);
    if (text.IsOk())
        label->SetForegroundColour(text);
    if (face.IsOk())
        label->SetBackgroundColour(face);
    label->SetFont(font);
}

// Action buttons: created, disabled at once, then their colours in a fixed order.
qvButton* createActionButton(wxWindow* parent, long id, const wxString& label, const wxPoint& pos,
                             const wxString& name, const wxColour& face, const wxColour& selected,
                             const wxColour& flash, const wxColour& disabled,
                             const wxColour& disabledText = wxNullColour)
{
    auto* button = new qvButton(parent, id, label, pos, wxSize(120, 120), 0, wxDefaultValidator, name);
    button->Disable();
    button->SetBackgroundColour(face);
    button->SetColourSelected(selected);
    if (flash.IsOk())
        button->SetColourFlash(flash);
    button->SetColourDisabled(disabled);
    if (disabledText.IsOk())
        button->SetTextColourDisabled(disabledText);
    return button;
}

}  // namespace

// Lets the screen-activity rules drive one of the frame's timers.
class TarnmoorFrame::TimerAdapter : public ActivityTimer
{
public:
    explicit TimerAdapter(wxTimer& timer) : m_timer(timer) {}
    bool IsRunning() const override { return m_timer.IsRunning(); }
    void StartOnce(int milliseconds) override { m_timer.StartOnce(milliseconds); }
    void Stop() override { m_timer.Stop(); }

private:
    wxTimer& m_timer;
};

TarnmoorFrame::TarnmoorFrame(wxWindow* parent, unsigned device, bool resizedLayout, wxWindowID)
    : device(device), resizedLayout(resizedLayout)
{
    // 1. Members are set above; the studio pictures are JPEG files. (Registered once a program:
    // a window built again, as in the tests, must not add them twice.)
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();

    // 2. The window.
    Create(parent, wxID_ANY, "Tarnmoor", wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE, "wxID_ANY");
    SetClientSize(wxSize(1280, 968));
    Move(wxPoint(0, 0));
    SetBackgroundColour(wxColour(192, 192, 192));

    // 3. Pages and controls.
    CreateControls();

    // 4. Timers.
    clockTimer.SetOwner(this, ID_TIMER_CLOCK);
    clockTimer.Start(1000, wxTIMER_CONTINUOUS);
    inactivityTimer.SetOwner(this, ID_TIMER_INACTIVITY);

    // 5 and 6. Bindings, captions, accelerator (inside).
    BindEvents();

    // 7. Workstation labels.
    SetWorkstationLabels();

    // 8. Icon and the cursor timer.
    SetIcon(wxIcon(tarnmoor_icon_xpm));
    cursorTimer = new wxTimer(this, ID_TIMER_CURSOR);
    Connect(ID_TIMER_CURSOR, wxEVT_TIMER, wxTimerEventHandler(TarnmoorFrame::onCursorTimer));
    cursorTimerAdapter = std::make_unique<TimerAdapter>(*cursorTimer);
    inactivityTimerAdapter = std::make_unique<TimerAdapter>(inactivityTimer);
    activity = std::make_unique<ScreenActivity>(static_cast<ActivityScreen&>(*this),
                                                *cursorTimerAdapter, *inactivityTimerAdapter);

    // 9. From now on the application's event filter acts.
    ready = true;

    // 10. The platform rows.
    CreatePlatformRows();

    // 11 to 13. Configuration, the not-defined page, registration and the first poll.
    LoadConfigurationAtStart();

    // 14. Inactivity counts from here.
    activity->Start();

    // 15. The resized layout of the Eastholm site.
    if (resizedLayout)
        applyResizedLayout();
}

void TarnmoorFrame::applyResizedLayout()
{
    SetSize(wxSize(1280, 870));
    // The toolkit keeps the client area's first size as the request of the window's contents,
    // and the window system would keep the window at that height however wx is sized: the
    // request and the native window follow the resized layout too.
    gtk_widget_set_size_request(m_wxwindow, 1280, 870);
    gtk_window_resize(GTK_WINDOW(m_widget), 1280, 870);
    Move(wxPoint(0, 102));
    mainSwitcher->Move(wxPoint(0, -80));
    mainSwitcher->SetSize(wxSize(1280, 960));
}

TarnmoorFrame::~TarnmoorFrame()
{
    ready = false;
    if (destroyedCallback)
        destroyedCallback();
    // The model outlives the window: nothing may post to it any more.
    if (session && session->TxNetwork())
        session->TxNetwork()->SetPlatformsHandler(nullptr);
    delete cursorTimer;
    if (VantryClient* client = GetClient())
        client->Cleanup();
}

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::CreateControls()
{
    mainSwitcher = new qvSwitcherPanel(this, ID_M_PSWP5, wxPoint(0, 0), wxSize(1280, 968), 7, "ID_M_PSWP5");
    mainSwitcher->SetPageNameStyle(0);
    operatingPage = new wxPanel(mainSwitcher, ID_PANEL7, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL,
                                "ID_PANEL7");
    CreateHeaderBand();
    CreateSwitchingBox();
    CreatePlatformArea();
    CreateNetworkChoice();
    CreateBottom();
    CreatePictureAndWarningPages();
    mainSwitcher->AddPage(operatingPage, "Active", true);
    mainSwitcher->AddPage(picturePage, "Page name", false);
    mainSwitcher->AddPage(warningPage, "Page name", false);
}

void TarnmoorFrame::CreateHeaderBand()
{
    const auto header = [this](long id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                               long style, int points, const wxString& name) {
        auto* label = new wxStaticText(operatingPage, id, caption, pos, size, style | wxST_NO_AUTORESIZE, name);
        label->SetForegroundColour(*wxWHITE);
        label->SetBackgroundColour(HEADER_BACKGROUND);
        label->SetFont(fontOf(points, false));
        return label;
    };
    const long left = wxALIGN_LEFT | wxBORDER_NONE;
    const long centred = wxALIGN_CENTRE_HORIZONTAL;
    workstationLabel = header(ID_LBL_WORKSTATION, " Workstation", wxPoint(0, 0), wxSize(192, 20), left, 12,
                              "ID_LBL_WORKSTATION");
    titleLabel = header(ID_LBL_TITLE, "Tarnmoor", wxPoint(192, 0), wxSize(896, 40), centred | wxBORDER_NONE, 20,
                        "ID_LBL_TITLE");
    timeLabel = header(ID_LBL_TIME, "Time", wxPoint(1089, 0), wxSize(191, 30), centred, 18, "ID_LBL_TIME");
    versionLabel = header(ID_LBL_VERSION, " Version", wxPoint(0, 20), wxSize(192, 20), left, 12,
                          "ID_LBL_VERSION");
    dateLabel = header(ID_LBL_DATE, "Date", wxPoint(1089, 31), wxSize(191, 29), centred, 18, "ID_LBL_DATE");
    accessibilityLabel = header(ID_LBL_ACCESSIBILITY, " Accessibility Mode ", wxPoint(0, 40), wxSize(192, 20),
                                left, 12, "ID_LBL_ACCESSIBILITY");
    subtitleLabel = header(ID_LBL_SUBTITLE, "", wxPoint(192, 40), wxSize(896, 20), centred | wxBORDER_NONE, 14,
                           "ID_LBL_SUBTITLE");
}

void TarnmoorFrame::CreateSwitchingBox()
{
    switchingBox = new wxPanel(operatingPage, ID_PANEL6, wxPoint(880, 180), wxSize(360, 630),
                               wxBORDER_SIMPLE | wxTAB_TRAVERSAL, "ID_PANEL6");
    switchingTitle = new qvLabel(switchingBox, ID_M_PLBL5, "Network Switching", wxPoint(5, 5), wxSize(350, 30), 0,
                                 "ID_M_PLBL5");
    styleBorderedLabel(switchingTitle, *wxWHITE, TITLE_BLUE, fontOf(14, true));

    const wxColour grey(0x90, 0x90, 0x90);
    outputPanel = new qvPanel(switchingBox, ID_PANEL_OUTPUT, wxPoint(5, 50), wxSize(160, 572), 0, "");
    outputPanel->SetBackgroundColour(wxColour(144, 144, 144));
    outputPanel->SetFont(fontOf(10, true));
    outputTitle = new wxStaticText(outputPanel, ID_STATICTEXT1, "Studio Output", wxPoint(10, 10), wxSize(140, 30),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "ID_STATICTEXT1");
    outputTitle->SetForegroundColour(*wxWHITE);
    outputTitle->SetFont(fontOf(12, true));
    acceptButton = createActionButton(outputPanel, ID_M_PBTN1, "Accept", wxPoint(20, 50), "ID_M_PBTN1",
                                      wxColour(40, 100, 40), wxColour("#145014"), wxNullColour, grey,
                                      wxColour("#FFFFFF"));
    releaseButton = createActionButton(outputPanel, ID_M_PBTN2, "Release", wxPoint(20, 180), "ID_M_PBTN2",
                                       wxColour(40, 40, 100), wxColour("#141450"), wxNullColour, grey);
    executeButton = createActionButton(outputPanel, ID_M_PBTN3, "Execute", wxPoint(20, 310), "ID_M_PBTN3",
                                       wxColour(200, 40, 40), wxColour("#962828"), wxColour("#FF0000"), grey);
    snatchbackButton = createActionButton(outputPanel, ID_M_PBTN4, "Snatchback", wxPoint(20, 440), "ID_M_PBTN4",
                                          wxColour(200, 40, 40), wxColour("#962828"), wxColour("#FF6464"), grey);

    sustainPanel = new qvPanel(switchingBox, ID_PANEL_SUSTAIN, wxPoint(195, 50), wxSize(160, 572), 0, "");
    sustainPanel->SetBackgroundColour(wxColour(144, 144, 144));
    sustainPanel->SetFont(fontOf(10, true));
    sustainTitle = new wxStaticText(sustainPanel, ID_STATICTEXT2, "Sustaining Source", wxPoint(10, 10),
                                    wxSize(140, 40), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE,
                                    "ID_STATICTEXT2");
    sustainTitle->SetForegroundColour(*wxWHITE);
    sustainTitle->SetFont(fontOf(12, true));
    sustainButton = createActionButton(sustainPanel, ID_M_PBTN5, "Sustain", wxPoint(20, 50), "ID_M_PBTN5",
                                       wxColour(40, 100, 40), wxColour("#FF5014"), wxNullColour, grey);
    sustainReleaseButton = createActionButton(sustainPanel, ID_M_PBTN6, "Release", wxPoint(20, 180), "ID_M_PBTN6",
                                              wxColour(40, 40, 100), wxColour("#141450"), wxNullColour, grey);
    sustainExecuteButton = createActionButton(sustainPanel, ID_M_PBTN7, "Execute", wxPoint(20, 310), "ID_M_PBTN7",
                                              wxColour(200, 40, 40), wxColour("#962828"), wxColour("#FF0000"),
                                              grey);
}

void TarnmoorFrame::CreatePlatformArea()
{
    platformSwitcher = new qvSwitcherPanel(operatingPage, ID_M_PSWP3, wxPoint(10, 180), wxSize(825, 500),
                                           wxBORDER_SIMPLE | 1, "ID_M_PSWP3");
    platformSwitcher->SetPageNameStyle(0);

    platformPage = new wxPanel(platformSwitcher, ID_PANEL1, wxPoint(0, 0), wxSize(850, 611), wxTAB_TRAVERSAL,
                               "ID_PANEL1");
    platformPage->SetFont(fontOf(12, true));
    const struct
    {
        long id;
        const char* caption;
        int x;
        int width;
        const char* name;
    } headers[] = {{ID_M_PLBL1, "Platform", 5, 200, "ID_M_PLBL1"},
                   {ID_M_PLBL2, "Now", 208, 200, "ID_M_PLBL2"},
                   {ID_M_PLBL3, "Next", 411, 200, "ID_M_PLBL3"},
                   {ID_M_PLBL4, "Status", 614, 206, "ID_M_PLBL4"}};
    for (size_t i = 0; i < columnHeaders.size(); ++i)
    {
        columnHeaders[i] = new qvLabel(platformPage, headers[i].id, headers[i].caption, wxPoint(headers[i].x, 5),
                                       wxSize(headers[i].width, 30), 0, headers[i].name);
        styleBorderedLabel(columnHeaders[i], *wxWHITE, TITLE_BLUE, fontOf(14, true));
    }

    pinPage = new wxPanel(platformSwitcher, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL2");
    pinTitle = new qvLabel(pinPage, ID_M_PLBL8, "Enter PIN to release sustaining source", wxPoint(200, 100),
                           wxSize(400, 50), 0, "ID_M_PLBL8");
    styleBorderedLabel(pinTitle, wxNullColour, HEADER_BACKGROUND, fontOf(14, true));
    pinEdit = new qvEdit(pinPage, ID_M_PEDT1, "", wxPoint(205, 155), wxSize(255, 50), 0, wxDefaultValidator,
                         "ID_M_PEDT1");
    pinEdit->SetFont(fontOf(14, true));
    pinEdit->SetFocusedBackground(wxColour("#FFFFB3"));
    pinEdit->SetFocusedForeground(wxColour("#000000"));
    pinEdit->SetBorderStyle(1, 1);
    // Someone may be looking over the operator's shoulder.
    pinEdit->SetMasked(true);
    pinKeyboard = new qvKeyboard(pinPage, ID_PIN_KEYBOARD, wxPoint(200, 208), wxSize(400, 300), 5, false);
    pinKeyboard->SetForegroundColour(*wxWHITE);
    pinKeyboard->SetBackgroundColour(wxColour(240, 240, 240));
    pinKeyboard->SetFont(fontOf(12, true));
    pinKeyboard->SetTarget(pinEdit);

    platformSwitcher->AddPage(platformPage, "Platforms", true);
    platformSwitcher->AddPage(pinPage, "Page name", false);
}

void TarnmoorFrame::CreateNetworkChoice()
{
    networkSwitcher = new qvSwitcherPanel(operatingPage, ID_M_PSWP4, wxPoint(10, 80), wxSize(1130, 64), 5,
                                          "ID_M_PSWP4");
    networkSwitcher->SetPageNameStyle(0);
    networkTitlePage = new wxPanel(networkSwitcher, ID_PANEL3, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                   "ID_PANEL3");
    networkNameLabel = new qvLabel(networkTitlePage, ID_M_PLBL9, "", wxPoint(2, 2), wxSize(1126, 60), 0,
                                   "ID_M_PLBL9");
    styleBorderedLabel(networkNameLabel, *wxWHITE, wxColour(0, 128, 0), fontOf(18, true));
    networkListPage = new wxPanel(networkSwitcher, ID_PANEL4, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                  "ID_PANEL4");
    networkList = new qvList(networkListPage, ID_NETWORK_LIST, wxPoint(0, 0), wxSize(1130, 64), 1, 0,
                             wxSize(100, 60), 8, wxSize(2, 2));
    networkList->SetBackgroundColour(wxColour(240, 240, 240));
    networkList->SetFont(fontOf(12, true));
    networkList->SetButtonColour(wxColour("#5959FF"));
    networkList->SetPressedButtonColour(wxColour("#0000D2"));
    networkList->SetSelectedButtonColour(wxColour("#DDDD00"));
    networkList->SetDisabledColour(wxColour("#909090"));
    networkSwitcher->AddPage(networkTitlePage, "Title", false);
    networkSwitcher->AddPage(networkListPage, "Page name", false);

    changeNetworkButton = new qvButton(operatingPage, ID_M_PBTN8, "Change Network", wxPoint(1140, 82),
                                       wxSize(100, 60), 0, wxDefaultValidator, "ID_M_PBTN8");
    changeNetworkButton->SetFont(fontOf(14, true));
    changeNetworkButton->SetColourSelected(wxColour("#808080"));
    changeNetworkButton->SetColourDisabled(wxColour("#808080"));
}

void TarnmoorFrame::CreateBottom()
{
    selectPlatformsBox = new wxPanel(operatingPage, ID_PANEL5, wxPoint(10, 825), wxSize(800, 105), wxBORDER_SIMPLE,
                                     "ID_PANEL5");
    selectPlatformsTitle = new qvLabel(selectPlatformsBox, ID_M_PLBL6, "Select Platforms", wxPoint(5, 5),
                                       wxSize(790, 32), 0, "ID_M_PLBL6");
    styleBorderedLabel(selectPlatformsTitle, *wxWHITE, TITLE_BLUE, fontOf(14, true));
    groupList = new qvList(selectPlatformsBox, ID_PLATFORM_LIST, wxPoint(5, 40), wxSize(788, 60), 0, 0,
                           wxSize(100, 60), 8, wxSize(-1, -1));
    groupList->SetBackgroundColour(wxColour(240, 240, 240));
    groupList->SetFont(fontOf(12, true));
    groupList->SetButtonColour(wxColour("#008C46"));
    groupList->SetDisabledColour(wxColour("#909090"));
    groupList->Disable();

    audioMessage = new qvLabel(operatingPage, ID_M_PLBL7, "Waiting on audio comparison", wxPoint(10, 690),
                               wxSize(825, 100), 0, "ID_M_PLBL7");
    styleBorderedLabel(audioMessage, wxNullColour, wxNullColour, fontOf(28, true));
    audioMessage->Hide();
}

void TarnmoorFrame::CreatePictureAndWarningPages()
{
    picturePage = new wxPanel(mainSwitcher, ID_PANEL8, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL8");
    studioPicture = new wxStaticBitmap(picturePage, ID_STATICBITMAP1, wxNullBitmap, wxPoint(0, 0),
                                       wxSize(1280, 968), wxBORDER_SIMPLE, "ID_STATICBITMAP1");
    warningPage = new wxPanel(mainSwitcher, ID_PANEL9, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                              "ID_PANEL9");
    warningPage->SetBackgroundColour(wxColour(255, 0, 0));
    warningLabel = new qvLabel(warningPage, ID_M_PLBL10, "Not Defined As A Studio Source!", wxDefaultPosition,
                               wxSize(1280, 968), 0, "ID_M_PLBL10");
    styleBorderedLabel(warningLabel, *wxWHITE, wxColour(128, 0, 0), fontOf(48, true, "Verdana"));
}

void TarnmoorFrame::CreatePlatformRows()
{
    for (int r = 0; r < ROWS; ++r)
    {
        const int y = 55 + 70 * r;
        const auto cell = [this, y](const wxString& caption, int x, int width, const wxColour& face,
                                    const wxString& name) {
            auto* label = new qvLabel(platformPage, wxWindow::NewControlId(), caption, wxPoint(x, y + 2),
                                      wxSize(width, 60), 0, name);
            label->SetForegroundColour(wxColour(255, 255, 255));
            label->SetBackgroundColour(face);
            return label;
        };
        sourceCell[r] = cell("?", 208, 200, wxColour(0, 0, 0), "ID_M_PLBL1");
        nextCell[r] = cell("?", 411, 200, wxColour(0, 0, 0), "ID_M_PLBL2");
        statusCell[r] = cell("?", 614, 178, wxColour(128, 128, 128), "ID_M_PLBL3");
        comparisonCell[r] = cell("", 794, 25, wxColour(0, 0, 0), "ID_M_PLBL7");
        comparisonCell[r]->SetBorderState(2);

        rowPanel[r] = new wxPanel(platformPage, wxWindow::NewControlId(), wxPoint(5, y), wxSize(200, 64),
                                  wxTAB_TRAVERSAL, "ID_PANEL1");
        rowPanel[r]->SetBackgroundColour(wxColour(174, 0, 0));
        platformButton[r] = new qvButton(rowPanel[r], wxWindow::NewControlId(), "Button", wxPoint(3, 3),
                                         wxSize(194, 58), 0, wxDefaultValidator, "ID_M_PBTN1");
        platformButton[r]->SetBackgroundColour(wxColour(176, 176, 176));
        platformButton[r]->SetColourDisabled(wxColour("#303030"));
        platformButton[r]->SetTextColourDisabled(wxColour("#303030"));
        platformButton[r]->SetIntData(0);
        Connect(platformButton[r]->GetId(), wxEVT_BUTTON, wxCommandEventHandler(TarnmoorFrame::onPlatformClicked));
        showRow(r, false);
    }
}

void TarnmoorFrame::BindEvents()
{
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
    Connect(wxID_ANY, wxEVT_SET_FOCUS, wxFocusEventHandler(TarnmoorFrame::onSetFocus));

    titleLabel->SetLabel("Studio Radio Tx Control");
    const VantryClient* client = GetClient();
    SetTitle(tarnmoor::WindowCaption(client ? client->GetWorkstation() : 0));

    Connect(wxID_ANY, wxEVT_NI_ROUTER, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_INFO, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_GPI, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_DISCONNECT, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_ANY, wxEVT_NI_DB, wxNIEventHandler(TarnmoorFrame::onRevertive));
    Connect(wxID_CLOSE, wxEVT_MENU, wxCommandEventHandler(TarnmoorFrame::onQuit));
    Connect(ID_MENU_ABOUT, wxEVT_MENU, wxCommandEventHandler(TarnmoorFrame::onAbout));
    Connect(wxID_ANY, wxEVT_PLATFORM_CLICKED, wxCommandEventHandler(TarnmoorFrame::onPlatformClicked));
    // A touch acts on the latest state: what the switches marked is shown before it is judged.
    Bind(wxEVT_BEFORE_TOUCH, &TarnmoorFrame::onBeforeTouch, this);
    Bind(wxEVT_RP_ALARM, &TarnmoorFrame::onTxChainEvent, this);
    Bind(wxEVT_RP_TXS, &TarnmoorFrame::onTxChainEvent, this);
    // On Linux the window manager owns Alt+F4 and asks the window to close: only Quit and the
    // control system's close-down may close it.
    Bind(wxEVT_CLOSE_WINDOW, &TarnmoorFrame::onClose, this);
    // The toolkit stretches a frame's only child over the client area whenever the frame is
    // sized; the resized layout places the main panel partly above the window instead. And a
    // window sized before it is first on the screen appears at the size of its contents: the
    // resized layout is applied again then (a few times at most, should the screen refuse).
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (!resizedLayout || !mainSwitcher)
        {
            event.Skip();
            return;
        }
        mainSwitcher->SetSize(0, -80, 1280, 960);
        if (event.GetSize() != wxSize(1280, 870) && resizedLayoutRetries++ < 3)
            CallAfter([this] { applyResizedLayout(); });
    });

    // 6. Alt+F4 turns into a command nobody handles.
    wxAcceleratorEntry entries[1];
    entries[0].Set(wxACCEL_ALT, WXK_F4, UNHANDLED_COMMAND);
    SetAcceleratorTable(wxAcceleratorTable(1, entries));
}

void TarnmoorFrame::SetWorkstationLabels()
{
    const VantryClient* client = GetClient();
    const int workstation = client ? client->GetWorkstation() : 0;
    versionLabel->SetLabel(tarnmoor::VersionLabel());
    const wxString name = client ? tarnmoor::WorkstationName(client->GetKELMVersion(), resizedLayout,
                                                             client->GetConfigPath(), workstation)
                                 : wxString();
    workstationLabel->SetLabel(tarnmoor::WorkstationLabel(name, workstation));
    accessibilityLabel->SetLabel("");
}

void TarnmoorFrame::LoadConfigurationAtStart()
{
    VantryClient* client = GetClient();
    const int workstation = client ? client->GetWorkstation() : 0;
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
        client->InfoPoll(device, loaded.allowedNetworksSlot, loaded.allowedNetworksSlot, 0, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Program-level operations
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::SetAccessibility(bool on)
{
    accessibility = on;
    accessibilityLabel->SetLabel(on ? " Accessibility Mode" : "");
    accessibilityLabel->SetBackgroundColour(on ? wxColour(128, 0, 0) : wxColour(0, 128, 192));
    accessibilityLabel->Refresh();
}

void TarnmoorFrame::wake(bool fromMouseMove)
{
    applyPendingScreen();
    activity->Wake(fromMouseMove);
}

bool TarnmoorFrame::MouseMoveCounts(const wxPoint& screenPosition)
{
    return activity->MoveCounts(screenPosition.x, screenPosition.y);
}

void TarnmoorFrame::CloseOnRequest()
{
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

void TarnmoorFrame::SetPointerVisible(bool visible)
{
    SetCursor(visible ? wxNullCursor : wxCursor(wxCURSOR_BLANK));
}

void TarnmoorFrame::showRow(int row, bool show)
{
    if (row < 0 || row >= ROWS)
        return;
    for (wxWindow* control : std::initializer_list<wxWindow*>{rowPanel[row], platformButton[row], sourceCell[row],
                                                              nextCell[row], statusCell[row], comparisonCell[row]})
        control->Show(show);
}

// ---------------------------------------------------------------------------------------------
// Applying the core's results
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::applyButtonLook(qvButton* button, const tarnmoor::ButtonLook& look)
{
    button->SetLabel(look.label);
    if (look.colour)
        button->SetBackgroundColour(colourOf(*look.colour));
    if (look.selectedColour)
        button->SetColourSelected(colourOf(*look.selectedColour));
    if (look.tag)
        button->SetIntData(*look.tag);
    if (look.flashing)
        button->StartFlashing(qvFlashing::DEFAULT_PERIOD_MS);
    else
        button->StopFlashing();
    button->Enable(look.enabled);
}

void TarnmoorFrame::applyButtons(const tarnmoor::ButtonPlan& plan)
{
    using tarnmoor::ActionButton;
    applyButtonLook(acceptButton, plan.Button(ActionButton::Accept));
    applyButtonLook(releaseButton, plan.Button(ActionButton::Release));
    applyButtonLook(executeButton, plan.Button(ActionButton::Execute));
    applyButtonLook(snatchbackButton, plan.Button(ActionButton::Snatchback));
    applyButtonLook(sustainButton, plan.Button(ActionButton::Sustain));
    applyButtonLook(sustainReleaseButton, plan.Button(ActionButton::SustainRelease));
    applyButtonLook(sustainExecuteButton, plan.Button(ActionButton::SustainExecute));
    applyAudioMessage(plan.audioMessage);
    if (!plan.idle)
        activity->LeavePictureForAction();
    changeNetworkButton->Enable(plan.networkControlsEnabled);
    networkList->Enable(plan.networkControlsEnabled);
    groupList->EnableAll(plan.networkControlsEnabled);
    if (session->Shown())
        for (int r = 0; r < ROWS; ++r)
            platformButton[r]->Enable(plan.platformButtonEnabled[r]);
}

void TarnmoorFrame::applyAudioMessage(const tarnmoor::AudioMessageLook& look)
{
    if (look.shown)
    {
        audioMessage->SetLabel(look.text);
        audioMessage->SetBackgroundColour(colourOf(look.background));
    }
    audioMessage->Show(look.shown);
}

void TarnmoorFrame::updateActionButtons()
{
    applyButtons(session->UpdateActionButtons());
}

void TarnmoorFrame::applyRow(int r, const tarnmoor::PendingScreen::Row& cells)
{
    if (r < 0 || r >= ROWS)
        return;
    if (cells.source)
    {
        sourceCell[r]->SetLabel(cells.source->text);
        sourceCell[r]->SetBackgroundColour(colourOf(cells.source->background));
    }
    if (cells.next)
    {
        nextCell[r]->SetLabel(cells.next->text);
        nextCell[r]->SetBackgroundColour(colourOf(cells.next->background));
    }
    if (cells.status)
    {
        statusCell[r]->SetLabel(cells.status->text);
        statusCell[r]->SetBackgroundColour(colourOf(cells.status->background));
        if (cells.nextFlashing)
            nextCell[r]->StartFlashing(qvFlashing::DEFAULT_PERIOD_MS);
        else
            nextCell[r]->StopFlashing();
    }
    if (cells.comparison)
    {
        comparisonCell[r]->SetBackgroundColour(colourOf(cells.comparison->background));
        if (!cells.comparison->known)
            audioMessage->Hide();
    }
}

void TarnmoorFrame::queueScreenUpdate()
{
    if (screenUpdateQueued)
        return;
    screenUpdateQueued = true;
    CallAfter([this] {
        screenUpdateQueued = false;
        applyPendingScreen();
    });
}

void TarnmoorFrame::applyPendingScreen()
{
    if (pendingScreen.Empty())
        return;
    const tarnmoor::PendingScreen pending = pendingScreen.Take();
    if (pending.LeavePinPage())
        platformSwitcher->ChangeSelection(0);
    for (int r = 0; r < ROWS; ++r)
        if (pending.DeselectedRows()[r])
            platformButton[r]->SetBackgroundColour(colourOf(tarnmoor::PlatformButtonColour(false)));
    for (int r = 0; r < ROWS; ++r)
        applyRow(r, pending.Rows()[r]);
    if (pending.StudioOutputChanged())
        updateNetworkName();
    if (pending.SustainPanelChanged())
        sustainPanel->Show(tarnmoor::SustainPanelShown(session->Shown()));
    // The session's plan is the last one marked: everything else that recomputes it applies
    // what is pending first.
    if (pending.ButtonsMarked())
        applyButtons(pending.ButtonsAfter(session->LastButtons()));
    if (pending.AnyPlanBusy())
        activity->LeavePictureForAction();
}

void TarnmoorFrame::updateNetworkName()
{
    const Network* shown = session->Shown();
    networkNameLabel->SetLabel(shown ? shown->GetName() : wxString());
    networkNameLabel->SetBackgroundColour(colourOf(session->StudioOutput().NameColour()));
}

void TarnmoorFrame::recolourPlatformButtons()
{
    const Network* shown = session->Shown();
    if (!shown)
        return;
    for (int r = 0; r < ROWS; ++r)
        if (shown->FindPlatform(r + 1) != shown->GetPlatformsEnd())
            platformButton[r]->SetBackgroundColour(
                colourOf(tarnmoor::PlatformButtonColour(shown->GetPlatformSelected(r + 1))));
}

void TarnmoorFrame::applyNetworkPage(const tarnmoor::NetworkPagePlan& plan)
{
    VantryClient* client = GetClient();
    groupList->Clear();
    if (plan.networkShown)
    {
        if (client && plan.pinSlotToPoll > 0)
            client->InfoPoll(device, plan.pinSlotToPoll, plan.pinSlotToPoll, 0, false);
        groupList->Enable();
        for (const wxString& item : plan.groupItems)
            groupList->AddButton(item);
    }
    for (int r = 0; r < ROWS; ++r)
    {
        if (!plan.rows[r])
            continue;
        const tarnmoor::RowFill& fill = *plan.rows[r];
        platformButton[r]->Enable();
        platformButton[r]->SetBackgroundColour(colourOf(fill.buttonColour));
        platformButton[r]->SetLabel(fill.label);
        platformButton[r]->SetIntData(fill.position);
        rowPanel[r]->SetBackgroundColour(colourOf(tarnmoor::colour::kRowPanel));
        showRow(r, true);
    }
    if (client)
        for (const auto& transaction : plan.pollTransactions)
        {
            client->StartPollTransaction(device);
            for (const auto& slots : transaction)
                client->InfoPoll(device, slots.first, slots.second, 0, false);
            client->SendPollTransaction(device);
        }
    applyButtons(tarnmoor::ResetButtonPlan());

    const tarnmoor::BlankRowLook blank;
    for (int r = 0; r < ROWS; ++r)
    {
        if (plan.rows[r])
            continue;
        rowPanel[r]->Hide();
        platformButton[r]->SetLabel("");
        platformButton[r]->Disable();
        platformButton[r]->SetBackgroundColour(colourOf(blank.buttonBackground));
        sourceCell[r]->SetLabel("");
        sourceCell[r]->SetBackgroundColour(colourOf(blank.sourceBackground));
        nextCell[r]->SetLabel("");
        nextCell[r]->SetBackgroundColour(colourOf(blank.nextBackground));
        nextCell[r]->StopFlashing();
        statusCell[r]->SetLabel("");
        statusCell[r]->SetBackgroundColour(colourOf(blank.statusBackground));
        comparisonCell[r]->SetBackgroundColour(colourOf(blank.comparisonBackground));
        showRow(r, false);
    }

    wxBitmap picture;
    if (!plan.picturePath.empty())
    {
        wxLogNull quiet;
        wxImage image;
        if (image.LoadFile(plan.picturePath, wxBITMAP_TYPE_JPEG))
            picture = wxBitmap(image);
    }
    pictureLoaded = picture.IsOk();
    studioPicture->SetBitmap(picture);
    studioPicture->Refresh();
}

void TarnmoorFrame::selectNetwork(Network* network)
{
    platformSwitcher->ChangeSelection(0);
    networkSwitcher->ChangeSelection(0);
    platformPage->Enable();
    audioMessage->Hide();
    groupList->EnableAll(true);
    networkNameLabel->SetLabel("");
    VantryClient* client = GetClient();
    const tarnmoor::NetworkPagePlan plan =
        session->ShowNetwork(network, client ? client->GetRootPath() : wxString());
    updateNetworkName();
    applyNetworkPage(plan);
    // The new page was drawn as if idle; let the locks and the selection decide at once.
    updateActionButtons();
}

void TarnmoorFrame::dropShownNetwork()
{
    applyNetworkPage(session->DropShownNetwork());
    updateNetworkName();
}

void TarnmoorFrame::applyNetworkList(const tarnmoor::NetworkListPlan& plan, const wxString& text)
{
    if (plan.unchanged)
        return;
    networkList->Freeze();
    networkList->Clear();
    if (plan.dropShown)
        dropShownNetwork();
    for (Network* network : plan.items)
        networkList->AddButton(network->GetName(), wxNullBitmap, wxNullColour, wxNullColour, true, network);
    networkList->Thaw();
    session->SetAllowedNetworksText(text);
    if (plan.selectFirst && !session->Shown())
        selectNetwork(plan.selectFirst);
    else if (plan.dropShown)
        updateActionButtons();
}

void TarnmoorFrame::writeCommand(const wxString& command)
{
    if (VantryClient* client = GetClient())
        client->InfoWrite(device, COMMAND_SLOT, command, false);
}

void TarnmoorFrame::perform(const tarnmoor::ClickDecision& decision)
{
    switch (decision.kind)
    {
    case tarnmoor::ClickDecision::Write:
        writeCommand(decision.command);
        break;
    case tarnmoor::ClickDecision::AskPin:
        platformSwitcher->ChangeSelection(1);
        pinEdit->Clear();
        pinEdit->SetFocus();
        break;
    case tarnmoor::ClickDecision::Nothing:
        break;
    }
}

void TarnmoorFrame::reload()
{
    applyPendingScreen();
    const tarnmoor::LoadResult loaded = session->Reload();
    for (const wxString& line : loaded.debugLines)
        debug(line);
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
// Handlers. Each runs inside a handler scope of the reload gate: a reload asked for while it
// runs waits until it has finished.
// ---------------------------------------------------------------------------------------------

void TarnmoorFrame::onAcceptClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnAcceptClicked(acceptButton->GetLabel()));
}

void TarnmoorFrame::onReleaseClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnReleaseClicked(releaseButton->GetLabel()));
}

void TarnmoorFrame::onSustainClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnSustainClicked(sustainButton->GetLabel()));
}

void TarnmoorFrame::onSustainReleaseClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnSustainReleaseClicked(sustainReleaseButton->GetLabel()));
}

void TarnmoorFrame::onExecuteClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnExecuteClicked(executeButton->GetIntData()));
}

void TarnmoorFrame::onSustainExecuteClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnExecuteClicked(sustainExecuteButton->GetIntData()));
}

void TarnmoorFrame::onSnatchbackClicked(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    perform(session->OnSnatchbackClicked());
}

void TarnmoorFrame::onPinEntered(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    const tarnmoor::PinDecision decision = session->OnPinEntered(pinEdit->GetValue());
    if (!decision.command.empty())
        writeCommand(decision.command);
    if (decision.leavePinPage)
        platformSwitcher->ChangeSelection(0);
}

void TarnmoorFrame::onNetworkSelected(wxCommandEvent& event)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    auto* network = static_cast<Network*>(event.GetClientData());
    if (network && network->IsCurrent())
        selectNetwork(network);
}

void TarnmoorFrame::onChangeNetwork(wxCommandEvent&)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    const bool showList = networkSwitcher->GetSelection() == 0;
    networkSwitcher->ChangeSelection(showList ? 1 : 0);
    platformPage->Enable(!showList);
    groupList->EnableAll(!showList);
}

void TarnmoorFrame::onGroupSelected(wxCommandEvent& event)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    if (!session->SelectGroup(event.GetString()))
        return;
    recolourPlatformButtons();
    updateActionButtons();
}

void TarnmoorFrame::onPlatformClicked(wxCommandEvent& event)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    const int position = static_cast<int>(event.GetExtraLong());
    const int row = tarnmoor::RowOfPosition(position);
    // The exported event acts like a touch: not on a platform without a row, and not while the
    // platform's button is disabled (an action is on offer, or the locks forbid it).
    if (event.GetEventType() == wxEVT_PLATFORM_CLICKED && (row < 0 || !platformButton[row]->IsEnabled()))
        return;
    if (!session->TogglePlatform(position))
        return;
    if (row >= 0)
        platformButton[row]->SetBackgroundColour(
            colourOf(tarnmoor::PlatformButtonColour(session->Shown()->GetPlatformSelected(position))));
    updateActionButtons();
}

void TarnmoorFrame::onRevertive(wxNIEvent& event)
{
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
    if (outcome.buttonsChanged)
        applyButtons(outcome.buttons);
}

void TarnmoorFrame::onTxChainEvent(qvRadioPlatformEvent& event)
{
    tarnmoor::ReloadGate::HandlerScope scope(session->Gate());
    applyPendingScreen();
    const tarnmoor::TxChainOutcome outcome = session->OnTxChainEvent(event.GetPlatform());
    if (!outcome.applies)
        return;
    applyRow(outcome.row.row, tarnmoor::PendingScreen::WholeRow(outcome.row));
    applyButtons(outcome.buttons);
}

void TarnmoorFrame::onBeforeTouch(wxCommandEvent&)
{
    applyPendingScreen();
}

void TarnmoorFrame::onClockTimer(wxTimerEvent&)
{
    const wxDateTime now = wxDateTime::Now();
    timeLabel->SetLabel(now.Format("%H:%M:%S"));
    dateLabel->SetLabel(now.Format("%d-%b-%Y"));
}

void TarnmoorFrame::onInactivityTimer(wxTimerEvent&)
{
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
    if (event.CanVeto() && !closeRequested)
    {
        event.Veto();
        return;
    }
    Destroy();
}
