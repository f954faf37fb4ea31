/*
 * Turns a parsed model document into a ModelDescription and then merges that description into a
 * live Configuration. DescriptionReader reports and leaves out entries that break a rule, so
 * ModelBuilder relies on unique numbers and does not check again. ModelBuilder matches entries to
 * existing objects by their key and updates them in place, so pointers held elsewhere see the new
 * values. Sources, workstations, networks, platforms and switches without an entry stay in their
 * store, marked as no longer current. Reading ends before applying starts, so a rejected document
 * leaves the configuration untouched.
 */
#include "model_builder.h"

#include "model_files.h"

#include <wx/tokenzr.h>
#include <wx/xml/xml.h>

#include <set>

using qvradiopel::BoolAttribute;
using qvradiopel::NumberAttribute;
using qvradiopel::ParseWholeNumber;
using qvradiopel::Report;
namespace limits = RadioModelLimits;

namespace {

// Looks at direct children and returns the first match, so a second section of the same name is
// not read. A missing section gives null, which forEachElement treats as a section without
// entries. The parent itself must not be null.
const wxXmlNode* child(const wxXmlNode* parent, const wxString& name)
{
    for (const wxXmlNode* node = parent->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name) {
            return node;
        }
    }
    return nullptr;
}

// Visits direct children in document order. Where two entries claim the same number, the first is
// therefore kept and the later one refused.
template <typename Visit>
void forEachElement(const wxXmlNode* parent, const wxString& name, Visit visit)
{
    if (!parent) {
        return;
    }
    for (const wxXmlNode* node = parent->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name) {
            visit(node);
        }
    }
}

// Reads one file and keeps the rules that protect the studio program's slot map and window.
class DescriptionReader {
public:
    DescriptionReader(ModelDescription& out, std::vector<wxString>& messages) : out_(out), messages_(messages) {}

    void read(const wxXmlNode* root)
    {
        // A missing section leaves its part of the description empty, and applying that retires
        // what the configuration held there. A model without a networks element, for example, ends
        // up with no networks.
        forEachElement(child(root, "sources"), "source", [this](const wxXmlNode* node) { readSource(node); });
        forEachElement(child(root, "workstations"), "workstation",
                       [this](const wxXmlNode* node) { readWorkstation(node); });
        forEachElement(child(root, "networks"), "network", [this](const wxXmlNode* node) { readNetwork(node); });
    }

private:
    void refuse(const wxString& text) { Report(messages_, "qvradiopellib:: " + text); }

    void readSource(const wxXmlNode* node)
    {
        int number = 0;
        if (!NumberAttribute(node, "number", number)) {
            refuse(wxString::Format("source at line %d refused: attribute number is missing or not a whole number",
                                    node->GetLineNumber()));
            return;
        }
        // emplace leaves the existing entry alone when the number is taken, so the first name
        // stays. Zero and negative numbers are accepted here, unlike for workstations and
        // networks.
        if (!out_.sources.emplace(number, node->GetAttribute("name")).second) {
            refuse(wxString::Format("source %d refused: the number is used twice", number));
        }
    }

