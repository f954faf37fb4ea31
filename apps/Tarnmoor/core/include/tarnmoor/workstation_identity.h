// The studio's name and the texts of the header band.
#pragma once

#include <wx/string.h>

#include <vector>

namespace tarnmoor {

// " Version: 1.1.7.15"
wxString VersionLabel();
// " %s (%03d)" with a name, " Workstation %03d" without.
wxString WorkstationLabel(const wxString& name, int workstation);
// "QVPELS__.%03d"
wxString WindowCaption(int workstation);

// The first child of the root whose id attribute parses as a base-10 number equal to the
// workstation gives the name ("07" matches 7, "x7" is skipped); empty when none.
wxString WorkstationNameFromXml(const wxString& path, int workstation, std::vector<wxString>& debugLines);
// Key "/Workstation_%03d/Name"; empty when the key is missing.
wxString WorkstationNameFromIni(const wxString& path, int workstation, std::vector<wxString>& debugLines);
// Both read only a regular file of a sane size (see qvradiopel/regular_file.h) and log nothing;
// a file that cannot be read or parsed gives an empty name and a line in debugLines naming it (the
// window puts its own name in front of each line).

// Control-system version 4 reads configPath/../workstations.xml unless the resized layout is on
// (then no name); any other version reads configPath/launch.ini.
wxString WorkstationName(int kelmVersion, bool resizedLayout, const wxString& configPath, int workstation,
                         std::vector<wxString>& debugLines);

}  // namespace tarnmoor
