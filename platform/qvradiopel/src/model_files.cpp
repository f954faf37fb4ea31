/*
 * Locates, copies and parses model files and collects what went wrong as message lines. A download
 * copies from the published to the local folder, and ReadPath then prefers the local folder for
 * the file that LoadXmlFile parses. Failures return false with a line in messages, except that a
 * download with either folder unset returns false silently. The number helpers leave their output
 * variable alone when they fail.
 */
#include "model_files.h"

#include "qvradiopel/file_path.h"
#include "qvradiopel/regular_file.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace qvradiopel {

wxString DefaultPublishedFolder() { return EnvironmentValue("QVRADIOPEL_PUBLISHED"); }
wxString DefaultLocalFolder() { return EnvironmentValue("QVRADIOPEL_LOCAL"); }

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
    // The file system is given the paths' own bytes, whatever the locale.
    namespace fs = std::filesystem;
    const fs::path source = fs::path(PathBytes(publishedFolder)) / PathBytes(fileName);
    const fs::path folder = PathBytes(localFolder);
    const fs::path target = folder / PathBytes(fileName);
    // The partial file lies in the target's own folder, so the rename stays within one directory
    // and replaces the old copy in one step.
    const fs::path partial = target.string() + ".part";
    std::error_code error;
    if (!fs::is_regular_file(source, error)) {
        Report(messages, wxString::Format("qvradiopellib:: download: %s does not exist",
                                          ShownBytes(source.string())));
        return false;
    }
    // create_directories returns false for a folder that already exists, hence the test for an
    // existing folder first.
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
        Report(messages, wxString::Format("qvradiopellib:: download: cannot create %s", ShownPath(localFolder)));
        return false;
    }
    bool copied = fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (copied) {
        fs::rename(partial, target, error);
        copied = !error;
    }
    if (!copied) {
        // The outcome of the removal is ignored, since there may be no partial file when the copy
        // failed early.
        fs::remove(partial, error);
        Report(messages, wxString::Format("qvradiopellib:: download: cannot copy %s to %s",
                                          ShownBytes(source.string()), ShownBytes(target.string())));
        return false;
    }
    return true;
}

bool LoadXmlFile(const wxString& path, const wxString& what, wxXmlDocument& doc, std::vector<wxString>& messages)
{
    std::string bytes;
    std::string error;
    if (!ReadRegularFile(PathBytes(path), bytes, error)) {
        Report(messages, wxString::Format("qvradiopellib:: cannot read %s file %s: %s", what, ShownPath(path), error));
        return false;
    }
    wxLogNull quiet;
    // The stream reads the buffer in place without copying it, so bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!doc.Load(stream)) {
        Report(messages, wxString::Format("qvradiopellib:: %s is not well-formed XML", ShownPath(path)));
        return false;
    }
    return true;
}

bool ParseWholeNumber(const wxString& text, int& value)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    long parsed = 0;
    // A long can be wider than an int, so the range is checked before the cast: 3000000000 is
    // refused and not wrapped. The text " 12 " gives 12, while "12a" fails.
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
    // The fallback covers a missing attribute only. One that is present with other text, such as
    // "on", gives false even when the fallback is true.
    if (!node->GetAttribute(name, &text)) {
        return fallback;
    }
    text.Trim(true).Trim(false);
    return text.IsSameAs("true", false) || text == "1" || text.IsSameAs("yes", false);
}

void Report(std::vector<wxString>& messages, const wxString& line)
{
    messages.push_back(line);
    // Passing the line as an argument keeps a percent sign in it from being read as a format.
    wxLogDebug("%s", line);
}

}  // namespace qvradiopel