    // The entry is built locally and appended at the end, so refusing the workstation leaves
    // nothing half-read in out_. A fault in a nested source platform or source costs just that
    // part.
    void readWorkstation(const wxXmlNode* node)
    {
        ModelDescription::WorkstationEntry entry;
        if (!NumberAttribute(node, "number", entry.number) || entry.number < 1) {
            refuse(wxString::Format("workstation at line %d refused: attribute number must be a positive whole number",
                                    node->GetLineNumber()));
            return;
        }
        if (!workstationNumbers_.insert(entry.number).second) {
            refuse(wxString::Format("workstation %d refused: the number is used twice", entry.number));
            return;
        }
        entry.name = node->GetAttribute("name");
        forEachElement(node, "sourceplatform", [&](const wxXmlNode* platformNode) {
            const wxString type = platformNode->GetAttribute("type");
            // The test has to come before operator[] below, which inserts the type. Tested
            // afterwards, a first use would already look like a repeat.
            if (entry.sourcesByType.count(type)) {
                refuse(wxString::Format("workstation %d: source platform of type \"%s\" refused: the type is used twice",
                                        entry.number, type));
                return;
            }
            // A type without a usable source still gets an empty chain map here, and applying the
            // description then creates a SourcePlatform for it.
            auto& chains = entry.sourcesByType[type];
            forEachElement(platformNode, "source", [&](const wxXmlNode* sourceNode) {
                int number = 0;
                const wxString chain = sourceNode->GetAttribute("chain");
                if (chain.empty() || !NumberAttribute(sourceNode, "number", number)) {
                    refuse(wxString::Format("workstation %d, type \"%s\": source at line %d refused: it needs a chain "
                                            "and a whole source number",
                                            entry.number, type, sourceNode->GetLineNumber()));
                } else if (!chains.emplace(chain, number).second) {
                    refuse(wxString::Format("workstation %d, type \"%s\": chain \"%s\" refused: it is named twice",
                                            entry.number, type, chain));
                }
            });
        });
        out_.workstations.push_back(std::move(entry));
    }

    void readNetwork(const wxXmlNode* node)
    {
        ModelDescription::NetworkEntry entry;
        if (!NumberAttribute(node, "id", entry.id) || entry.id < 1) {
            refuse(wxString::Format("network at line %d refused: attribute id must be a positive whole number",
                                    node->GetLineNumber()));
            return;
        }
        if (!networkIds_.insert(entry.id).second) {
            refuse(wxString::Format("network %d refused: the id is used twice", entry.id));
            return;
        }
        // This is a warning and not a refusal: there is no return, so the network is read on and
        // added.
        if (entry.id > limits::kLastNetworkIdWithPin) {
            refuse(wxString::Format("network %d has no PIN slot (only ids 1 to %d have one): it can never be "
                                    "PIN-protected",
                                    entry.id, limits::kLastNetworkIdWithPin));
        }
        entry.name = node->GetAttribute("name");
        entry.offerLock = BoolAttribute(node, "offerlock", false);
        entry.requestLock = BoolAttribute(node, "requestlock", false);
        // Positions are unique within one network, so the set starts empty here and two networks
        // may both have a position 1. Platforms must be read before groups, because readGroup
        // accepts a position only if it is already in this set.
        std::set<int> positions;
        forEachElement(node, "platform", [&](const wxXmlNode* platformNode) {
            readPlatform(entry, platformNode, positions);
        });
        forEachElement(node, "group", [&](const wxXmlNode* groupNode) { readGroup(entry, groupNode, positions); });
        out_.networks.push_back(std::move(entry));
    }

    void readPlatform(ModelDescription::NetworkEntry& network, const wxXmlNode* node, std::set<int>& positions)
    {
        ModelDescription::PlatformEntry entry;
        if (!NumberAttribute(node, "position", entry.position)) {
            refuse(wxString::Format("network %d: platform at line %d refused: attribute position is missing or "
                                    "not a whole number",
                                    network.id, node->GetLineNumber()));
            return;
        }
        // The range is checked before the position enters the set. A group that names a refused
        // position therefore gets that position ignored as well.
        if (entry.position < limits::kFirstPosition || entry.position > limits::kLastPosition) {
            refuse(wxString::Format("network %d: platform at position %d refused: positions must be %d to %d, one "
                                    "per row of the platform page",
                                    network.id, entry.position, limits::kFirstPosition, limits::kLastPosition));
            return;
        }
        if (!positions.insert(entry.position).second) {
            refuse(wxString::Format("network %d: platform at position %d refused: the position is used twice",
                                    network.id, entry.position));
            return;
        }
        entry.name = node->GetAttribute("name");
        entry.type = node->GetAttribute("type");
        // Chain names need to be unique only within a platform, whose switch map is keyed by them.
        // Switch numbers are checked across the whole document instead.
        std::set<wxString> chains;
        forEachElement(node, "switch", [&](const wxXmlNode* switchNode) {
            readSwitch(network, entry, switchNode, chains);
        });
        // The platform is still added, so groups can name it. This also happens when it listed
        // switches but they were all refused.
        if (entry.switches.empty()) {
            refuse(wxString::Format("network %d: platform at position %d has no switches: selecting it allows no "
                                    "action",
                                    network.id, entry.position));
        }
        network.platforms.push_back(std::move(entry));
    }

