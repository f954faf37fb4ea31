/*
 * Implements the run-time side of the network model: allowed actions, platform selection, locks,
 * loading and lookup. Configuration parses XML from a file or a text and hands it to loadDocument,
 * which checks it and applies it to the existing objects. Selection and lock overrides live in
 * those objects, so they carry over for platforms and networks that the new model keeps. Lookups
 * by number return null when the current model has no such entry.
 */
#include "qvradiopel/radio_network_model.h"

#include "model_builder.h"
#include "model_files.h"

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>

// ---- Switch ----------------------------------------------------------------------------------

void Switch::UpdateAllowed(int action, bool allowed)
{
    // Actions out of range are ignored. Without the lower bound, a negative action would become a
    // huge index in the cast.
    if (action >= 0 && action < RadioModelLimits::kActionCount) {
        allowed_.set(static_cast<size_t>(action), allowed);
    }
}

bool Switch::IsAllowed(int action) const
{
    return action >= 0 && action < RadioModelLimits::kActionCount && allowed_.test(static_cast<size_t>(action));
}

// ---- Network ---------------------------------------------------------------------------------

std::vector<wxString> Network::GetGroups(const wxString& kind) const
{
    std::vector<wxString> names;
    for (const Group& group : groups_) {
        if (group.kind == kind) {
            names.push_back(group.name);
        }
    }
    return names;
}

void Network::SelectAllPlatforms(bool selected)
{
    for (auto& entry : platforms_) {
        entry.second->SetSelected(selected);
    }
}

bool Network::SelectGroup(const wxString& name)
{
    // The first group with this name is taken, whatever its kind. An unknown name leaves the
    // selection as it was.
    const auto group = std::find_if(groups_.begin(), groups_.end(),
                                    [&name](const Group& candidate) { return candidate.name == name; });
    if (group == groups_.end()) {
        return false;
    }
    // The group replaces the earlier selection: with platforms 1, 2 and 3 and a group of 1 and 3,
    // platform 2 is deselected.
    for (auto& entry : platforms_) {
        const bool member =
            std::find(group->positions.begin(), group->positions.end(), entry.first) != group->positions.end();
        entry.second->SetSelected(member);
    }
    return true;
}

bool Network::TogglePlatform(int position)
{
    const auto found = platforms_.find(position);
    if (found == platforms_.end()) {
        return false;
    }
    found->second->SetSelected(!found->second->GetSelected());
    return true;
}

bool Network::GetPlatformSelected(int position) const
{
    const auto found = platforms_.find(position);
    return found != platforms_.end() && found->second->GetSelected();
}

bool Network::CheckLock()
{
    // An override can add a lock but not lift a configured one: with the configured flag true and
    // the override false, the network stays locked.
    offerLock_ = configuredOfferLock_ || offerLockOverride_;
    requestLock_ = configuredRequestLock_ || requestLockOverride_;
    return offerLock_ || requestLock_;
}

void Network::SetOfferLockOverride(bool locked)
{
    offerLockOverride_ = locked;
    CheckLock();
}

void Network::SetRequestLockOverride(bool locked)
{
    requestLockOverride_ = locked;
    CheckLock();
}

// ---- Configuration ---------------------------------------------------------------------------

Configuration::Configuration()
    : publishedFolder_(qvradiopel::DefaultPublishedFolder()), localFolder_(qvradiopel::DefaultLocalFolder())
{
}

Configuration::~Configuration() = default;

Configuration& Configuration::Get()
{
    // The instance is built on the first call, and its constructor reads the default folders from
    // the environment at that moment.
    static Configuration instance;
    return instance;
}

wxString Configuration::FileName(long device)
{
    // The number is padded to at least three digits: device 7 gives radiopel_dev007.xml, device
    // 1234 gives radiopel_dev1234.xml.
    return wxString::Format("radiopel_dev%03ld.xml", device);
}

wxString Configuration::localPath(long device) const
{
    return qvradiopel::ReadPath(localFolder_, publishedFolder_, FileName(device));
}

bool Configuration::DownloadConfiguration(long device)
{
    // Loading clears the same list again, so the messages of a download must be read before
    // LoadConfiguration is called.
    loadMessages_.clear();
    return qvradiopel::CopyPublishedFile(publishedFolder_, localFolder_, FileName(device), loadMessages_);
}

bool Configuration::LoadConfiguration(long device)
{
    return LoadFromFile(localPath(device));
}

bool Configuration::LoadFromFile(const wxString& path)
{
    loadMessages_.clear();
    wxXmlDocument doc;
    return qvradiopel::LoadXmlFile(path, "model", doc, loadMessages_) && loadDocument(doc, path);
}

bool Configuration::LoadFromText(const wxString& xml)
{
    loadMessages_.clear();
    wxLogNull quiet;
    wxStringInputStream stream(xml);
    wxXmlDocument doc;
    if (!doc.Load(stream)) {
        qvradiopel::Report(loadMessages_, "qvradiopellib:: model text is not well-formed XML");
        return false;
    }
    return loadDocument(doc, "model text");
}

bool Configuration::loadDocument(const wxXmlDocument& doc, const wxString& origin)
{
    ModelDescription description;
    if (!ReadModelDescription(doc, origin, description, loadMessages_)) {
        return false;
    }
    ModelBuilder(*this).Apply(description);
    // The counter rises only after a description was applied, so a changed value tells a caller
    // that the maps were rebuilt. A failed load leaves both the counter and the model as they
    // were.
    ++generation_;
    return true;
}

Network* Configuration::GetNetwork(int id) const
{
    const auto found = networks_.find(id);
    return found == networks_.end() ? nullptr : found->second;
}

Switch* Configuration::GetSwitchByNumber(int number) const
{
    // The index reflects the last applied model. A retired switch is not found here, even if a
    // caller still holds a pointer to it.
    const auto found = switches_.find(number);
    return found == switches_.end() ? nullptr : found->second;
}

Workstation* Configuration::GetWorkstation(int number) const
{
    const auto found = workstations_.find(number);
    return found == workstations_.end() ? nullptr : found->second;
}
