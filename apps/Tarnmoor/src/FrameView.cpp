/*
 * Carries finished display plans over to the wx controls of the window. In button looks and row
 * cells a value that is not set leaves its control as it was, which is what allows several changes
 * to be merged and drawn once. A network page takes two calls with the same plan: FillNetworkPage
 * handles the rows that have a platform, BlankRowsWithoutPlatform the others. Rows count from 0 to
 * ROWS - 1, while platform positions count from 1, so row r shows position r + 1.
 */
#include "FrameView.h"

#include "qvradiopel/file_path.h"
#include "qvradiopel/regular_file.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <string>

namespace
{

constexpr int ROWS = TarnmoorFrameLayout::ROWS;

wxColour colourOf(const tarnmoor::Rgb& rgb)
{
    return wxColour(rgb.r, rgb.g, rgb.b);
}

}  // namespace

// Label, flashing and enabled state are set on each call, but the colours and the tag only when
// the look has them. A plan that omits a colour therefore keeps the one an earlier plan gave the
// button.
void FrameView::ShowButtonLook(qvButton* button, const tarnmoor::ButtonLook& look)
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

void FrameView::ShowButtons(const tarnmoor::ButtonPlan& plan, bool networkShown)
{
    using tarnmoor::ActionButton;
    ShowButtonLook(window.acceptButton, plan.Button(ActionButton::Accept));
    ShowButtonLook(window.releaseButton, plan.Button(ActionButton::Release));
    ShowButtonLook(window.executeButton, plan.Button(ActionButton::Execute));
    ShowButtonLook(window.snatchbackButton, plan.Button(ActionButton::Snatchback));
    ShowButtonLook(window.sustainButton, plan.Button(ActionButton::Sustain));
    ShowButtonLook(window.sustainReleaseButton, plan.Button(ActionButton::SustainRelease));
    ShowButtonLook(window.sustainExecuteButton, plan.Button(ActionButton::SustainExecute));
    ShowAudioMessage(plan.audioMessage);
    window.changeNetworkButton->Enable(plan.networkControlsEnabled);
    window.networkList->Enable(plan.networkControlsEnabled);
    window.groupList->EnableAll(plan.networkControlsEnabled);
    // With no network shown the platform buttons are left alone, so this call cannot undo what
    // BlankRowsWithoutPlatform did to them.
    if (networkShown)
        for (int r = 0; r < ROWS; ++r)
            window.platformButton[r]->Enable(plan.platformButtonEnabled[r]);
}

void FrameView::ShowAudioMessage(const tarnmoor::AudioMessageLook& look)
{
    // Text and colour change only for a message that is to be seen; a hidden one keeps its old
    // text until the next message replaces it.
    if (look.shown)
    {
        window.audioMessage->SetLabel(look.text);
        window.audioMessage->SetBackgroundColour(colourOf(look.background));
    }
    window.audioMessage->Show(look.shown);
}

void FrameView::ShowRow(int r, const tarnmoor::PendingScreen::Row& cells)
{
    // A switch without a row arrives as -1; it must be turned away before it indexes the control
    // arrays.
    if (r < 0 || r >= ROWS)
        return;
    if (cells.source)
    {
        window.sourceCell[r]->SetLabel(cells.source->text);
        window.sourceCell[r]->SetBackgroundColour(colourOf(cells.source->background));
    }
    if (cells.next)
    {
        window.nextCell[r]->SetLabel(cells.next->text);
        window.nextCell[r]->SetBackgroundColour(colourOf(cells.next->background));
    }
    if (cells.status)
    {
        window.statusCell[r]->SetLabel(cells.status->text);
        window.statusCell[r]->SetBackgroundColour(colourOf(cells.status->background));
        // Flashing belongs to the next cell but follows from the status, so it is touched only
        // when a status is present. A row that brings just a new source leaves the flashing as it
        // is.
        if (cells.nextFlashing)
            window.nextCell[r]->StartFlashing(qvFlashing::DEFAULT_PERIOD_MS);
        else
            window.nextCell[r]->StopFlashing();
    }
    if (cells.comparison)
    {
        window.comparisonCell[r]->SetBackgroundColour(colourOf(cells.comparison->background));
        // An unknown comparison word also takes down the audio message, which all rows share. It
        // stays down until ShowAudioMessage shows it again.
        if (!cells.comparison->known)
            window.audioMessage->Hide();
    }
}

