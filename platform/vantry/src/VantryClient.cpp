/*
 * Presents the simulated control system through the client's interface. GetClient builds the one
 * client on first use from environment variables, and the constructor loads the seed and script
 * files into the simulation. Connect has to succeed before registrations, polls and writes are
 * passed on; until then they are refused or dropped. Cleanup ends the connection, and ResetClient
 * discards the client so that the next GetClient starts afresh.
 */
#include "vantry/VantryClient.h"

#include "SimulatedSwitching.h"
#include "qvradiopel/file_path.h"

#include <climits>
#include <memory>

namespace
{

// A number from lowest to highest; anything else is refused with a line saying what is used
// instead, never cut down to another number.
int intFromEnvironment(const char* name, int fallback, long lowest = INT_MIN, long highest = INT_MAX)
{
    const wxString value = qvradiopel::EnvironmentValue(name);
    long long number = 0;
    if (value.empty())
        return fallback;
    // Text that is no number ends here, and so does a number too big for long long.
    if (!value.ToLongLong(&number))
    {
        vantryDebug(wxString::Format("%s=\"%s\" is not a number; using %d", name, qvradiopel::ShownPath(value),
                                     fallback));
        return fallback;
    }
    // The test is made on the wide type, before the cast to int could change the value. A
    // VANTRY_WORKSTATION of 1000 lies above 999, so the fallback is used.
    if (number < lowest || number > highest)
    {
        vantryDebug(wxString::Format("%s=\"%s\" is out of range (%ld to %ld); using %d", name, value, lowest,
                                     highest, fallback));
        return fallback;
    }
    return static_cast<int>(number);
}

// Paths come byte for byte, whatever the locale; an empty variable counts as unset.
wxString textFromEnvironment(const char* name, const wxString& fallback)
{
    const wxString value = qvradiopel::EnvironmentValue(name);
    return value.empty() ? fallback : value;
}

// The static inside the function is built on the first call, so it doesn't depend on the order in
// which other files' globals are set up.
std::unique_ptr<VantryClient>& clientSingleton()
{
    static std::unique_ptr<VantryClient> client;
    return client;
}

// Kept apart from the pointer because a null client can also mean a simulated init failure, which
// must not be tried again on each call.
bool clientCreated = false;

}  // namespace

VantrySettings VantrySettings::FromEnvironment()
{
    VantrySettings settings;
    // Each setting's default doubles as its fallback, so an unset variable leaves it unchanged.
    settings.workstation = intFromEnvironment("VANTRY_WORKSTATION", settings.workstation, 0,
                                                SimulatedSwitching::HIGHEST_WORKSTATION);
    settings.configPath = textFromEnvironment("VANTRY_CONFIG_PATH", settings.configPath);
    settings.rootPath = textFromEnvironment("VANTRY_ROOT_PATH", settings.rootPath);
    settings.kelmVersion = intFromEnvironment("VANTRY_KELM_VERSION", settings.kelmVersion);
    settings.seedFile = textFromEnvironment("VANTRY_SEED_FILE", wxString());
    settings.scriptFile = textFromEnvironment("VANTRY_SCRIPT_FILE", wxString());
    // Only the exact text "1" turns the manual clock on; "true" or "yes" leaves it off.
    settings.manualClock = textFromEnvironment("VANTRY_MANUAL_CLOCK", "0") == "1";
    const wxString failure = textFromEnvironment("VANTRY_FAIL", wxString());
    if (failure == "init")
        settings.failure = Failure::INIT;
    else if (failure == "connect")
        settings.failure = Failure::CONNECT;
    else if (!failure.empty())
        vantryDebug(wxString::Format("VANTRY_FAIL=\"%s\" is unknown and ignored", qvradiopel::ShownPath(failure)));
    return settings;
}

// The seed goes in before the script. The results of loading are not looked at: a file that can't
// be read, or has refused lines, does not stop the client from being built.
VantryClient::VantryClient(const VantrySettings& settings) : m_settings(settings)
{
    if (!m_settings.seedFile.empty())
        m_simulation.LoadSeedFile(m_settings.seedFile);
    if (!m_settings.scriptFile.empty())
        m_simulation.LoadScriptFile(m_settings.scriptFile);
}

VantryClient::~VantryClient()
{
    Cleanup();
}

unsigned long VantryClient::Connect(bool asClient, wxEvtHandler*, unsigned long, bool)
{
    // A simulated connect failure returns 0 and leaves the client unconnected, so the later calls
    // are refused as well.
    if (m_settings.failure == VantrySettings::Failure::CONNECT)
        return 0;
    m_connected = true;
    if (!m_settings.manualClock)
        m_simulation.StartRealClock();
    // The result is a set of flags: CONNECTED is in it either way, and a caller connecting as
    // client gets the second flag too.
    return asClient ? (CONNECTED | CONNECTED_AS_CLIENT) : CONNECTED;
}

void VantryClient::Cleanup()
{
    // Makes a repeated call harmless, as when the destructor runs after an explicit Cleanup.
    if (!m_connected)
        return;
    m_connected = false;
    m_simulation.StopRealClock();
    // The simulation holds handlers given by callers, who may destroy them once the connection has
    // ended.
    m_simulation.ForgetHandlers();
}

wxString VantryClient::GetDllVersion() const
{
    return "2.0.0 (simulated)";
}

void VantryClient::RegisterForClosedown(wxEvtHandler* handler)
{
    if (m_connected)
        m_simulation.RegisterForClosedown(handler);
}

bool VantryClient::Register(wxEvtHandler* handler, unsigned device, unsigned first, unsigned last,
                            bool poll)
{
    // A range with first above last is refused; first equal to last is a single slot.
    if (!m_connected || handler == nullptr || first > last)
        return false;
    // Registering first means the handler is already known when the poll asks for the range.
    m_simulation.Register(handler, device, first, last);
    if (poll)
        m_simulation.Poll(device, first, last);
    return true;
}

bool VantryClient::InfoPoll(unsigned device, unsigned first, unsigned last, unsigned, bool)
{
    if (!m_connected || first > last)
        return false;
    m_simulation.Poll(device, first, last);
    return true;
}

void VantryClient::StartPollTransaction(unsigned device)
{
    if (m_connected)
        m_simulation.StartPollTransaction(device);
}

void VantryClient::SendPollTransaction(unsigned device)
{
    if (m_connected)
        m_simulation.SendPollTransaction(device);
}

// True means the text was handed to the simulation, not that a command in it was understood.
bool VantryClient::InfoWrite(unsigned device, unsigned slot, const wxString& text, bool)
{
    if (!m_connected)
        return false;
    m_simulation.Write(device, slot, text);
    return true;
}

VantryClient* GetClient()
{
    auto& client = clientSingleton();
    if (!clientCreated)
    {
        // Set before the outcome is known, so a failed init counts as done and later calls return
        // null until ResetClient.
        clientCreated = true;
        const VantrySettings settings = VantrySettings::FromEnvironment();
        if (settings.failure != VantrySettings::Failure::INIT)
            client = std::make_unique<VantryClient>(settings);
    }
    return client.get();
}

void ResetClient()
{
    // Destroying the client runs its Cleanup. Pointers obtained from GetClient are invalid from
    // here on, and the next GetClient reads the environment again.
    clientSingleton().reset();
    clientCreated = false;
}
