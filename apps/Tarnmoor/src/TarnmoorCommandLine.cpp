/*
 * Declares the options the parser accepts and turns its result into TarnmoorOptions. Describe has
 * to run before parsing and Read after it, as both rely on the same short names.
 */
#include "TarnmoorCommandLine.h"

#include <climits>

namespace TarnmoorCommandLine
{

void Describe(wxCmdLineParser& parser)
{
    // The wxCMD_LINE_NONE row ends the table; the parser reads rows until it meets it.
    static const wxCmdLineEntryDesc table[] = {
        {wxCMD_LINE_SWITCH, "a", "accessibility", "Enable accessibility mode", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, "b", "eh", "Resize for Eastholm", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, "d", "device", "qvRadioPEL device Id", wxCMD_LINE_VAL_NUMBER, 0},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};
    parser.SetDesc(table);
    parser.SetLogo("Tarnmoor");
}

bool Read(const wxCmdLineParser& parser, TarnmoorOptions& options, wxString& error)
{
    options.accessibility = parser.Found("a");
    options.resizedLayout = parser.Found("b");
    long device = TarnmoorOptions::DEFAULT_DEVICE;
    // Without the option, Found leaves device at 28 and the range check is skipped. With 0 given,
    // Read fails and options.device keeps its earlier value.
    if (parser.Found("d", &device) && (device < 1 || device > static_cast<long>(UINT_MAX)))
    {
        // The device is handed on as an unsigned number: 0 or a negative value would silently
        // become some other device.
        error = wxString::Format(
            "Invalid qvRadioPEL device Id %ld: give a device number from 1 to %u.", device, UINT_MAX);
        return false;
    }
    options.device = device;
    return true;
}

}  // namespace TarnmoorCommandLine
