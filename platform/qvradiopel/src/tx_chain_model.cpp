/*
 * Keeps the TX-chain state of networks and their platforms, filled from one XML file per device. A
 * load merges into what is there: an object whose key appears again is updated in place through
 * its setters, and one that is gone is marked as no longer current, not destroyed. The setters
 * queue an event to the network's handler only when a value really changes. Downloading copies the
 * published file to the local folder and does not load it, so the caller loads afterwards.
 */
#include "qvradiopel/tx_chain_model.h"

#include "model_files.h"
#include "qvradiopel/radio_network_model.h"

#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <set>

wxDEFINE_EVENT(wxEVT_RP_TXS, qvRadioPlatformEvent);
wxDEFINE_EVENT(wxEVT_RP_ALARM, qvRadioPlatformEvent);

using qvradiopel::BoolAttribute;
using qvradiopel::NumberAttribute;
using qvradiopel::Report;

// ---- qvRadioPlatform -------------------------------------------------------------------------

void qvRadioPlatform::post(const wxEventType& type)
{
    // A platform dropped by a later load stays silent even if someone still holds it and calls its
    // setters.
    wxEvtHandler* handler = network_ ? network_->handler_ : nullptr;
    if (!handler || !current_) {
        return;
    }
    // The event is queued, not handled here, and the queue takes ownership of it. A handler
    // running on the loading thread therefore sees it only after the load has put its maps in
    // place.
    wxQueueEvent(handler, new qvRadioPlatformEvent(type, this, network_->GetId(), number_));
}

void qvRadioPlatform::SetTxShelfLocal(bool local)
{
    if (shelfLocal_ != local) {
        shelfLocal_ = local;
        post(wxEVT_RP_TXS);
    }
}

void qvRadioPlatform::SetMainOnline(bool local, bool online)
{
    // A reference, so that one comparison and one assignment serve both the local and the remote
    // state.
    bool& state = local ? mainOnlineLocal_ : mainOnlineRemote_;
    if (state != online) {
        state = online;
        post(wxEVT_RP_TXS);
    }
}

void qvRadioPlatform::SetAlarm(bool alarm)
{
    if (alarm_ != alarm) {
        alarm_ = alarm;
        post(wxEVT_RP_ALARM);
    }
}

// ---- qvRadioNetwork --------------------------------------------------------------------------

qvRadioPlatform* qvRadioNetwork::FindPlatform(int position) const
{
    const auto found = platforms_.find(position);
    return found == platforms_.end() ? nullptr : found->second;
}

qvRadioNetwork* TxChainConfiguration::FindRadioNetwork(int networkId) const
{
    const auto found = networks_.find(networkId);
    return found == networks_.end() ? nullptr : found->second;
}

// ---- TxChainConfiguration --------------------------------------------------------------------

TxChainConfiguration::TxChainConfiguration()
    : publishedFolder_(qvradiopel::DefaultPublishedFolder()), localFolder_(qvradiopel::DefaultLocalFolder())
{
}

TxChainConfiguration::~TxChainConfiguration() = default;

TxChainConfiguration& TxChainConfiguration::Get()
{
    // Built on the first call, so the default folders are determined then and not at program
    // start.
    static TxChainConfiguration instance;
    return instance;
}

wxString TxChainConfiguration::FileName(long device)
{
    // Padded to at least three digits: device 28 gives txchain_dev028.xml, device 1234 gives
    // txchain_dev1234.xml.
    return wxString::Format("txchain_dev%03ld.xml", device);
}

bool TxChainConfiguration::DownloadConfiguration(long device)
{
    loadMessages_.clear();
    return qvradiopel::CopyPublishedFile(publishedFolder_, localFolder_, FileName(device), loadMessages_);
}

bool TxChainConfiguration::LoadConfiguration(long device)
{
    return LoadFromFile(qvradiopel::ReadPath(localFolder_, publishedFolder_, FileName(device)));
}

bool TxChainConfiguration::LoadFromFile(const wxString& path)
{
    // Messages describe the latest operation only, so those of a download are gone once a load
    // begins.
    loadMessages_.clear();
    wxXmlDocument doc;
    return qvradiopel::LoadXmlFile(path, "TX-chain", doc, loadMessages_) && loadDocument(doc, path);
}

