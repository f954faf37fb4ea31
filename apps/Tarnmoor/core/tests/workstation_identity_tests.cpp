// The workstation label from workstations.xml or launch.ini.
#include "tarnmoor/workstation_identity.h"

#include "foreign_names.h"
#include "kelm_temporary_site.h"
#include "qvradiopel/file_path.h"
#include "special_files.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tarnmoor;

// Lays out a temporary folder the way the lookup expects it: workstations.xml beside the config
// folder, launch.ini inside it. Version 4 reads the first by going one level up from the folder it
// is given, version 3 reads the second.
class WorkstationIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = wxFileName::CreateTempFileName("tarnmoor");
        wxRemoveFile(root_);
        config_ = root_ + "/config";
        ASSERT_TRUE(wxFileName::Mkdir(config_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        // Each entry is a case of its own: an id that is no number, a missing id, "07" which must
        // match 7, a second 7 that loses to the first, and a 9 without a name.
        write(root_ + "/workstations.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workstations><ws id=\"x7\" name=\"Wrong\"/>"
              "<ws name=\"No id\"/><ws id=\"07\" name=\"Studio 7\"/><ws id=\"7\" name=\"Later\"/>"
              "<ws id=\"9\"/></workstations>");
        // Section names carry the number padded to three digits. Section 009 exists but has no
        // Name line.
        write(config_ + "/launch.ini", "[Workstation_007]\nName=Studio 7\n[Workstation_009]\n");
    }
    void TearDown() override { wxFileName::Rmdir(root_, wxPATH_RMDIR_RECURSIVE); }

    static void write(const wxString& path, const char* text)
    {
        wxFFile file(path, "w");
        file.Write(text);
    }

    wxString root_, config_;
    std::vector<wxString> lines_;
};

TEST_F(WorkstationIdentity, LabelsBySourceAndVersion)
{
    // Label and name are separate steps: an empty name makes the label fall back to "Workstation"
    // and the number. Version 4 with true as the second argument gives no name even though the XML
    // has one.
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, false, config_, 7, lines_), 7), " Studio 7 (007)");
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, true, config_, 7, lines_), 7), " Workstation 007");
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 7, lines_), 7), " Studio 7 (007)");
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, false, config_, 9, lines_), 9), " Workstation 009") << "empty name";
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 9, lines_), 9), " Workstation 009");
    // Padding is a minimum width, so a four-digit number appears whole.
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 1234, lines_), 1234), " Workstation 1234");
    // One level above "missing/deeper" is "missing", which does not exist, so the workstations.xml
    // in root_ is not picked up by accident.
    EXPECT_EQ(WorkstationName(4, false, root_ + "/missing/deeper", 7, lines_), "");
    EXPECT_EQ(WorkstationName(3, false, root_, 7, lines_), "") << "no launch.ini there";
}

TEST_F(WorkstationIdentity, WindowsStylePathsReachTheSameFiles)
{
    // With every slash turned round, the string matches no folder on a Unix system unless the
    // lookup converts it back before opening the file.
    wxString windowsStyle = config_;
    windowsStyle.Replace("/", "\\");
    EXPECT_EQ(WorkstationName(3, false, windowsStyle, 7, lines_), "Studio 7");
}

// A workstations.xml or launch.ini that is no regular file, or far larger than any, is refused at
// once with a line naming it and no name is shown; a pipe nobody writes is never waited on.
TEST(WorkstationFiles, AFileThatCannotBeReadGivesNoNameAndALineNamingIt)
{
    const kelm_temporary_site::TemporaryFolder folder("tarnmoor_names");
    const qvradiopel_testing::UnreadablePaths paths(folder.string());
    ASSERT_TRUE(paths.Made());
    // Both elements are left unclosed. The name attribute could be read from this text, yet a file
    // that is not well formed must give no name.
    const std::string broken = folder.write("broken.xml", "<workstations><ws id=\"7\" name=\"Studio 7\">").string();
    // Every path is tried through both readers, with a fresh list each time, so the comparison
    // below also proves that exactly one line is written per failure.
    for (const auto& c : paths.Cases()) {
        for (const bool xml : {true, false}) {
            SCOPED_TRACE(c.path + (xml ? " as workstations.xml" : " as launch.ini"));
            // The watchdog has to exist before the read starts: opening a pipe without a writer
            // blocks, and the test itself would then hang instead of failing.
            const qvradiopel_testing::FifoWatchdog watchdog(paths.Fifo());
            std::vector<wxString> lines;
            EXPECT_EQ(xml ? WorkstationNameFromXml(c.path, 7, lines) : WorkstationNameFromIni(c.path, 7, lines), "");
            EXPECT_FALSE(watchdog.Fired()) << "the read waited for a writer";
            EXPECT_EQ(lines, (std::vector<wxString>{"no workstation name: cannot read " + c.path + ": " + c.reason}));
        }
    }
    std::vector<wxString> lines;
    EXPECT_EQ(WorkstationNameFromXml(broken, 7, lines), "");
    EXPECT_EQ(lines, (std::vector<wxString>{"no workstation name: " + broken + " is not well-formed XML"}));
}

// A configuration folder below folders a person may have, under LANG=C as under LANG=C.UTF-8:
// the names are read from it, and a file missing there is named readably.
TEST(WorkstationFiles, FoldersOfAnyNameAreRead)
{
    for (const std::string& locale : qvradiopel_testing::StartLocales()) {
        // The locale holds for one round of the loop. It must be in place before any path is
        // converted, as conversion between bytes and wxString can depend on it.
        const qvradiopel_testing::ScopedLocale set(locale);
        ASSERT_TRUE(set.Set()) << locale;
        for (const std::string& name : qvradiopel_testing::ForeignFolderNames()) {
            SCOPED_TRACE(locale + ": " + name);
            const kelm_temporary_site::TemporaryFolder folder("tarnmoor_names");
            folder.write(name + "/workstations.xml", "<workstations><ws id=\"7\" name=\"Studio 7\"/></workstations>");
            folder.write(name + "/config/launch.ini", "[Workstation_007]\nName=Studio 7\n");
            // The path stays in bytes until PathFromBytes turns it into a wxString, so the folder
            // name that reaches the file system is the one that was created.
            const std::string config = (folder.path() / name / "config").string();
            std::vector<wxString> lines;
            EXPECT_EQ(WorkstationName(4, false, qvradiopel::PathFromBytes(config), 7, lines), "Studio 7");
            EXPECT_EQ(WorkstationName(3, false, qvradiopel::PathFromBytes(config), 7, lines), "Studio 7");
            // Besides proving that both reads were silent, the empty list is the starting point
            // for the missing-file check, which expects one single line in it.
            EXPECT_EQ(lines, std::vector<wxString>());

            const std::string missing = (folder.path() / name / "missing").string();
            EXPECT_EQ(WorkstationName(3, false, qvradiopel::PathFromBytes(missing), 7, lines), "");
            EXPECT_EQ(lines, (std::vector<wxString>{"no workstation name: cannot read " +
                                                    qvradiopel::ShownBytes(missing + "/launch.ini") +
                                                    ": No such file or directory"}));
        }
    }
}

TEST(WorkstationTexts, FixedTexts)
{
    EXPECT_EQ(VersionLabel(), " Version: 1.1.7.15");
    // The caption pads the number to three digits as the labels do, and leaves longer numbers
    // uncut.
    EXPECT_EQ(WindowCaption(7), "QVPELS__.007");
    EXPECT_EQ(WindowCaption(1234), "QVPELS__.1234");
}

}  // namespace
