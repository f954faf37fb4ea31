// Radio network model: the networks a studio can switch, their platforms and switches, the
// studios (workstations) and the sources they put on air.
//
// Object lifetime: a reload updates the model in place. An object whose key is still in the new
// file (network id, platform position, switch chain name and number, workstation number, source
// number) keeps its address and its runtime state; an object that disappears is retired, not
// freed: it stays readable until the Configuration itself is destroyed and reports
// IsCurrent() == false. So no pointer held by a window or carried by a queued event can dangle.
#pragma once

#include <wx/string.h>

#include <bitset>
#include <map>
#include <memory>
#include <vector>

class Configuration;
class Network;
class Platform;
class Switch;
class Source;
class Workstation;
class SourcePlatform;

// Limits that follow from the infodriver slot map of the studio program: a switch owns the ten
// slots 10*n .. 10*n+9, slot 2 is the command slot, slot 5 the reload slot, slots 2101..2200 hold
// network PINs, and the window has eight platform rows.
namespace RadioModelLimits {
constexpr int kFirstSwitchNumber = 1;
constexpr int kLastSwitchNumber = 199;
constexpr int kFirstPosition = 1;
constexpr int kLastPosition = 8;
constexpr int kLastNetworkIdWithPin = 100;
constexpr int kPinSlotBase = 2100;
constexpr int kActionCount = 13;
}  // namespace RadioModelLimits

// One chain ("Main" or "Reserve") of a platform. Field values are stored exactly as given.
class Switch {
public:
    Platform* GetPlatform() const { return platform_; }
    const wxString& GetName() const { return name_; }
    int GetIndex() const { return index_; }           // switch number
    int GetSlot() const { return index_ * 10; }       // first of its ten slots

    int GetSource() const { return source_; }          // -1 error, -2 none
    void SetSource(int value) { source_ = value; }
    int GetNext() const { return next_; }
    void SetNext(int value) { next_ = value; }
    int GetStatus() const { return status_; }
    void SetStatus(int value) { status_ = value; }
    int GetWorkstationOffering() const { return offering_; }
    void SetWorkstationOffering(int value) { offering_ = value; }
    int GetWorkstationRequesting() const { return requesting_; }
    void SetWorkstationRequesting(int value) { requesting_ = value; }
    int GetSustainingSource() const { return sustaining_; }
    void SetSustainingSource(int value) { sustaining_ = value; }
    const wxString& GetComparisonStatus() const { return comparison_; }
    void SetComparisonStatus(const wxString& value) { comparison_ = value; }

    // Actions 0..12; numbers outside that range are never allowed and are ignored when set.
    void ResetAllowed() { allowed_.reset(); }
    void UpdateAllowed(int action, bool allowed);
    bool IsAllowed(int action) const;
    // All thirteen at once, bit n = action n.
    std::bitset<RadioModelLimits::kActionCount> GetAllowed() const { return allowed_; }

    bool IsCurrent() const { return current_; }

private:
    friend class Configuration;
    friend class ModelBuilder;
    Switch(Platform* platform, const wxString& name, int index)
        : platform_(platform), name_(name), index_(index) {}

    Platform* platform_;
    wxString name_;
    int index_;
    int source_ = -2;
    int next_ = -2;
    int status_ = 0;
    int offering_ = 0;
    int requesting_ = 0;
    int sustaining_ = 0;
    wxString comparison_;
    std::bitset<RadioModelLimits::kActionCount> allowed_;
    bool current_ = true;
};

class Platform {
public:
    using SwitchMap = std::map<wxString, Switch*>;   // keyed by chain name: "Main" before "Reserve"

    const wxString& GetName() const { return name_; }
    const wxString& GetType() const { return type_; }
    int GetPosition() const { return position_; }
    Network* GetNetwork() const { return network_; }
    bool GetSelected() const { return selected_; }
    void SetSelected(bool selected) { selected_ = selected; }

    SwitchMap::const_iterator GetSwitch(const wxString& chainName) const { return switches_.find(chainName); }
    SwitchMap::const_iterator GetSwitchBegin() const { return switches_.begin(); }
    SwitchMap::const_iterator GetSwitchEnd() const { return switches_.end(); }
    bool HasSwitches() const { return !switches_.empty(); }

    bool IsCurrent() const { return current_; }

private:
    friend class Configuration;
    friend class ModelBuilder;
    Platform(Network* network, int position) : network_(network), position_(position) {}

