#pragma once
// The program's command line: switch a/accessibility, switch b/eh, number option d/device.

#include <wx/cmdline.h>
#include <wx/string.h>

struct TarnmoorOptions
{
    static constexpr long DEFAULT_DEVICE = 28;

    bool accessibility = false;
    bool resizedLayout = false;
    long device = DEFAULT_DEVICE;
};

namespace TarnmoorCommandLine
{

// Declares the table (logo "Tarnmoor"; no help switch).
void Describe(wxCmdLineParser& parser);
// Reads a parsed command line. False, with a message for the operator, when the device number
// cannot name an infodriver (0, negative or too large).
bool Read(const wxCmdLineParser& parser, TarnmoorOptions& options, wxString& error);

}  // namespace TarnmoorCommandLine