    void readSwitch(const ModelDescription::NetworkEntry& network, ModelDescription::PlatformEntry& platform,
                    const wxXmlNode* node, std::set<wxString>& chains)
    {
        ModelDescription::SwitchEntry entry;
        entry.chain = node->GetAttribute("chain");
        const wxString where = wxString::Format("network %d, platform %d", network.id, platform.position);
        if (entry.chain.empty() || !NumberAttribute(node, "number", entry.number)) {
            refuse(wxString::Format("%s: switch at line %d refused: it needs a chain name and a whole switch number",
                                    where, node->GetLineNumber()));
            return;
        }
        if (entry.number < limits::kFirstSwitchNumber || entry.number > limits::kLastSwitchNumber) {
            refuse(wxString::Format("%s: switch %d refused: switch numbers must be %d to %d (switch 0 would use the "
                                    "command and reload slots 2 and 5, switches from 200 the PIN slots)",
                                    where, entry.number, limits::kFirstSwitchNumber, limits::kLastSwitchNumber));
            return;
        }
        // Configuration keeps one map from switch number to Switch for the whole model. A number
        // used twice, even in different networks, would make one switch replace the other in that
        // map.
        if (!switchNumbers_.insert(entry.number).second) {
            refuse(wxString::Format("%s: switch %d refused: the number is already used by another chain", where,
                                    entry.number));
            return;
        }
        if (!chains.insert(entry.chain).second) {
            // The number was inserted just above and has to be released again. If chain "A" is
            // named as switch 11 and then as switch 12, the second is refused and 12 becomes free
            // for a later chain. Without the erase, that later chain would be refused over a
            // number that no accepted switch has.
            switchNumbers_.erase(entry.number);
            refuse(wxString::Format("%s: switch %d refused: chain \"%s\" is named twice", where, entry.number,
                                    entry.chain));
            return;
        }
        platform.switches.push_back(entry);
    }

    void readGroup(ModelDescription::NetworkEntry& network, const wxXmlNode* node, const std::set<int>& positions)
    {
        ModelDescription::GroupEntry entry;
        // The default applies when the attribute is missing; an attribute that is present but
        // empty stays empty.
        entry.kind = node->GetAttribute("kind", "Studio");
        entry.name = node->GetAttribute("name");
        if (entry.name.empty()) {
            refuse(wxString::Format("network %d: group at line %d refused: it has no name", network.id,
                                    node->GetLineNumber()));
            return;
        }
        wxStringTokenizer tokens(node->GetAttribute("positions"), ",");
        while (tokens.HasMoreTokens()) {
            const wxString token = tokens.GetNextToken();
            int position = 0;
            // With platforms at 1 and 2, the text "1, 2,9" keeps 1 and 2 and reports 9; the blank
            // before the 2 is trimmed by ParseWholeNumber. A bad token costs one position and not
            // the group, so a group may end up with no positions. Selecting such a group deselects
            // all platforms of the network.
            if (ParseWholeNumber(token, position) && positions.count(position)) {
                entry.positions.push_back(position);
            } else {
                refuse(wxString::Format("network %d, group \"%s\": position \"%s\" ignored: no such platform",
                                        network.id, entry.name, token));
            }
        }
        network.groups.push_back(std::move(entry));
    }

    ModelDescription& out_;
    std::vector<wxString>& messages_;
    // These three sets span the whole document and are not cleared between sections, so a reader
    // object serves a single document.
    std::set<int> workstationNumbers_;
    std::set<int> networkIds_;
    std::set<int> switchNumbers_;
};

}  // namespace

