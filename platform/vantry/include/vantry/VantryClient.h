#pragma once
// The Vantry client: the program's one connection to the control system. A singleton reached
// through GetClient(), which is null when the client could not initialise.
//
// The back end is a simulated control system (SimulatedControlSystem) set up from environment
// variables read when the client is first asked for:
//   VANTRY_WORKSTATION    own workstation number, 0 to 999 (default 7)
//   VANTRY_CONFIG_PATH    configuration folder returned by GetConfigPath() (default ".")
//   VANTRY_ROOT_PATH      root folder returned by GetRootPath() (default ".")
//   VANTRY_KELM_VERSION   control-system version returned by GetKELMVersion() (default 4)
//   VANTRY_SEED_FILE      slot texts and studio sources to start from
//   VANTRY_SCRIPT_FILE    timed slot changes played once connected
//   VANTRY_FAIL           "init": GetClient() is null; "connect": Connect() refuses
//   VANTRY_MANUAL_CLOCK   "1": the schedule is not played in real time (tests move the clock)

#include "vantry/SimulatedControlSystem.h"
#include "vantry/wxNIEvent.h"

#include <wx/string.h>

struct VantrySettings
{
    enum class Failure { NONE, INIT, CONNECT };

    int workstation = 7;
    wxString configPath = ".";
    wxString rootPath = ".";
    int kelmVersion = 4;
    wxString seedFile;
    wxString scriptFile;
    Failure failure = Failure::NONE;
    bool manualClock = false;

    static VantrySettings FromEnvironment();
};

class VantryClient
{
public:
    // Bits of Connect()'s result.
    enum : unsigned long { CONNECTED = 1, CONNECTED_AS_CLIENT = 2 };

    explicit VantryClient(const VantrySettings& settings);
    ~VantryClient();

    unsigned long Connect(bool asClient, wxEvtHandler* handler, unsigned long flags, bool wait);
    // Releases the connection and forgets every handler; a second call does nothing.
    void Cleanup();
    bool IsConnected() const { return m_connected; }

    int GetWorkstation() const { return m_settings.workstation; }
    wxString GetConfigPath() const { return m_settings.configPath; }
    wxString GetRootPath() const { return m_settings.rootPath; }
    int GetKELMVersion() const { return m_settings.kelmVersion; }
    wxString GetDllVersion() const;

    void RegisterForClosedown(wxEvtHandler* handler);
    bool Register(wxEvtHandler* handler, unsigned device, unsigned first, unsigned last, bool poll);
    bool InfoPoll(unsigned device, unsigned first, unsigned last, unsigned flags, bool wait);
    void StartPollTransaction(unsigned device);
    void SendPollTransaction(unsigned device);
    bool InfoWrite(unsigned device, unsigned slot, const wxString& text, bool wait);

    SimulatedControlSystem& Simulation() { return m_simulation; }

private:
    VantrySettings m_settings;
    SimulatedControlSystem m_simulation;
    bool m_connected = false;
};

// The client singleton, created from VantrySettings::FromEnvironment() on first use; null when
// the settings ask for an initialisation failure.
VantryClient* GetClient();
// Drops the singleton so that the next GetClient() reads the environment again (tests).
void ResetClient();
