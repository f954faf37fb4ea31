#pragma once
// A started window on the simulated control system, for the tests that need a display.
// Studio 7 on device 28, the fixture model of tests/fixtures (networks 1 "North" and 3 "South"),
// every switch Normal with studio 9 on air, studio 7 allowed networks 1 and 3, and a studio
// picture for network 1.

#include "TarnmoorFrame.h"

#include "GuiTest.h"

#include <gtest/gtest.h>

#include <string>

class FrameTest : public ::testing::Test
{
protected:
    static constexpr unsigned DEVICE = 28;
    static constexpr int ME = 7;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Seeds the slots the control system starts from; tests may add their own before StartFrame.
    void SeedSwitch(int number, int source, int status = 0, int offering = 0, int requesting = 0,
                    int sustaining = 0, const wxString& comparison = "");
    // The control system's client as the program finds it, made afresh with the slots above.
    void ConnectClient();
    // The root folder (of the studio pictures) named by these bytes, for a window started after.
    void UseRootFolder(const std::string& root);
    // Creates, shows and settles the window (the first polls are answered).
    void StartFrame(bool resizedLayout = false);
    // Handles everything posted until nothing is left.
    void Settle() { qvtest::PumpEvents(); }
    // The control system changes a slot; the revertive is handled.
    void Revertive(unsigned slot, const wxString& text);
    // The switch fields of one switch, as the control system would report them.
    void SwitchState(int number, int source, int status, int offering = 0, int requesting = 0,
                     int sustaining = 0, const wxString& comparison = "");
    void Press(qvButton* button);
    // Texts written to slot 2 since the last call.
    std::vector<wxString> TakeCommands();

    static wxString Fixtures();
    static wxString Artefacts();
    static wxString pictureRoot;

    VantryClient* client = nullptr;
    SimulatedControlSystem* control = nullptr;
    TarnmoorFrame* frame = nullptr;
    size_t commandsSeen = 0;
};
