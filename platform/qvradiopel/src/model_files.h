// File handling shared by the network model and the TX-chain model: folders, download, parsing
// of attribute numbers and the load report.
#pragma once

#include <wx/string.h>

#include <vector>

class wxXmlDocument;
class wxXmlNode;

namespace qvradiopel {

// Default folders from the environment ($QVRADIOPEL_PUBLISHED, $QVRADIOPEL_LOCAL).
wxString DefaultPublishedFolder();
wxString DefaultLocalFolder();

// The file the program reads: the local copy, or the published file when no local folder is set.
wxString ReadPath(const wxString& localFolder, const wxString& publishedFolder, const wxString& fileName);

// Copies the published file over the local one through a temporary file and a rename, so that a
// failed copy never leaves a half-written model behind.
bool CopyPublishedFile(const wxString& publishedFolder, const wxString& localFolder, const wxString& fileName,
                       std::vector<wxString>& messages);

// Reads and parses the XML file at path (only a regular file of a sane size, see regular_file.h).
// False, with a line in messages naming the file (what: "model", "TX-chain"), when the file
// cannot be read or is not well-formed XML.
bool LoadXmlFile(const wxString& path, const wxString& what, wxXmlDocument& doc, std::vector<wxString>& messages);

// Whole decimal number (surrounding blanks allowed); false for anything else or out of int range.
bool ParseWholeNumber(const wxString& text, int& value);
// Attribute as a whole number; false when missing or not a number.
bool NumberAttribute(const wxXmlNode* node, const wxString& name, int& value);
// "true"/"1"/"yes" (any case) is true; everything else false.
bool BoolAttribute(const wxXmlNode* node, const wxString& name, bool fallback);

// Appends a line to the load report and sends it to the debug output.
void Report(std::vector<wxString>& messages, const wxString& line);

}  // namespace qvradiopel
