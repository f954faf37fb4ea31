#include "model_files.h"

#include "qvradiopel/regular_file.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <climits>

namespace qvradiopel {

namespace {
wxString environment(const char* name)
{
    wxString value;
    return wxGetEnv(name, &value) ? value : wxString();
}
}  // namespace

wxString DefaultPublishedFolder() { return environment("QVRADIOPEL_PUBLISHED"); }
wxString DefaultLocalFolder() { return environment("QVRADIOPEL_LOCAL"); }

wxString ReadPath(const wxString& localFolder, const wxString& publishedFolder, const wxString& fileName)
{
    const wxString& folder = localFolder.empty() ? publishedFolder : localFolder;
    if (folder.empty()) {
        return fileName;
    }
    return wxFileName(folder, fileName).GetFullPath();
}

bool CopyPublishedFile(const wxString& publishedFolder, const wxString& localFolder, const wxString& fileName,
                       std::vector<wxString>& messages)
{
    if (publishedFolder.empty() || localFolder.empty()) {
        // Nothing to download from or to: the program reads the published file directly.
        return false;
    }
    const wxString source = wxFileName(publishedFolder, fileName).GetFullPath();
    const wxString target = wxFileName(localFolder, fileName).GetFullPath();
    if (!wxFileName::FileExists(source)) {
        Report(messages, wxString::Format("qvradiopellib:: download: %s does not exist", source));
        return false;
    }
    if (!wxFileName::DirExists(localFolder) && !wxFileName::Mkdir(localFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        Report(messages, wxString::Format("qvradiopellib:: download: cannot create %s", localFolder));
        return false;
    }
    const wxString partial = target + ".part";
    wxLogNull quiet;
    if (!wxCopyFile(source, partial, true) || !wxRenameFile(partial, target, true)) {
        wxRemoveFile(partial);
        Report(messages, wxString::Format("qvradiopellib:: download: cannot copy %s to %s", source, target));
        return false;
    }
    return true;
}

bool LoadXmlFile(const wxString& path, const wxString& what, wxXmlDocument& doc, std::vector<wxString>& messages)
{
    std::string bytes;
    std::string error;
    if (!ReadRegularFile(std::string(path.fn_str()), bytes, error)) {
        Report(messages, wxString::Format("qvradiopellib:: cannot read %s file %s: %s", what, path, error));
        return false;
    }
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!doc.Load(stream)) {
        Report(messages, wxString::Format("qvradiopellib:: %s is not well-formed XML", path));
        return false;
    }
    return true;
}

bool ParseWholeNumber(const wxString& text, int& value)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    long parsed = 0;
    if (trimmed.empty() || !trimmed.ToLong(&parsed, 10) || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool NumberAttribute(const wxXmlNode* node, const wxString& name, int& value)
{
    wxString text;
    return node->GetAttribute(name, &text) && ParseWholeNumber(text, value);
}

bool BoolAttribute(const wxXmlNode* node, const wxString& name, bool fallback)
{
    wxString text;
    if (!node->GetAttribute(name, &text)) {
        return fallback;
    }
    text.Trim(true).Trim(false);
    return text.IsSameAs("true", false) || text == "1" || text.IsSameAs("yes", false);
}

void Report(std::vector<wxString>& messages, const wxString& line)
{
    messages.push_back(line);
    wxLogDebug("%s", line);
}

}  // namespace qvradiopel