void FrameView::FillNetworkPage(const tarnmoor::NetworkPagePlan& plan)
{
    // Clearing comes first and happens without a network too, so items of the previous network
    // never remain in the list.
    window.groupList->Clear();
    if (plan.networkShown)
    {
        window.groupList->Enable();
        for (const wxString& item : plan.groupItems)
            window.groupList->AddButton(item);
    }
    for (int r = 0; r < ROWS; ++r)
    {
        if (!plan.rows[r])
            continue;
        const tarnmoor::RowFill& fill = *plan.rows[r];
        window.platformButton[r]->Enable();
        window.platformButton[r]->SetBackgroundColour(colourOf(fill.buttonColour));
        window.platformButton[r]->SetLabel(fill.label);
        // The button carries its platform position, counted from 1, and not the row index.
        window.platformButton[r]->SetIntData(fill.position);
        window.rowPanel[r]->SetBackgroundColour(colourOf(tarnmoor::colour::kRowPanel));
        // This is the window's own ShowRow with a bool for visibility, not the method of this
        // class that fills cells.
        window.ShowRow(r, true);
    }
}

// Resets the rows for which the plan has no platform, so that nothing of the previously shown
// network remains in them.
void FrameView::BlankRowsWithoutPlatform(const tarnmoor::NetworkPagePlan& plan)
{
    const tarnmoor::BlankRowLook blank;
    for (int r = 0; r < ROWS; ++r)
    {
        if (plan.rows[r])
            continue;
        window.rowPanel[r]->Hide();
        window.platformButton[r]->SetLabel("");
        window.platformButton[r]->Disable();
        window.platformButton[r]->SetBackgroundColour(colourOf(blank.buttonBackground));
        window.sourceCell[r]->SetLabel("");
        window.sourceCell[r]->SetBackgroundColour(colourOf(blank.sourceBackground));
        window.nextCell[r]->SetLabel("");
        window.nextCell[r]->SetBackgroundColour(colourOf(blank.nextBackground));
        // The cell may still be flashing from the previous network. Emptying its label does not
        // end that, so it is stopped explicitly.
        window.nextCell[r]->StopFlashing();
        window.statusCell[r]->SetLabel("");
        window.statusCell[r]->SetBackgroundColour(colourOf(blank.statusBackground));
        window.comparisonCell[r]->SetBackgroundColour(colourOf(blank.comparisonBackground));
        window.ShowRow(r, false);
    }
}

// Returns whether a picture is now on show. An empty path, an unreadable file or a broken JPEG all
// end with an empty bitmap being set, which removes the previous picture.
bool FrameView::ShowStudioPicture(const wxString& path)
{
    wxBitmap picture;
    std::string bytes;
    std::string error;
    // Only a regular file of a sane size, named by the path's own bytes: a picture path that names
    // a pipe or a device must not hold the window up.
    if (!path.empty() && qvradiopel::ReadRegularFile(qvradiopel::PathBytes(path), bytes, error))
    {
        // Keeps wx from reporting a file that does not decode, until the end of this block; the
        // return value tells the caller instead.
        wxLogNull quiet;
        // The stream reads straight from bytes without copying, so the string must stay alive and
        // unchanged while the image loads.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage image;
        if (image.LoadFile(stream, wxBITMAP_TYPE_JPEG))
            picture = wxBitmap(image);
    }
    window.studioPicture->SetBitmap(picture);
    window.studioPicture->Refresh();
    return picture.IsOk();
}

// A null network empties the label, but the colour is applied either way.
void FrameView::ShowNetworkName(const Network* shown, const tarnmoor::Rgb& colour)
{
    window.networkNameLabel->SetLabel(shown ? shown->GetName() : wxString());
    window.networkNameLabel->SetBackgroundColour(colourOf(colour));
}

// The row is used as an index unchecked, so callers must pass 0 to ROWS - 1.
void FrameView::ColourPlatformButton(int row, bool selected)
{
    window.platformButton[row]->SetBackgroundColour(colourOf(tarnmoor::PlatformButtonColour(selected)));
}

void FrameView::ColourPlatformButtons(const Network& shown)
{
    // Rows without a platform are skipped and keep their blank colour. Row 0 asks for platform 1,
    // row 7 for platform 8.
    for (int r = 0; r < ROWS; ++r)
        if (shown.FindPlatform(r + 1) != shown.GetPlatformsEnd())
            ColourPlatformButton(r, shown.GetPlatformSelected(r + 1));
}

// Switching off empties the text but still paints the label, in blue instead of dark red.
void FrameView::ShowAccessibility(bool on)
{
    window.accessibilityLabel->SetLabel(on ? " Accessibility Mode" : "");
    window.accessibilityLabel->SetBackgroundColour(on ? wxColour(128, 0, 0) : wxColour(0, 128, 192));
    window.accessibilityLabel->Refresh();
}
