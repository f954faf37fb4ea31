#include "FrameFixture.h"

#include "MessageSink.h"

#include <wx/app.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <cstdlib>

namespace
{

wxString environment(const char* name)
{
    wxString value;
    wxGetEnv(name, &value);
    return value;
}

// A root folder with a small studio picture for network 1 only.
wxString makeRootWithPicture()
{
    const wxString root = wxFileName::CreateTempFileName("tarnmoor-root");
    wxRemoveFile(root);
    wxFileName::Mkdir(root + "/panels", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
    wxImage picture(64, 48);
    picture.SetRGB(wxRect(0, 0, 64, 48), 30, 90, 160);
    picture.SaveFile(root + "/panels/qvradiopel_01.jpg", wxBITMAP_TYPE_JPEG);
    return root;
}

}  // namespace

wxString FrameTest::Fixtures()
{
    return environment("TARNMOOR_FIXTURES");
}

wxString FrameTest::Artefacts()
{
    return environment("TARNMOOR_ARTEFACTS");
}

void FrameTest::SetUpTestSuite()
{
    // One picture folder for the whole program.
    static const wxString root = makeRootWithPicture();
    pictureRoot = root;
}

wxString FrameTest::pictureRoot;

void FrameTest::SetUp()
{
    // Every test starts from the same environment, whatever an earlier test set and did not put
    // back (a failed assertion ends a test before its own restoring lines).
    wxSetEnv("VANTRY_WORKSTATION", "7");
    wxSetEnv("VANTRY_CONFIG_PATH", Fixtures() + "/config");
    wxSetEnv("VANTRY_ROOT_PATH", pictureRoot);
    wxSetEnv("VANTRY_KELM_VERSION", "4");
    wxSetEnv("VANTRY_MANUAL_CLOCK", "1");
    wxUnsetEnv("VANTRY_SEED_FILE");
    wxUnsetEnv("VANTRY_SCRIPT_FILE");
    wxUnsetEnv("VANTRY_FAIL");
    wxSetEnv("QVRADIOPEL_PUBLISHED", Fixtures() + "/config");
    wxUnsetEnv("QVRADIOPEL_LOCAL");
    MessageSink::Set(nullptr);

    // The models are the program's singletons and keep their objects over a reload: the switches'
    // states, the networks' PINs and lock overrides, the chains' online states. Emptied here, the
    // window's own load builds them afresh from the fixture files.
    Configuration& model = Configuration::Get();
    model.SetPublishedFolder(Fixtures() + "/config");
    model.SetLocalFolder("");
    ASSERT_TRUE(model.LoadFromText("<radiopel version=\"1\"/>"));
    TxChainConfiguration& chains = TxChainConfiguration::Get();
    chains.SetPublishedFolder(Fixtures() + "/config");
    chains.SetLocalFolder("");
    ASSERT_TRUE(chains.LoadFromText("<txchain/>"));

    ConnectClient();
}

void FrameTest::ConnectClient()
{
    ResetClient();
    client = GetClient();
    ASSERT_NE(client, nullptr);
    control = &client->Simulation();
    for (int sw : {11, 31, 41})
        SeedSwitch(sw, 27);
    for (int sw : {12, 32, 42})
        SeedSwitch(sw, 28);
    control->SeedSlot(DEVICE, 3000 + ME, "1,3");
    ASSERT_NE(client->Connect(true, nullptr, 0, false) & VantryClient::CONNECTED_AS_CLIENT, 0u);
}

void FrameTest::UseRootFolder(const std::string& root)
{
    // Byte for byte: the toolkit would set it through the locale.
    setenv("VANTRY_ROOT_PATH", root.c_str(), 1);
    ConnectClient();
}

void FrameTest::TearDown()
{
    if (frame)
    {
        frame->CloseOnRequest();
        frame = nullptr;
    }
    // Destroyed at the next idle time: nothing of this window may reach the next test.
    Settle();
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr) << "a window outlived its test";
    MessageSink::Set(nullptr);
    ResetClient();
}

void FrameTest::SeedSwitch(int number, int source, int status, int offering, int requesting, int sustaining,
                           const wxString& comparison)
{
    const int values[] = {source, -2, status, offering, requesting, sustaining};
    for (int field = 0; field < 6; ++field)
        control->SeedSlot(DEVICE, 10 * number + field, wxString::Format("%d", values[field]));
    control->SeedSlot(DEVICE, 10 * number + 6, comparison);
}

void FrameTest::StartFrame(bool resizedLayout)
{
    frame = new TarnmoorFrame(nullptr, DEVICE, resizedLayout, -1);
    frame->Show();
    client->RegisterForClosedown(frame);
    // The server maps the window and hands it the focus in its own time; those events change the
    // page (activation is a sign of someone at the screen). They are all in before the test acts.
    qvtest::WaitUntilOnScreen(frame);
    Settle();
}

void FrameTest::Revertive(unsigned slot, const wxString& text)
{
    control->InjectRevertive(DEVICE, slot, text);
    Settle();
}

void FrameTest::SwitchState(int number, int source, int status, int offering, int requesting, int sustaining,
                            const wxString& comparison)
{
    const int values[] = {source, -2, status, offering, requesting, sustaining};
    for (int field = 0; field < 6; ++field)
        control->InjectRevertive(DEVICE, 10 * number + field, wxString::Format("%d", values[field]));
    control->InjectRevertive(DEVICE, 10 * number + 6, comparison);
    Settle();
}

void FrameTest::Press(qvButton* button)
{
    button->Click();
    Settle();
}

std::vector<wxString> FrameTest::TakeCommands()
{
    std::vector<wxString> commands;
    const auto& writes = control->Writes();
    for (; commandsSeen < writes.size(); ++commandsSeen)
        if (writes[commandsSeen].slot == 2)
            commands.push_back(writes[commandsSeen].text);
    return commands;
}
