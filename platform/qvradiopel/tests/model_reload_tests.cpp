// Reloading keeps every object that is still configured at its address, with its state, and
// keeps retired objects readable, so pointers held by the window or queued events never dangle.
// (Run under AddressSanitizer, the reads of retired objects below prove it.)
#include "qvradiopellib.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

namespace {

// Builds a complete model file. Source 17 and workstation 7 are the same in every text, so only
// the platforms of network 1 and the extra networks can differ between two loads. Both arguments
// go in as raw XML at the two %s marks; leaving out extraNetworks gives a model with "North"
// alone.
wxString model(const char* northPlatforms, const char* extraNetworks = "")
{
    return wxString::Format(R"(<radiopel>
      <sources><source number="17" name="Seventeen"/></sources>
      <workstations><workstation number="7"><sourceplatform type="FM"><source chain="Main" number="17"/>
      </sourceplatform></workstation></workstations>
      <networks><network id="1" name="North">%s</network>%s</networks></radiopel>)",
                            northPlatforms, extraNetworks);
}

// Position 2 is left out, so the platform's position, not its place in the list, has to serve as
// the key.
const char* const kTwoPlatforms =
    R"(<platform position="1" name="One" type="FM"><switch chain="Main" number="11"/>
       <switch chain="Reserve" number="12"/></platform>
       <platform position="3" name="Three" type="FM"><switch chain="Main" number="31"/></platform>)";

