// Reading a model file into a checked description, and applying that description to a
// Configuration in place.
#pragma once

#include "qvradiopel/radio_network_model.h"

#include <map>
#include <vector>

class wxXmlDocument;

struct ModelDescription {
    struct SwitchEntry {
        wxString chain;
        int number = 0;
    };
    struct PlatformEntry {
        int position = 0;
        wxString name;
        wxString type;
        std::vector<SwitchEntry> switches;
    };
    struct GroupEntry {
        wxString kind;
        wxString name;
        std::vector<int> positions;
    };
    struct NetworkEntry {
        int id = 0;
        wxString name;
        bool offerLock = false;
        bool requestLock = false;
        std::vector<PlatformEntry> platforms;
        std::vector<GroupEntry> groups;
    };
    struct WorkstationEntry {
        int number = 0;
        wxString name;
        std::map<wxString, std::map<wxString, int>> sourcesByType;   // type -> chain -> source
    };
    std::map<int, wxString> sources;
    std::vector<WorkstationEntry> workstations;
    std::vector<NetworkEntry> networks;
};

// False when the document is not a model file; otherwise every entry that breaks a rule is left
// out with a message and the rest is described.
bool ReadModelDescription(const wxXmlDocument& doc, const wxString& origin, ModelDescription& out,
                          std::vector<wxString>& messages);

class ModelBuilder {
public:
    explicit ModelBuilder(Configuration& configuration) : config_(configuration) {}
    void Apply(const ModelDescription& description);

private:
    void applySources(const ModelDescription& description);
    void applyWorkstations(const ModelDescription& description);
    void applyNetworks(const ModelDescription& description);
    void applyPlatforms(Network& network, const ModelDescription::NetworkEntry& entry);
    void applySwitches(Platform& platform, const ModelDescription::PlatformEntry& entry);
    void retireNetwork(Network& network);
    void retirePlatform(Platform& platform);

    Configuration& config_;
};
