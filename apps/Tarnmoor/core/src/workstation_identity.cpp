#include "tarnmoor/workstation_identity.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

namespace tarnmoor {

wxString VersionLabel()
{
    return wxString::Format(" Version: %d.%d.%d.%d", 1, 1, 7, 15);
}

wxString WorkstationLabel(const wxString& name, int workstation)
{
    if (name.empty()) {
        return wxString::Format(" Workstation %03d", workstation);
    }
    return wxString::Format(" %s (%03d)", name, workstation);
}

wxString WindowCaption(int workstation)
{
    return wxString::Format("QVPELS__.%03d", workstation);
}

wxString WorkstationNameFromXml(const wxString& path, int workstation)
{
    wxLogNull quiet;
    if (!wxFileName::FileExists(path)) {
        return wxString();
    }
    wxXmlDocument doc;
    if (!doc.Load(path, "UTF-8") || !doc.GetRoot()) {
        return wxString();
    }
    for (const wxXmlNode* node = doc.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        long id = 0;
        if (node->GetAttribute("id", wxString()).ToLong(&id, 10) && id == workstation) {
            return node->GetAttribute("name", wxString());
        }
    }
    return wxString();
}

wxString WorkstationNameFromIni(const wxString& path, int workstation)
{
    wxLogNull quiet;
    if (!wxFileName::FileExists(path)) {
        return wxString();
    }
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        return wxString();
    }
    wxFileConfig ini(stream, wxConvAuto());
    wxString name;
    ini.Read(wxString::Format("/Workstation_%03d/Name", workstation), &name);
    return name;
}

wxString WorkstationName(int kelmVersion, bool resizedLayout, const wxString& configPath, int workstation)
{
    // The control system gives Windows-style paths; both separators lead to the same file here.
    wxString folder = configPath;
    folder.Replace("\\", "/");
    if (kelmVersion == 4) {
        if (resizedLayout) {
            return wxString();
        }
        return WorkstationNameFromXml(folder + "/../workstations.xml", workstation);
    }
    return WorkstationNameFromIni(folder + "/launch.ini", workstation);
}

}  // namespace tarnmoor