    Network* network_;
    int position_;
    wxString name_;
    wxString type_;
    bool selected_ = false;
    SwitchMap switches_;
    bool current_ = true;
};

class Network {
public:
    using PlatformMap = std::map<int, Platform*>;     // keyed by position

    int GetId() const { return id_; }
    const wxString& GetName() const { return name_; }

    PlatformMap::const_iterator GetPlatformsBegin() const { return platforms_.begin(); }
    PlatformMap::const_iterator GetPlatformsEnd() const { return platforms_.end(); }
    PlatformMap::const_iterator FindPlatform(int position) const { return platforms_.find(position); }

    // Names of the groups of one kind ("Studio"), in the order of the configuration file.
    std::vector<wxString> GetGroups(const wxString& kind) const;

    void SelectAllPlatforms(bool selected);
    // Selects exactly the platforms of the named group (any kind); false, and no change, when
    // no group has that name.
    bool SelectGroup(const wxString& name);
    // True when the platform exists and its selection changed.
    bool TogglePlatform(int position);
    bool GetPlatformSelected(int position) const;

    // PIN of the network as published on its PIN slot; empty means none.
    const wxString& GetPin() const { return pin_; }
    void SetPin(const wxString& pin) { pin_ = pin; }
    bool CheckPin(const wxString& text) const { return text == pin_; }
    // Only ids 1..100 have a PIN slot (2100 + id).
    bool HasPinSlot() const { return id_ >= 1 && id_ <= RadioModelLimits::kLastNetworkIdWithPin; }

    // Locks: the offer lock stops the studio from offering (releasing) the network's platforms,
    // the request lock from requesting (accepting) them. Each is set by the configuration file
    // (attributes offerlock / requestlock) or by a runtime override (control system, tests).
    // CheckLock() folds both sources into the values the getters report and returns true when
    // either lock is set.
    bool GetOfferLock() const { return offerLock_; }
    bool GetRequestLock() const { return requestLock_; }
    bool CheckLock();
    void SetOfferLockOverride(bool locked);
    void SetRequestLockOverride(bool locked);

    bool IsCurrent() const { return current_; }

private:
    friend class Configuration;
    friend class ModelBuilder;
    struct Group {
        wxString kind;
        wxString name;
        std::vector<int> positions;
    };
    explicit Network(int id) : id_(id) {}

    int id_;
    wxString name_;
    PlatformMap platforms_;
    std::vector<Group> groups_;
    wxString pin_;
    bool configuredOfferLock_ = false;
    bool configuredRequestLock_ = false;
    bool offerLockOverride_ = false;
    bool requestLockOverride_ = false;
    bool offerLock_ = false;
    bool requestLock_ = false;
    bool current_ = true;
};

class Source {
public:
    int GetNumber() const { return number_; }
    const wxString& GetName() const { return name_; }
    bool IsCurrent() const { return current_; }

private:
    friend class Configuration;
    friend class ModelBuilder;
    explicit Source(int number) : number_(number) {}
    int number_;
    wxString name_;
    bool current_ = true;
};

// The sources a workstation puts on air for one platform type, by chain name.
class SourcePlatform {
public:
    using SourceMap = std::map<wxString, int>;       // chain name -> source number

    const wxString& GetType() const { return type_; }
    SourceMap::const_iterator GetSource(const wxString& chainName) const { return sources_.find(chainName); }
    SourceMap::const_iterator GetSourceBegin() const { return sources_.begin(); }
    SourceMap::const_iterator GetSourceEnd() const { return sources_.end(); }

private:
    friend class Configuration;
    friend class ModelBuilder;
    explicit SourcePlatform(const wxString& type) : type_(type) {}
    wxString type_;
    SourceMap sources_;
};

class Workstation {
public:
    using SourcePlatformMap = std::map<wxString, SourcePlatform*>;   // keyed by platform type

    int GetNumber() const { return number_; }
    const wxString& GetName() const { return name_; }
    SourcePlatformMap::const_iterator GetSourcePlatform(const wxString& type) const { return sourcePlatforms_.find(type); }
    SourcePlatformMap::const_iterator GetSourcePlatformBegin() const { return sourcePlatforms_.begin(); }
    SourcePlatformMap::const_iterator GetSourcePlatformEnd() const { return sourcePlatforms_.end(); }
    bool IsCurrent() const { return current_; }

private:
    friend class Configuration;
    friend class ModelBuilder;
    explicit Workstation(int number) : number_(number) {}
    int number_;
    wxString name_;
    SourcePlatformMap sourcePlatforms_;
    bool current_ = true;
};