bool TxChainConfiguration::LoadFromText(const wxString& xml)
{
    loadMessages_.clear();
    // Keeps wxWidgets from logging its own parse errors while this is in scope; the failure is
    // told through the load messages.
    wxLogNull quiet;
    wxStringInputStream stream(xml);
    wxXmlDocument doc;
    if (!doc.Load(stream)) {
        Report(loadMessages_, "qvradiopellib:: TX-chain text is not well-formed XML");
        return false;
    }
    return loadDocument(doc, "TX-chain text");
}

bool TxChainConfiguration::loadDocument(const wxXmlDocument& doc, const wxString& origin)
{
    // The root is judged before any map is touched, so a wrong document leaves the present
    // networks as they were.
    const wxXmlNode* root = doc.GetRoot();
    if (!root || root->GetName() != "txchain") {
        Report(loadMessages_, wxString::Format("qvradiopellib:: %s is not a TX-chain file (root must be <txchain>)",
                                               origin));
        return false;
    }
    // Collects the networks of this document. Each one found is moved here out of networks_, so
    // what remains there at the end is what the document no longer names.
    NetworkMap next;
    for (const wxXmlNode* node = root->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "network") {
            continue;
        }
        int id = 0;
        // Looking in next finds an id repeated within this document; an id known from an earlier
        // load is no duplicate. The first entry wins and the repeated one is skipped with its
        // platforms.
        if (!NumberAttribute(node, "id", id) || id < 1 || next.count(id)) {
            Report(loadMessages_, wxString::Format("qvradiopellib:: TX-chain network at line %d refused: its id must "
                                                   "be a positive whole number used once",
                                                   node->GetLineNumber()));
            continue;
        }
        qvRadioNetwork* network = nullptr;
        const auto existing = networks_.find(id);
        if (existing != networks_.end()) {
            network = existing->second;
            networks_.erase(existing);
        } else {
            // The store owns the object and the maps hold plain pointers. Nothing in the load
            // removes from the store, so pointers held by callers outlive a reload. A network that
            // vanishes and returns in a later load gets a new object.
            networkStore_.emplace_back(new qvRadioNetwork(id));
            network = networkStore_.back().get();
        }
        // Works as next does, one level down: kept platforms move over, and the leftovers are
        // those the network has lost.
        qvRadioNetwork::PlatformMap platforms;
        for (const wxXmlNode* platformNode = node->GetChildren(); platformNode; platformNode = platformNode->GetNext()) {
            if (platformNode->GetType() != wxXML_ELEMENT_NODE || platformNode->GetName() != "platform") {
                continue;
            }
            int number = 0;
            if (!NumberAttribute(platformNode, "number", number) || number < RadioModelLimits::kFirstPosition ||
                number > RadioModelLimits::kLastPosition || platforms.count(number)) {
                Report(loadMessages_, wxString::Format("qvradiopellib:: TX-chain network %d: platform at line %d "
                                                       "refused: its number must be a position 1 to 8 used once",
                                                       id, platformNode->GetLineNumber()));
                continue;
            }
            qvRadioPlatform* platform = nullptr;
            const auto kept = network->platforms_.find(number);
            if (kept != network->platforms_.end()) {
                platform = kept->second;
                network->platforms_.erase(kept);
            } else {
                platformStore_.emplace_back(new qvRadioPlatform(network, number));
                platform = platformStore_.back().get();
            }
            platforms[number] = platform;
            // Through the setters, so a handler still attached hears about changed states.
            platform->SetTxShelfLocal(BoolAttribute(platformNode, "local", true));
            platform->SetMainOnline(true, BoolAttribute(platformNode, "mainOnlineLocal", true));
            platform->SetMainOnline(false, BoolAttribute(platformNode, "mainOnlineRemote", true));
            platform->SetAlarm(BoolAttribute(platformNode, "alarm", false));
        }
        // Reached also by a platform whose entry was refused: if position 3 is now written as 9,
        // the old platform 3 ends here.
        for (auto& gone : network->platforms_) {
            gone.second->current_ = false;
        }
        network->platforms_.swap(platforms);
        next[id] = network;
    }
    // A network that is gone loses its handler as well, and its platforms are marked one by one
    // because the loop above never visited them.
    for (auto& gone : networks_) {
        gone.second->current_ = false;
        gone.second->handler_ = nullptr;
        for (auto& platform : gone.second->platforms_) {
            platform.second->current_ = false;
        }
    }
    networks_.swap(next);
    return true;
}
