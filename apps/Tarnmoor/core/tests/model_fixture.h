// A small model shared by the core's tests: studio 7 and studio 9 both put FM sources on air;
// network 1 "North" has two FM platforms (1: switches 11/12, 3: switches 31/32) and a group
// "Pair"; further networks exist for the network list.
#pragma once

#include "tarnmoor_core.h"

#include <wx/init.h>

#include <gtest/gtest.h>

namespace tarnmoor_test {

inline const char* ModelXml()
{
    return R"(<radiopel>
  <sources>
    <source number="17" name="Studio 7 Main"/>
    <source number="18" name="Studio 7 Reserve"/>
    <source number="27" name="Studio 9 Main"/>
    <source number="28" name="Studio 9 Reserve"/>
    <source number="40" name="Sustained Feed"/>
  </sources>
  <workstations>
    <workstation number="7" name="Studio 7">
      <sourceplatform type="FM"><source chain="Main" number="17"/><source chain="Reserve" number="18"/></sourceplatform>
    </workstation>
    <workstation number="9" name="Studio 9">
      <sourceplatform type="FM"><source chain="Main" number="27"/><source chain="Reserve" number="28"/></sourceplatform>
    </workstation>
  </workstations>
  <networks>
    <network id="1" name="North">
      <platform position="1" name="North FM" type="FM">
        <switch chain="Main" number="11"/><switch chain="Reserve" number="12"/>
      </platform>
      <platform position="3" name="North Relay" type="FM">
        <switch chain="Main" number="31"/><switch chain="Reserve" number="32"/>
      </platform>
      <group kind="Studio" name="Pair" positions="1,3"/>
    </network>
    <network id="2" name="East"><platform position="1" type="FM"><switch chain="Main" number="21"/></platform></network>
    <network id="3" name="South"><platform position="1" type="FM"><switch chain="Main" number="41"/></platform></network>
    <network id="11" name="Eleven"><platform position="1" type="FM"><switch chain="Main" number="111"/></platform></network>
    <network id="12" name="Twelve"><platform position="1" type="FM"><switch chain="Main" number="121"/></platform></network>
  </networks>
</radiopel>)";
}

inline const char* TxChainXml()
{
    return R"(<txchain><network id="1"><platform number="1"/><platform number="3"/></network></txchain>)";
}

// A loaded model plus the TX chain; wx is initialised for the event queue.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.LoadFromText(ModelXml()));
        ASSERT_TRUE(txChain.LoadFromText(TxChainXml()));
        north = config.GetNetwork(1);
        seven = config.GetWorkstation(7);
        ASSERT_NE(north, nullptr);
        ASSERT_NE(seven, nullptr);
    }

    Switch& sw(int number) { return *config.GetSwitchByNumber(number); }
    Platform& platform(int position) { return *north->FindPlatform(position)->second; }

    // Puts a switch into a state and stores its allowed actions as seen by studio 7.
    void setSwitch(int number, int status, int source, int next = -2, int offering = 0, int requesting = 0,
                   int sustaining = 0, const wxString& comparison = wxString())
    {
        Switch& s = sw(number);
        s.SetStatus(status);
        s.SetSource(source);
        s.SetNext(next);
        s.SetWorkstationOffering(offering);
        s.SetWorkstationRequesting(requesting);
        s.SetSustainingSource(sustaining);
        s.SetComparisonStatus(comparison);
        tarnmoor::ComputeAllowedActions(s, 7, seven);
    }

    wxInitializer wx;
    Configuration config;
    TxChainConfiguration txChain;
    Network* north = nullptr;
    Workstation* seven = nullptr;
};

}  // namespace tarnmoor_test
