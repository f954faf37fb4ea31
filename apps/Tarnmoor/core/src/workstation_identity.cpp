/*
 * Builds the texts that identify a workstation: version line, label, window caption and configured
 * name. WorkstationName picks the source by version and layout, and the XML and INI readers both
 * load the whole file into memory through one helper before parsing. A name that cannot be found
 * comes back as an empty string, which WorkstationLabel turns into a numbered label.
 */
#include "tarnmoor/workstation_identity.h"

#include "qvradiopel/file_path.h"
#include "qvradiopel/regular_file.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>

namespace tarnmoor {

wxString VersionLabel()
{
    return wxString::Format(" Version: %d.%d.%d.%d", 1, 1, 7, 15);
}

wxString WorkstationLabel(const wxString& name, int workstation)
{
    // Workstation 7 gives " Workstation 007" without a name and " Studio 7 (007)" with the name
    // "Studio 7". Three digits are a minimum, so 1234 is not cut.
    if (name.empty()) {
        return wxString::Format(" Workstation %03d", workstation);
    }
    return wxString::Format(" %s (%03d)", name, workstation);
}

wxString WindowCaption(int workstation)
{
    return wxString::Format("QVPELS__.%03d", workstation);
}

namespace {

// The file's bytes; false, with a line saying why there is no name, when it cannot be read.
bool readNamesFile(const wxString& path, std::string& bytes, std::vector<wxString>& debugLines)
{
    std::string error;
    if (qvradiopel::ReadRegularFile(qvradiopel::PathBytes(path), bytes, error)) {
        return true;
    }
    debugLines.push_back(
        wxString::Format("no workstation name: cannot read %s: %s", qvradiopel::ShownPath(path), error));
    return false;
}

}  // namespace

wxString WorkstationNameFromXml(const wxString& path, int workstation, std::vector<wxString>& debugLines)
{
    std::string bytes;
    if (!readNamesFile(path, bytes, debugLines)) {
        return wxString();
    }
    // Silences wx's own log messages until the function returns; the caller learns of a failure
    // through debugLines.
    wxLogNull quiet;
    // The stream reads straight from bytes, so bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxXmlDocument doc;
    if (!doc.Load(stream, "UTF-8") || !doc.GetRoot()) {
        debugLines.push_back(
            wxString::Format("no workstation name: %s is not well-formed XML", qvradiopel::ShownPath(path)));
        return wxString();
    }
    for (const wxXmlNode* node = doc.GetRoot()->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) {
            continue;
        }
        long id = 0;
        // The element's tag is not checked and the first matching id wins. The id is compared as a
        // decimal number, so "007" matches 7, while a missing or non-numeric id is passed over.
        if (node->GetAttribute("id", wxString()).ToLong(&id, 10) && id == workstation) {
            return node->GetAttribute("name", wxString());
        }
    }
    return wxString();
}

wxString WorkstationNameFromIni(const wxString& path, int workstation, std::vector<wxString>& debugLines)
{
    std::string bytes;
    if (!readNamesFile(path, bytes, debugLines)) {
        return wxString();
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxFileConfig ini(stream, wxConvAuto());
    wxString name;
    // For workstation 7 the key is /Workstation_007/Name. A missing key leaves the name empty and
    // adds no debug line.
    ini.Read(wxString::Format("/Workstation_%03d/Name", workstation), &name);
    return name;
}

wxString WorkstationName(int kelmVersion, bool resizedLayout, const wxString& configPath, int workstation,
                         std::vector<wxString>& debugLines)
{
    // The control system gives Windows-style paths; both separators lead to the same file here.
    wxString folder = configPath;
    folder.Replace("\\", "/");
    if (kelmVersion == 4) {
        // No file is read in this case, so no debug line appears either.
        if (resizedLayout) {
            return wxString();
        }
        return WorkstationNameFromXml(folder + "/../workstations.xml", workstation, debugLines);
    }
    return WorkstationNameFromIni(folder + "/launch.ini", workstation, debugLines);
}

}  // namespace tarnmoor
