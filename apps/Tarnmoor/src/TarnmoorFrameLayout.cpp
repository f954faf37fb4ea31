/*
 * Builds the window and its controls at fixed pixel positions on a 1280 by 968 area, without
 * sizers. The derived frame calls CreateBorderlessWindow, then CreateControls, and later
 * CreatePlatformRows, which hangs its cells on the platform page made before. One main switcher
 * holds the operating page, the studio picture and the warning page; smaller switchers inside the
 * operating page exchange platforms with PIN entry and the network name with the network list.
 * ApplyResizedLayout shifts the finished main panel instead of laying the controls out again.
 */
#include "TarnmoorFrameLayout.h"

#include "WindowSystem.h"

#include <initializer_list>

// Allocated from the toolkit's counter at program start, in this order.
const long TarnmoorFrameLayout::ID_LBL_WORKSTATION = wxNewId();
// Within one source file such constants are initialised from top to bottom, so moving a line
// changes the numbers of those after it. Code should use the names and not rely on a value.
const long TarnmoorFrameLayout::ID_LBL_TITLE = wxNewId();
const long TarnmoorFrameLayout::ID_LBL_TIME = wxNewId();
const long TarnmoorFrameLayout::ID_LBL_VERSION = wxNewId();
const long TarnmoorFrameLayout::ID_LBL_DATE = wxNewId();
const long TarnmoorFrameLayout::ID_LBL_ACCESSIBILITY = wxNewId();
const long TarnmoorFrameLayout::ID_LBL_SUBTITLE = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL5 = wxNewId();
const long TarnmoorFrameLayout::ID_STATICTEXT1 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN1 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN2 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN3 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN4 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL_OUTPUT = wxNewId();
const long TarnmoorFrameLayout::ID_STATICTEXT2 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN5 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN6 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN7 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL_SUSTAIN = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL6 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL1 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL2 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL3 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL4 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL1 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL8 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PEDT1 = wxNewId();
const long TarnmoorFrameLayout::ID_PIN_KEYBOARD = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL2 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PSWP3 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL9 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL3 = wxNewId();
const long TarnmoorFrameLayout::ID_NETWORK_LIST = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL4 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PSWP4 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PBTN8 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL6 = wxNewId();
const long TarnmoorFrameLayout::ID_PLATFORM_LIST = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL5 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL7 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL7 = wxNewId();
const long TarnmoorFrameLayout::ID_STATICBITMAP1 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL8 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PLBL10 = wxNewId();
const long TarnmoorFrameLayout::ID_PANEL9 = wxNewId();
const long TarnmoorFrameLayout::ID_M_PSWP5 = wxNewId();
// Timer ids come from the same counter as control ids, so the two cannot collide.
const long TarnmoorFrameLayout::ID_TIMER_CLOCK = wxNewId();
const long TarnmoorFrameLayout::ID_TIMER_INACTIVITY = wxNewId();
const long TarnmoorFrameLayout::ID_MENU_ABOUT = wxNewId();
const long TarnmoorFrameLayout::ID_TIMER_CURSOR = wxNewId();

namespace
{

// Shared by the header labels and the title of the PIN page; change it here and both follow.
const wxColour HEADER_BACKGROUND(0, 128, 192);
const wxColour TITLE_BLUE(0, 0, 255);

// Fonts are made on demand and not kept as file-level constants like the colours: the toolkit must
// be initialised before a font is created.
wxFont fontOf(int points, bool bold, const wxString& face = "Arial")
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                  bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, face,
                  wxFONTENCODING_DEFAULT);
}

// Bordered labels get their look in one fixed order: border, corner, text, face, font.
void styleBorderedLabel(qvLabel* label, const wxColour& text, const wxColour& face, const wxFont& font)
{
    // Needs a label that already has its UI rectangle, as it is dereferenced right away. A null
    // colour leaves the label's own colour alone; the audio message passes two of them and so gets
    // only border, corner and font.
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
    // The fixed size of 120 goes with the callers' vertical positions 50, 180, 310 and 440: steps
    // of 130 leave a gap of 10 pixels between buttons.
    auto* button = new qvButton(parent, id, label, pos, wxSize(120, 120), 0, wxDefaultValidator, name);
    // Starts disabled, so that nothing can be touched before a button plan says what is on offer.
    button->Disable();
    button->SetBackgroundColour(face);
    button->SetColourSelected(selected);
    // A null flash colour means the button keeps its default. Accept, Release and Sustain are
    // created that way; Execute and Snatchback get one.
    if (flash.IsOk())
        button->SetColourFlash(flash);
    button->SetColourDisabled(disabled);
    if (disabledText.IsOk())
        button->SetTextColourDisabled(disabledText);
    return button;
}

}  // namespace