// The model of every radio network, read from "radiopel_dev%03d.xml" (file format in this
// library's README). DownloadConfiguration copies the published file into the local folder;
// LoadConfiguration reads the local one.
class Configuration {
public:
    using NetworkMap = std::map<int, Network*>;
    using SwitchIndex = std::map<int, Switch*>;
    using SourceMap = std::map<int, Source*>;
    using WorkstationMap = std::map<int, Workstation*>;

    Configuration();
    ~Configuration();
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // The program's instance.
    static Configuration& Get();

    // Folders: the published one is where the control system publishes the file, the local one
    // where the program keeps its copy. Defaults: $QVRADIOPEL_PUBLISHED and $QVRADIOPEL_LOCAL;
    // when no local folder is set, the published folder is read directly.
    void SetPublishedFolder(const wxString& folder) { publishedFolder_ = folder; }
    void SetLocalFolder(const wxString& folder) { localFolder_ = folder; }
    static wxString FileName(long device);

    // Copies the published file over the local copy (atomically); false when there is nothing
    // to copy or the copy failed, in which case the local copy is left as it was.
    bool DownloadConfiguration(long device);
    // Reads the local copy. Entries that break the slot map or the window are refused one by one
    // with a message; the rest loads. False (and the model unchanged) when the file is missing or
    // not a model file.
    bool LoadConfiguration(long device);
    // Same, from a file or a text (used by the simulator and tests).
    bool LoadFromFile(const wxString& path);
    bool LoadFromText(const wxString& xml);

    // Messages of the last load, each also sent to the debug output.
    const std::vector<wxString>& GetLoadMessages() const { return loadMessages_; }
    // Counts successful loads; lets a holder of an old pointer notice a reload.
    unsigned GetGeneration() const { return generation_; }

    NetworkMap::const_iterator GetNetworksBegin() const { return networks_.begin(); }
    NetworkMap::const_iterator GetNetworksEnd() const { return networks_.end(); }
    NetworkMap::const_iterator FindNetwork(int id) const { return networks_.find(id); }

    SwitchIndex::const_iterator FindSwitch(int number) const { return switches_.find(number); }
    SwitchIndex::const_iterator GetSwitchesBegin() const { return switches_.begin(); }
    SwitchIndex::const_iterator GetSwitchesEnd() const { return switches_.end(); }

    SourceMap::const_iterator FindSource(int number) const { return sources_.find(number); }
    SourceMap::const_iterator GetSourcesBegin() const { return sources_.begin(); }
    SourceMap::const_iterator GetSourcesEnd() const { return sources_.end(); }

    WorkstationMap::const_iterator FindWorkstation(int number) const { return workstations_.find(number); }
    WorkstationMap::const_iterator GetWorkstationsBegin() const { return workstations_.begin(); }
    WorkstationMap::const_iterator GetWorkstationsEnd() const { return workstations_.end(); }

    // Pointer forms of the finds: null when absent.
    Network* GetNetwork(int id) const;
    Switch* GetSwitchByNumber(int number) const;
    Workstation* GetWorkstation(int number) const;

private:
    friend class ModelBuilder;
    bool loadDocument(const class wxXmlDocument& doc, const wxString& origin);
    wxString localPath(long device) const;
    wxString publishedPath(long device) const;

    wxString publishedFolder_;
    wxString localFolder_;
    // Every object ever created, current or retired; the maps below index the current ones.
    std::vector<std::unique_ptr<Network>> networkStore_;
    std::vector<std::unique_ptr<Platform>> platformStore_;
    std::vector<std::unique_ptr<Switch>> switchStore_;
    std::vector<std::unique_ptr<Source>> sourceStore_;
    std::vector<std::unique_ptr<Workstation>> workstationStore_;
    std::vector<std::unique_ptr<SourcePlatform>> sourcePlatformStore_;
    NetworkMap networks_;
    SwitchIndex switches_;
    SourceMap sources_;
    WorkstationMap workstations_;
    std::vector<wxString> loadMessages_;
    unsigned generation_ = 0;
};
