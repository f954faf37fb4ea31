// Transmission-chain model: which chain (Main or Reserve) of each radio platform is on air.
//
// Each platform's transmitter shelf is controlled either locally or remotely, and each control
// path reports on its own whether the Main chain is online. The studio shows the Reserve chain
// of a platform when IsMainOnline(IsTxShelfLocal(true, false)) is false.
//
// State changes are posted (never processed inside the setter) to the handler attached to the
// platform's network as a qvRadioPlatformEvent: client data is the qvRadioPlatform, the int
// carries the network id and the extra-long the platform number, so a handler can also re-find
// the platform by number. The event is our own class, not wxCommandEvent, because wxCommandEvent
// lives in the toolkit's GUI library and this library must run without one; it propagates like a
// command event. Bind it to a handler taking qvRadioPlatformEvent& (or wxEvent&), e.g.
//   Bind(wxEVT_RP_TXS, &Frame::onTxChainEvent, this);
// Objects are kept across reloads like those of the network model: retired ones stay readable
// until the TxChainConfiguration is destroyed.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class qvRadioNetwork;
class qvRadioPlatform;

class qvRadioPlatformEvent : public wxEvent {
public:
    explicit qvRadioPlatformEvent(wxEventType type = wxEVT_NULL, qvRadioPlatform* platform = nullptr,
                                  int networkId = 0, long position = 0)
        : wxEvent(0, type), platform_(platform), networkId_(networkId), position_(position)
    {
        m_propagationLevel = wxEVENT_PROPAGATE_MAX;
    }

    // Same accessors as a command event carrying the platform as client data.
    void* GetClientData() const { return platform_; }
    qvRadioPlatform* GetPlatform() const { return platform_; }
    int GetInt() const { return networkId_; }
    long GetExtraLong() const { return position_; }

    wxEvent* Clone() const override { return new qvRadioPlatformEvent(*this); }

private:
    qvRadioPlatform* platform_;
    int networkId_;
    long position_;
};

// Posted when a platform's shelf control or Main-online state changes.
wxDECLARE_EVENT(wxEVT_RP_TXS, qvRadioPlatformEvent);
// Posted when a platform's alarm state changes.
wxDECLARE_EVENT(wxEVT_RP_ALARM, qvRadioPlatformEvent);

class qvRadioPlatform {
public:
    int GetNumber() const { return number_; }      // the platform position in its network
    qvRadioNetwork* GetNetwork() const { return network_; }

    // Returns whenLocal if the shelf is under local control, else whenRemote.
    bool IsTxShelfLocal(bool whenLocal, bool whenRemote) const { return shelfLocal_ ? whenLocal : whenRemote; }
    // Main-chain online state as reported by the local (true) or the remote (false) control path.
    bool IsMainOnline(bool local) const { return local ? mainOnlineLocal_ : mainOnlineRemote_; }
    bool IsAlarm() const { return alarm_; }

    // Setters post wxEVT_RP_TXS / wxEVT_RP_ALARM to the network's handler when the value changes.
    void SetTxShelfLocal(bool local);
    void SetMainOnline(bool local, bool online);
    void SetAlarm(bool alarm);

    bool IsCurrent() const { return current_; }

private:
    friend class TxChainConfiguration;
    qvRadioPlatform(qvRadioNetwork* network, int number) : network_(network), number_(number) {}
    void post(const wxEventType& type);

    qvRadioNetwork* network_;
    int number_;
    bool shelfLocal_ = true;
    bool mainOnlineLocal_ = true;
    bool mainOnlineRemote_ = true;
    bool alarm_ = false;
    bool current_ = true;
};

class qvRadioNetwork {
public:
    using PlatformMap = std::map<int, qvRadioPlatform*>;

    int GetId() const { return id_; }
    // Null when the network has no TX-chain entry for that position.
    qvRadioPlatform* FindPlatform(int position) const;
    PlatformMap::const_iterator GetPlatformsBegin() const { return platforms_.begin(); }
    PlatformMap::const_iterator GetPlatformsEnd() const { return platforms_.end(); }

    // Where the platforms' events go; null detaches. Events already posted stay queued.
    void SetPlatformsHandler(wxEvtHandler* handler) { handler_ = handler; }
    wxEvtHandler* GetPlatformsHandler() const { return handler_; }

    bool IsCurrent() const { return current_; }

private:
    friend class TxChainConfiguration;
    friend class qvRadioPlatform;
    explicit qvRadioNetwork(int id) : id_(id) {}

    int id_;
    PlatformMap platforms_;
    wxEvtHandler* handler_ = nullptr;
    bool current_ = true;
};

// TX-chain state of every network, read from "txchain_dev%03d.xml" (file format in this
// library's README). Folders and download work as for Configuration.
class TxChainConfiguration {
public:
    using NetworkMap = std::map<int, qvRadioNetwork*>;

    TxChainConfiguration();
    ~TxChainConfiguration();
    TxChainConfiguration(const TxChainConfiguration&) = delete;
    TxChainConfiguration& operator=(const TxChainConfiguration&) = delete;

    static TxChainConfiguration& Get();

    void SetPublishedFolder(const wxString& folder) { publishedFolder_ = folder; }
    void SetLocalFolder(const wxString& folder) { localFolder_ = folder; }
    static wxString FileName(long device);

    bool DownloadConfiguration(long device);
    // A reload keeps handlers attached and updates states in place (posting events for changes).
    bool LoadConfiguration(long device);
    bool LoadFromFile(const wxString& path);
    bool LoadFromText(const wxString& xml);
    const std::vector<wxString>& GetLoadMessages() const { return loadMessages_; }

    // Null when the network has no TX-chain entry.
    qvRadioNetwork* FindRadioNetwork(int networkId) const;
    NetworkMap::const_iterator GetNetworksBegin() const { return networks_.begin(); }
    NetworkMap::const_iterator GetNetworksEnd() const { return networks_.end(); }

private:
    bool loadDocument(const class wxXmlDocument& doc, const wxString& origin);

    wxString publishedFolder_;
    wxString localFolder_;
    std::vector<std::unique_ptr<qvRadioNetwork>> networkStore_;
    std::vector<std::unique_ptr<qvRadioPlatform>> platformStore_;
    NetworkMap networks_;
    std::vector<wxString> loadMessages_;
};