// Second half of a two-step creation: the native window comes into being here, so no control may
// be made before it.
void TarnmoorFrameLayout::CreateBorderlessWindow(wxWindow* parent)
{
    // With no border as the entire style, the window has no title bar or frame to drag or close it
    // by.
    Create(parent, wxID_ANY, "Tarnmoor", wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE, "wxID_ANY");
    // Sets the client area and not the outer size, because the controls are placed in client
    // coordinates.
    SetClientSize(wxSize(1280, 968));
    Move(wxPoint(0, 0));
    SetBackgroundColour(wxColour(192, 192, 192));
}

// The operating page has to exist before the helpers run, as they create their controls on it. The
// platform rows are not made here; the frame asks for them later.
void TarnmoorFrameLayout::CreateControls()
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
    // The order of these calls gives the page numbers: 0 for operating, 1 for the picture, 2 for
    // the warning. Code that selects pages by number depends on it.
    mainSwitcher->AddPage(operatingPage, "Active", true);
    mainSwitcher->AddPage(picturePage, "Page name", false);
    mainSwitcher->AddPage(warningPage, "Page name", false);
}

// The band is 60 pixels high in each of its three columns: 20 + 20 + 20 on the left, 40 + 20 in
// the middle, and 30, a gap of 1 and 29 on the right.
void TarnmoorFrameLayout::CreateHeaderBand()
{
    const auto header = [this](long id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                               long style, int points, const wxString& name) {
        // Without automatic resizing a label keeps its width when its text changes, so centred
        // text stays centred and the coloured band has no holes.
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
    // The captions here are only placeholders for several labels: the frame sets the title,
    // version and workstation when it is built, and the clock replaces time and date.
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

void TarnmoorFrameLayout::CreateSwitchingBox()
{
    // Reaches from x 880 to 1240 and from y 180 to 810. The two panels inside take 5 to 165 and
    // 195 to 355 of its width.
    switchingBox = new wxPanel(operatingPage, ID_PANEL6, wxPoint(880, 180), wxSize(360, 630),
                               wxBORDER_SIMPLE | wxTAB_TRAVERSAL, "ID_PANEL6");
    switchingTitle = new qvLabel(switchingBox, ID_M_PLBL5, "Network Switching", wxPoint(5, 5), wxSize(350, 30), 0,
                                 "ID_M_PLBL5");
    styleBorderedLabel(switchingTitle, *wxWHITE, TITLE_BLUE, fontOf(14, true));

    // Hexadecimal 90 is 144, the same grey as the panels' background, so a disabled button's face
    // blends into its panel.
    const wxColour grey(0x90, 0x90, 0x90);
    outputPanel = new qvPanel(switchingBox, ID_PANEL_OUTPUT, wxPoint(5, 50), wxSize(160, 572), 0, "");
    outputPanel->SetBackgroundColour(wxColour(144, 144, 144));
    outputPanel->SetFont(fontOf(10, true));
    outputTitle = new wxStaticText(outputPanel, ID_STATICTEXT1, "Studio Output", wxPoint(10, 10), wxSize(140, 30),
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "ID_STATICTEXT1");
    outputTitle->SetForegroundColour(*wxWHITE);
    outputTitle->SetFont(fontOf(12, true));
    // The only action button with its own disabled text colour: white, which stays readable on the
    // grey.
    acceptButton = createActionButton(outputPanel, ID_M_PBTN1, "Accept", wxPoint(20, 50), "ID_M_PBTN1",
                                      wxColour(40, 100, 40), wxColour("#145014"), wxNullColour, grey,
                                      wxColour("#FFFFFF"));
    releaseButton = createActionButton(outputPanel, ID_M_PBTN2, "Release", wxPoint(20, 180), "ID_M_PBTN2",
                                       wxColour(40, 40, 100), wxColour("#141450"), wxNullColour, grey);
    executeButton = createActionButton(outputPanel, ID_M_PBTN3, "Execute", wxPoint(20, 310), "ID_M_PBTN3",
                                       wxColour(200, 40, 40), wxColour("#962828"), wxColour("#FF0000"), grey);
    // The fourth button ends at 440 + 120 = 560, just inside the panel's height of 572.
    snatchbackButton = createActionButton(outputPanel, ID_M_PBTN4, "Snatchback", wxPoint(20, 440), "ID_M_PBTN4",
                                          wxColour(200, 40, 40), wxColour("#962828"), wxColour("#FF6464"), grey);

    // A panel of its own, so that the frame can show or hide the sustaining controls with one
    // call. The places match those of the output panel, which keeps the buttons in line across
    // both.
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

void TarnmoorFrameLayout::CreatePlatformArea()
{
    // Holds the platform table and the PIN page in one place, so asking for a PIN covers the
    // platforms.
    platformSwitcher = new qvSwitcherPanel(operatingPage, ID_M_PSWP3, wxPoint(10, 180), wxSize(825, 500),
                                           wxBORDER_SIMPLE | 1, "ID_M_PSWP3");
    platformSwitcher->SetPageNameStyle(0);

    platformPage = new wxPanel(platformSwitcher, ID_PANEL1, wxPoint(0, 0), wxSize(850, 611), wxTAB_TRAVERSAL,
                               "ID_PANEL1");
    platformPage->SetFont(fontOf(12, true));
    // Columns are 3 pixels apart: 5 + 200 = 205, and the next starts at 208. The positions 208,
    // 411 and 614 are repeated for the cells in CreatePlatformRows and must change together with
    // them.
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
    // Runs over the member array, so the table above needs at least one entry for each of its
    // elements.
    for (size_t i = 0; i < columnHeaders.size(); ++i)
    {
        columnHeaders[i] = new qvLabel(platformPage, headers[i].id, headers[i].caption, wxPoint(headers[i].x, 5),
                                       wxSize(headers[i].width, 30), 0, headers[i].name);
        styleBorderedLabel(columnHeaders[i], *wxWHITE, TITLE_BLUE, fontOf(14, true));
    }

    pinPage = new wxPanel(platformSwitcher, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          "ID_PANEL2");
    // The null text colour keeps the label's default, unlike the other titles, which are white.
    pinTitle = new qvLabel(pinPage, ID_M_PLBL8, "Enter PIN to release sustaining source", wxPoint(200, 100),
                           wxSize(400, 50), 0, "ID_M_PLBL8");
    styleBorderedLabel(pinTitle, wxNullColour, HEADER_BACKGROUND, fontOf(14, true));
    pinEdit = new qvEdit(pinPage, ID_M_PEDT1, "", wxPoint(205, 155), wxSize(255, 50), 0, wxDefaultValidator,
                         "ID_M_PEDT1");
    pinEdit->SetFont(fontOf(14, true));
    // Different colours while the field has the focus show that typing will land here; the frame
    // sets the focus when it asks for a PIN.
    pinEdit->SetFocusedBackground(wxColour("#FFFFB3"));
    pinEdit->SetFocusedForeground(wxColour("#000000"));
    pinEdit->SetBorderStyle(1, 1);
    // Someone may be looking over the operator's shoulder.
    pinEdit->SetMasked(true);
    pinKeyboard = new qvKeyboard(pinPage, ID_PIN_KEYBOARD, wxPoint(200, 208), wxSize(400, 300), 5, false);
    pinKeyboard->SetForegroundColour(*wxWHITE);
    pinKeyboard->SetBackgroundColour(wxColour(240, 240, 240));
    pinKeyboard->SetFont(fontOf(12, true));
    // Ties the on-screen keys to the PIN field, which therefore has to be created first.
    pinKeyboard->SetTarget(pinEdit);

    // The platform table becomes page 0 and is shown at the start, the PIN page is page 1. The
    // frame switches between them by these numbers.
    platformSwitcher->AddPage(platformPage, "Platforms", true);
    platformSwitcher->AddPage(pinPage, "Page name", false);
}

void TarnmoorFrameLayout::CreateNetworkChoice()
{
    // Two pages in one strip: the name of the shown network, or the list to choose another one
    // from.
    networkSwitcher = new qvSwitcherPanel(operatingPage, ID_M_PSWP4, wxPoint(10, 80), wxSize(1130, 64), 5,
                                          "ID_M_PSWP4");
    networkSwitcher->SetPageNameStyle(0);
    networkTitlePage = new wxPanel(networkSwitcher, ID_PANEL3, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                   "ID_PANEL3");
    // 2 + 1126 + 2 gives the strip's width of 1130, and 2 + 60 + 2 its height of 64, so an even
    // margin remains around the name.
    networkNameLabel = new qvLabel(networkTitlePage, ID_M_PLBL9, "", wxPoint(2, 2), wxSize(1126, 60), 0,
                                   "ID_M_PLBL9");
    styleBorderedLabel(networkNameLabel, *wxWHITE, wxColour(0, 128, 0), fontOf(18, true));
    networkListPage = new wxPanel(networkSwitcher, ID_PANEL4, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                  "ID_PANEL4");
    // Filled by the frame at run time from the allowed networks; it starts empty.
    networkList = new qvList(networkListPage, ID_NETWORK_LIST, wxPoint(0, 0), wxSize(1130, 64), 1, 0,
                             wxSize(100, 60), 8, wxSize(2, 2));
    networkList->SetBackgroundColour(wxColour(240, 240, 240));
    networkList->SetFont(fontOf(12, true));
    networkList->SetButtonColour(wxColour("#5959FF"));
    networkList->SetPressedButtonColour(wxColour("#0000D2"));
    networkList->SetSelectedButtonColour(wxColour("#DDDD00"));
    networkList->SetDisabledColour(wxColour("#909090"));
    // The name is page 0 and the list page 1; selecting a network goes back to 0.
    networkSwitcher->AddPage(networkTitlePage, "Title", false);
    networkSwitcher->AddPage(networkListPage, "Page name", false);

    // Belongs to the operating page and not to the strip, so it stays reachable on either of the
    // strip's pages. It starts where the strip ends, 10 + 1130 = 1140, and ends at 1240, level
    // with the switching box.
    changeNetworkButton = new qvButton(operatingPage, ID_M_PBTN8, "Change Network", wxPoint(1140, 82),
                                       wxSize(100, 60), 0, wxDefaultValidator, "ID_M_PBTN8");
    changeNetworkButton->SetFont(fontOf(14, true));
    changeNetworkButton->SetColourSelected(wxColour("#808080"));
    changeNetworkButton->SetColourDisabled(wxColour("#808080"));
}

void TarnmoorFrameLayout::CreateBottom()
{
    // The lower edge is at 825 + 105 = 930, which leaves 38 pixels of the 968 free.
    selectPlatformsBox = new wxPanel(operatingPage, ID_PANEL5, wxPoint(10, 825), wxSize(800, 105), wxBORDER_SIMPLE,
                                     "ID_PANEL5");
    selectPlatformsTitle = new qvLabel(selectPlatformsBox, ID_M_PLBL6, "Select Platforms", wxPoint(5, 5),
                                       wxSize(790, 32), 0, "ID_M_PLBL6");
    styleBorderedLabel(selectPlatformsTitle, *wxWHITE, TITLE_BLUE, fontOf(14, true));
    // Sits under the title: 5 + 32 = 37, and the list begins at 40. Its 60 pixels end at 100,
    // inside the box's 105.
    groupList = new qvList(selectPlatformsBox, ID_PLATFORM_LIST, wxPoint(5, 40), wxSize(788, 60), 0, 0,
                           wxSize(100, 60), 8, wxSize(-1, -1));
    groupList->SetBackgroundColour(wxColour(240, 240, 240));
    groupList->SetFont(fontOf(12, true));
    groupList->SetButtonColour(wxColour("#008C46"));
    groupList->SetDisabledColour(wxColour("#909090"));
    // Disabled from the start, because no network is shown yet whose groups could be chosen.
    groupList->Disable();

    // Lies between the platform area, which ends at 180 + 500 = 680, and the group box at 825.
    // Hidden here, and hidden again whenever a network is selected.
    audioMessage = new qvLabel(operatingPage, ID_M_PLBL7, "Waiting on audio comparison", wxPoint(10, 690),
                               wxSize(825, 100), 0, "ID_M_PLBL7");
    styleBorderedLabel(audioMessage, wxNullColour, wxNullColour, fontOf(28, true));
    audioMessage->Hide();
}

void TarnmoorFrameLayout::CreatePictureAndWarningPages()
{
    picturePage = new wxPanel(mainSwitcher, ID_PANEL8, wxPoint(0, 0), wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL8");
    // Has no bitmap yet; it covers the whole window area and gets its picture when a network page
    // is applied.
    studioPicture = new wxStaticBitmap(picturePage, ID_STATICBITMAP1, wxNullBitmap, wxPoint(0, 0),
                                       wxSize(1280, 968), wxBORDER_SIMPLE, "ID_STATICBITMAP1");
    warningPage = new wxPanel(mainSwitcher, ID_PANEL9, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                              "ID_PANEL9");
    warningPage->SetBackgroundColour(wxColour(255, 0, 0));
    // As large as the window, so the warning leaves no control of the operating page in reach. The
    // frame selects this page when the workstation is not found in the configuration.
    warningLabel = new qvLabel(warningPage, ID_M_PLBL10, "Not Defined As A Studio Source!", wxDefaultPosition,
                               wxSize(1280, 968), 0, "ID_M_PLBL10");
    styleBorderedLabel(warningLabel, *wxWHITE, wxColour(128, 0, 0), fontOf(48, true, "Verdana"));
}

// Must run after CreateControls, since the cells are children of the platform page, and before the
// frame connects the buttons, whose ids are created here.
void TarnmoorFrameLayout::CreatePlatformRows()
{
    for (int r = 0; r < ROWS; ++r)
    {
        // Rows are 70 pixels apart and 64 high: row 0 starts at 55, row 1 at 125. Row 5 ends at
        // 405 + 64 = 469, while a row 6 would end at 539, below the switcher's height of 500.
        const int y = 55 + 70 * r;
        // The cells are 60 high and start 2 pixels lower, so they sit centred beside the 64 pixel
        // button panel. The lambda takes y by value, fixed for this row.
        const auto cell = [this, y](const wxString& caption, int x, int width, const wxColour& face,
                                    const wxString& name) {
            auto* label = new qvLabel(platformPage, wxWindow::NewControlId(), caption, wxPoint(x, y + 2),
                                      wxSize(width, 60), 0, name);
            label->SetForegroundColour(wxColour(255, 255, 255));
            label->SetBackgroundColour(face);
            return label;
        };
        // The window names repeat from row to row and match those of the column headers, so a cell
        // cannot be told apart by name; use the arrays.
        sourceCell[r] = cell("?", 208, 200, wxColour(0, 0, 0), "ID_M_PLBL1");
        nextCell[r] = cell("?", 411, 200, wxColour(0, 0, 0), "ID_M_PLBL2");
        // Status and comparison share the last header: 614 + 178 = 792, then 794 + 25 = 819,
        // within the header's end at 820.
        statusCell[r] = cell("?", 614, 178, wxColour(128, 128, 128), "ID_M_PLBL3");
        comparisonCell[r] = cell("", 794, 25, wxColour(0, 0, 0), "ID_M_PLBL7");
        comparisonCell[r]->SetBorderState(2);

        // The button is inset by 3 pixels on each side, 3 + 194 + 3 = 200 and 3 + 58 + 3 = 64, so
        // the panel's colour shows as a frame around it.
        rowPanel[r] = new wxPanel(platformPage, wxWindow::NewControlId(), wxPoint(5, y), wxSize(200, 64),
                                  wxTAB_TRAVERSAL, "ID_PANEL1");
        rowPanel[r]->SetBackgroundColour(wxColour(174, 0, 0));
        platformButton[r] = new qvButton(rowPanel[r], wxWindow::NewControlId(), "Button", wxPoint(3, 3),
                                         wxSize(194, 58), 0, wxDefaultValidator, "ID_M_PBTN1");
        platformButton[r]->SetBackgroundColour(wxColour(176, 176, 176));
        platformButton[r]->SetColourDisabled(wxColour("#303030"));
        platformButton[r]->SetTextColourDisabled(wxColour("#303030"));
        platformButton[r]->SetIntData(0);
        // Rows start hidden and appear only when there is a platform to show in them.
        ShowRow(r, false);
    }
}

void TarnmoorFrameLayout::ShowRow(int row, bool show)
{
    // Rows outside the table are ignored, so a negative number for a platform without a row does
    // no harm here.
    if (row < 0 || row >= ROWS)
        return;
    // The element type must be spelled out: the controls have different classes, and a plain
    // braced list could not settle on one pointer type.
    for (wxWindow* control : std::initializer_list<wxWindow*>{rowPanel[row], platformButton[row], sourceCell[row],
                                                              nextCell[row], statusCell[row], comparisonCell[row]})
        control->Show(show);
}

// The frame calls this once at the end of its construction and again from its size handler as long
// as the size does not fit, so repeating it must stay harmless.
void TarnmoorFrameLayout::ApplyResizedLayout()
{
    SetSize(ResizedWindowSize());
    // Sizing through the toolkit alone leaves the window at its first height on the screen.
    ResizeNativeWindow(*this, ResizedWindowSize());
    Move(wxPoint(0, 102));
    // Moves the top 80 pixels out of sight. That takes away the 60 pixel header band and the gap
    // below it, so the window begins with the network strip, which lies at y 80.
    mainSwitcher->Move(wxPoint(0, -80));
    // With the panel starting at -80, a height of 960 reaches down to 880 in the window.
    mainSwitcher->SetSize(wxSize(1280, 960));
}

void TarnmoorFrameLayout::PlaceResizedMainPanel()
{
    // The same rectangle as in ApplyResizedLayout, set in one call; keep the numbers in step. In
    // SetSize only -1 stands for an unchanged coordinate, so -80 is taken as a real position.
    mainSwitcher->SetSize(0, -80, 1280, 960);
}