// The description should come in empty: workstations and networks are appended to it, and a source
// number already present would be refused as a repeat. Refused entries do not change the result,
// so callers have to look at messages to learn about them.
bool ReadModelDescription(const wxXmlDocument& doc, const wxString& origin, ModelDescription& out,
                          std::vector<wxString>& messages)
{
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != "radiopel") {
        Report(messages, wxString::Format("qvradiopellib:: %s is not a radio network model (root must be <radiopel>)",
                                          origin));
        return false;
    }
    DescriptionReader(out, messages).read(root);
    return true;
}

// ---- applying a description in place ---------------------------------------------------------

void ModelBuilder::Apply(const ModelDescription& description)
{
    applySources(description);
    applyWorkstations(description);
    applyNetworks(description);
    // The index is rebuilt from what the networks now hold, because switches may have been added,
    // replaced or retired. A leftover entry would let GetSwitchByNumber return a switch that is no
    // longer current. This has to follow applyNetworks, which finishes the platform and switch
    // maps walked here.
    config_.switches_.clear();
    for (const auto& network : config_.networks_) {
        for (const auto& platform : network.second->platforms_) {
            for (const auto& chain : platform.second->switches_) {
                config_.switches_[chain.second->GetIndex()] = chain.second;
            }
        }
    }
}

// Reused objects move from the old map to next, so whatever remains in the old map has no entry in
// the new model. With sources 1 and 2 before and 2 and 3 in the description, 2 is reused, 3 is
// created, and 1 is left over and loses current_. Workstations, networks, platforms and switches
// follow the same pattern.
void ModelBuilder::applySources(const ModelDescription& description)
{
    Configuration::SourceMap next;
    for (const auto& entry : description.sources) {
        Source* source = nullptr;
        const auto existing = config_.sources_.find(entry.first);
        if (existing != config_.sources_.end()) {
            source = existing->second;
            config_.sources_.erase(existing);
        } else {
            // The store owns the object and the map holds a plain pointer, so leaving the map does
            // not destroy it. A number that disappears and returns in a later load gets a new
            // object, because the lookup goes to the map and not to the store.
            config_.sourceStore_.emplace_back(new Source(entry.first));
            source = config_.sourceStore_.back().get();
        }
        source->name_ = entry.second;
        next[entry.first] = source;
    }
    for (auto& gone : config_.sources_) {
        gone.second->current_ = false;
    }
    config_.sources_.swap(next);
}

void ModelBuilder::applyWorkstations(const ModelDescription& description)
{
    Configuration::WorkstationMap next;
    for (const auto& entry : description.workstations) {
        Workstation* workstation = nullptr;
        const auto existing = config_.workstations_.find(entry.number);
        if (existing != config_.workstations_.end()) {
            workstation = existing->second;
            config_.workstations_.erase(existing);
        } else {
            config_.workstationStore_.emplace_back(new Workstation(entry.number));
            workstation = config_.workstationStore_.back().get();
        }
        workstation->name_ = entry.name;
        Workstation::SourcePlatformMap platforms;
        for (const auto& type : entry.sourcesByType) {
            SourcePlatform* platform = nullptr;
            // Unlike the other objects, a kept source platform is not erased from the old map. A
            // type that is gone simply drops out with the swap below, and its object stays in the
            // store without a mark.
            const auto kept = workstation->sourcePlatforms_.find(type.first);
            if (kept != workstation->sourcePlatforms_.end()) {
                platform = kept->second;
            } else {
                config_.sourcePlatformStore_.emplace_back(new SourcePlatform(type.first));
                platform = config_.sourcePlatformStore_.back().get();
            }
            // The chain map is replaced as a whole, so chains that are no longer described
            // disappear.
            platform->sources_ = type.second;
            platforms[type.first] = platform;
        }
        workstation->sourcePlatforms_.swap(platforms);
        next[entry.number] = workstation;
    }
    for (auto& gone : config_.workstations_) {
        gone.second->current_ = false;
    }
    config_.workstations_.swap(next);
}

