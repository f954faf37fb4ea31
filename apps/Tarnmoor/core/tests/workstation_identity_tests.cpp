// The workstation label from workstations.xml or launch.ini.
#include "tarnmoor/workstation_identity.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

namespace {

using namespace tarnmoor;

class WorkstationIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = wxFileName::CreateTempFileName("tarnmoor");
        wxRemoveFile(root_);
        config_ = root_ + "/config";
        ASSERT_TRUE(wxFileName::Mkdir(config_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        write(root_ + "/workstations.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workstations><ws id=\"x7\" name=\"Wrong\"/>"
              "<ws name=\"No id\"/><ws id=\"07\" name=\"Studio 7\"/><ws id=\"7\" name=\"Later\"/>"
              "<ws id=\"9\"/></workstations>");
        write(config_ + "/launch.ini", "[Workstation_007]\nName=Studio 7\n[Workstation_009]\n");
    }
    void TearDown() override { wxFileName::Rmdir(root_, wxPATH_RMDIR_RECURSIVE); }

    static void write(const wxString& path, const char* text)
    {
        wxFFile file(path, "w");
        file.Write(text);
    }

    wxString root_, config_;
};

TEST_F(WorkstationIdentity, LabelsBySourceAndVersion)
{
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, false, config_, 7), 7), " Studio 7 (007)");
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, true, config_, 7), 7), " Workstation 007");
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 7), 7), " Studio 7 (007)");
    EXPECT_EQ(WorkstationLabel(WorkstationName(4, false, config_, 9), 9), " Workstation 009") << "empty name";
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 9), 9), " Workstation 009");
    EXPECT_EQ(WorkstationLabel(WorkstationName(3, false, config_, 1234), 1234), " Workstation 1234");
    EXPECT_EQ(WorkstationName(4, false, root_ + "/missing/deeper", 7), "");
    EXPECT_EQ(WorkstationName(3, false, root_, 7), "") << "no launch.ini there";
}

TEST_F(WorkstationIdentity, WindowsStylePathsReachTheSameFiles)
{
    wxString windowsStyle = config_;
    windowsStyle.Replace("/", "\\");
    EXPECT_EQ(WorkstationName(3, false, windowsStyle, 7), "Studio 7");
}

TEST(WorkstationTexts, FixedTexts)
{
    EXPECT_EQ(VersionLabel(), " Version: 1.1.7.15");
    EXPECT_EQ(WindowCaption(7), "QVPELS__.007");
    EXPECT_EQ(WindowCaption(1234), "QVPELS__.1234");
}

}  // namespace