TEST(ModelReload, KeptObjectsKeepAddressAndStateRetiredOnesStayReadable)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(model(kTwoPlatforms, R"(<network id="2" name="Gone"><platform position="1"
        type="FM"><switch chain="Main" number="21"/></platform></network>)")));
    // The raw pointers are taken before the reload, so the checks after it can compare addresses
    // and not just contents.
    Network* north = config.GetNetwork(1);
    Platform* one = north->FindPlatform(1)->second;
    Platform* three = north->FindPlatform(3)->second;
    Switch* eleven = config.GetSwitchByNumber(11);
    Switch* twelve = config.GetSwitchByNumber(12);
    Switch* thirtyOne = config.GetSwitchByNumber(31);
    Network* gone = config.GetNetwork(2);
    Workstation* seven = config.GetWorkstation(7);
    // None of these four values occurs in the XML. If they are still there after the reload, they
    // can only have come from the object that held them before.
    eleven->SetStatus(3);
    eleven->SetComparisonStatus("OKAY");
    one->SetSelected(true);
    north->SetPin("1234");

    // Platform 3 goes, switch 12 becomes switch 13, network 2 goes, the name of 1 changes.
    ASSERT_TRUE(config.LoadFromText(model(
        R"(<platform position="1" name="One FM" type="FM"><switch chain="Main" number="11"/>
           <switch chain="Reserve" number="13"/></platform>)")));

    EXPECT_EQ(config.GetNetwork(1), north);
    EXPECT_EQ(north->GetName(), "North");
    EXPECT_EQ(north->FindPlatform(1)->second, one);
    EXPECT_EQ(one->GetName(), "One FM");
    EXPECT_EQ(config.GetSwitchByNumber(11), eleven);
    EXPECT_EQ(eleven->GetStatus(), 3) << "slot state survives a reload";
    EXPECT_EQ(eleven->GetComparisonStatus(), "OKAY");
    EXPECT_TRUE(one->GetSelected());
    EXPECT_EQ(north->GetPin(), "1234");
    EXPECT_EQ(config.GetWorkstation(7), seven);

    EXPECT_EQ(config.GetSwitchByNumber(12), nullptr);
    // The lookup by number has already lost switch 12, yet the old pointer is still read here and
    // must report that it is retired.
    EXPECT_FALSE(twelve->IsCurrent());
    EXPECT_EQ(twelve->GetPlatform(), one) << "retired objects stay readable";
    Switch* thirteen = config.GetSwitchByNumber(13);
    ASSERT_NE(thirteen, nullptr);
    // This comparison means something only because the retired switch still occupies its memory;
    // had it been freed, the new one could have landed at the same address.
    EXPECT_NE(thirteen, twelve);
    EXPECT_EQ(thirteen->GetStatus(), 0) << "a different switch starts fresh";

    // FindPlatform returns an iterator, so a missing position shows as the end iterator, which
    // must not be dereferenced.
    EXPECT_EQ(north->FindPlatform(3), north->GetPlatformsEnd());
    EXPECT_FALSE(three->IsCurrent());
    EXPECT_FALSE(thirtyOne->IsCurrent());
    // Switch 31 retired together with its platform, and the link from one to the other still
    // holds.
    EXPECT_EQ(thirtyOne->GetPlatform()->GetName(), "Three");

    EXPECT_EQ(config.GetNetwork(2), nullptr);
    EXPECT_FALSE(gone->IsCurrent());
    EXPECT_EQ(gone->GetName(), "Gone");
    // A retired network still finds its own platforms, whereas the kept network above no longer
    // finds its retired platform 3.
    EXPECT_EQ(gone->FindPlatform(1)->second->GetNetwork(), gone);

    EXPECT_TRUE(north->IsCurrent());
    EXPECT_TRUE(eleven->IsCurrent());
}

class ModelFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateTempFileName also creates the file, which has to go before a folder can take the
        // same name. wxPATH_MKDIR_FULL then makes root_ along with published_; local_ is not
        // created here.
        root_ = wxFileName::CreateTempFileName("qvradiopel");
        wxRemoveFile(root_);
        published_ = root_ + "/published";
        local_ = root_ + "/local";
        ASSERT_TRUE(wxFileName::Mkdir(published_, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        config_.SetPublishedFolder(published_);
        config_.SetLocalFolder(local_);
    }
    void TearDown() override { wxFileName::Rmdir(root_, wxPATH_RMDIR_RECURSIVE); }

    void publish(const wxString& text)
    {
        // Mode "w" replaces an earlier publication, and the file is closed when it goes out of
        // scope, so the text is complete before the test reads it.
        wxFFile file(published_ + "/" + Configuration::FileName(28), "w");
        file.Write(text);
    }

    wxString root_, published_, local_;
    Configuration config_;
};

TEST_F(ModelFiles, LoadReadsTheDownloadedCopyOnly)
{
    EXPECT_EQ(Configuration::FileName(28), "radiopel_dev028.xml");
    publish(model(kTwoPlatforms));
    EXPECT_FALSE(config_.LoadConfiguration(28)) << "nothing downloaded yet";

    ASSERT_TRUE(config_.DownloadConfiguration(28));
    ASSERT_TRUE(config_.LoadConfiguration(28));
    EXPECT_NE(config_.GetSwitchByNumber(31), nullptr);

    // A new publication is seen only after the next download.
    publish(model(R"(<platform position="1" type="FM"><switch chain="Main" number="11"/></platform>)"));
    // The second publication has no switch 31, so finding it here proves that the load used the
    // older local copy.
    ASSERT_TRUE(config_.LoadConfiguration(28));
    EXPECT_NE(config_.GetSwitchByNumber(31), nullptr);
    ASSERT_TRUE(config_.DownloadConfiguration(28));
    ASSERT_TRUE(config_.LoadConfiguration(28));
    EXPECT_EQ(config_.GetSwitchByNumber(31), nullptr);

    // A failed download leaves the local copy alone.
    wxRemoveFile(published_ + "/" + Configuration::FileName(28));
    EXPECT_FALSE(config_.DownloadConfiguration(28));
    EXPECT_TRUE(config_.LoadConfiguration(28));
    // No partly written file may remain beside the local copy after the failure.
    EXPECT_FALSE(wxFileName::FileExists(local_ + "/" + Configuration::FileName(28) + ".part"));
}

TEST_F(ModelFiles, WithoutLocalFolderThePublishedFileIsRead)
{
    config_.SetLocalFolder("");
    publish(model(kTwoPlatforms));
    // Without a local folder the download reports false although the load then succeeds, so that
    // result alone doesn't mean there is no configuration.
    EXPECT_FALSE(config_.DownloadConfiguration(28));
    EXPECT_TRUE(config_.LoadConfiguration(28));
}

}  // namespace