void ModelBuilder::applyNetworks(const ModelDescription& description)
{
    Configuration::NetworkMap next;
    for (const auto& entry : description.networks) {
        Network* network = nullptr;
        const auto existing = config_.networks_.find(entry.id);
        if (existing != config_.networks_.end()) {
            network = existing->second;
            config_.networks_.erase(existing);
        } else {
            config_.networkStore_.emplace_back(new Network(entry.id));
            network = config_.networkStore_.back().get();
        }
        network->name_ = entry.name;
        network->configuredOfferLock_ = entry.offerLock;
        network->configuredRequestLock_ = entry.requestLock;
        // The effective locks are derived from the configured flags and the overrides, so they
        // must be recomputed once the flags change. The overrides are not touched here and
        // therefore survive a reload.
        network->CheckLock();
        // Groups are plain values without identity and are rebuilt on each load, so a pointer or
        // reference to one must not be kept across a reload.
        network->groups_.clear();
        for (const auto& group : entry.groups) {
            network->groups_.push_back(Network::Group{group.kind, group.name, group.positions});
        }
        applyPlatforms(*network, entry);
        next[entry.id] = network;
    }
    for (auto& gone : config_.networks_) {
        retireNetwork(*gone.second);
    }
    config_.networks_.swap(next);
}

// Platforms are matched by position alone. If another platform takes over position 3, the same
// object gets the new name and type and keeps its selection, because selected_ is not touched
// here.
void ModelBuilder::applyPlatforms(Network& network, const ModelDescription::NetworkEntry& entry)
{
    Network::PlatformMap next;
    for (const auto& platformEntry : entry.platforms) {
        Platform* platform = nullptr;
        const auto existing = network.platforms_.find(platformEntry.position);
        if (existing != network.platforms_.end()) {
            platform = existing->second;
            network.platforms_.erase(existing);
        } else {
            config_.platformStore_.emplace_back(new Platform(&network, platformEntry.position));
            platform = config_.platformStore_.back().get();
        }
        platform->name_ = platformEntry.name;
        platform->type_ = platformEntry.type;
        applySwitches(*platform, platformEntry);
        next[platformEntry.position] = platform;
    }
    for (auto& gone : network.platforms_) {
        retirePlatform(*gone.second);
    }
    network.platforms_.swap(next);
}

void ModelBuilder::applySwitches(Platform& platform, const ModelDescription::PlatformEntry& entry)
{
    Platform::SwitchMap next;
    for (const auto& switchEntry : entry.switches) {
        Switch* chain = nullptr;
        const auto existing = platform.switches_.find(switchEntry.chain);
        // A chain keeps its object (and the state its slots gave it) only while it is the same switch.
        if (existing != platform.switches_.end() && existing->second->GetIndex() == switchEntry.number) {
            chain = existing->second;
            platform.switches_.erase(existing);
        } else {
            // If chain "A" changes from switch 12 to switch 15, the lookup finds 12 but the index
            // differs. Switch 12 then stays in the old map and is retired below, while a new
            // Switch for 15 starts without the permissions that 12 had collected.
            config_.switchStore_.emplace_back(new Switch(&platform, switchEntry.chain, switchEntry.number));
            chain = config_.switchStore_.back().get();
        }
        next[switchEntry.chain] = chain;
    }
    for (auto& gone : platform.switches_) {
        gone.second->current_ = false;
    }
    platform.switches_.swap(next);
}

// Retiring reaches down to platforms and switches, so code that holds a pointer to one of them can
// also tell that it is out of use. The maps are left filled, and the retired objects can still be
// reached from the network.
void ModelBuilder::retireNetwork(Network& network)
{
    network.current_ = false;
    for (auto& platform : network.platforms_) {
        retirePlatform(*platform.second);
    }
}

void ModelBuilder::retirePlatform(Platform& platform)
{
    platform.current_ = false;
    // The selection is cleared too, so a retired platform that is still referenced somewhere does
    // not read as selected.
    platform.selected_ = false;
    for (auto& chain : platform.switches_) {
        chain.second->current_ = false;
    }
}
