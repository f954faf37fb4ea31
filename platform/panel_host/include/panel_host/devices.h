// The devices of the simulated control system, in one number space: a device number may have
// crosspoints (router), slot texts (infodriver), GPI states and name databases at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace panel_host {

enum class DeviceKind { Router = 1, Info = 2, Gpi = 3 };

struct DeviceState {
    std::unordered_map<int, int> crosspoints;         // destination -> source
    std::unordered_map<int, std::string> slots;       // infodriver slot -> text
    std::unordered_map<int, int> gpis;                // GPI index -> state
    std::map<int, std::map<int, std::string>> names;  // database -> entry -> name
};

// The state of every device, as a site seeds it and as writes change it.
class DeviceStore {
public:
    DeviceState& device(int number) { return devices_[number]; }
    const DeviceState* find(int number) const;

    // Reads that never create a device; missing state reads as "none".
    bool crosspoint(int device, int dest, int* source) const;
    bool slot(int device, int slot, std::string* text) const;
    bool gpi(int device, int index, int* state) const;
    bool name(int device, int database, int index, std::string* text) const;
    // The lowest entry of the database whose name is exactly name; 0 when there is none.
    int nameIndex(int device, int database, const std::string& name) const;

    const std::map<int, DeviceState>& all() const { return devices_; }

private:
    std::map<int, DeviceState> devices_;
};

class Host;

// What a device model may do to the world: change state through the host, so that the change
// reaches registered components as revertives, exactly as a driver's would.
class DeviceContext {
public:
    virtual ~DeviceContext() = default;
    virtual DeviceStore& store() = 0;
    virtual int64_t now() const = 0;
    virtual void setCrosspoint(int device, int dest, int source) = 0;
    virtual void setSlot(int device, int slot, const std::string& text) = 0;
    virtual void setGpi(int device, int index, int state) = 0;
    virtual void setName(int device, int database, int index, const std::string& text) = 0;
};

// An outside driver's behaviour that the plain store lacks (a clean-feed queue keeper that
// takes commands on one slot and rewrites others, a mix owner, a refusing router...).
// Attach one to a device, or to one slot of it; each hook returns true when it handled the
// write itself, false to let the store take the write as it is.
class DeviceModel {
public:
    virtual ~DeviceModel() = default;
    virtual bool onCrosspoint(DeviceContext&, int /*device*/, int /*dest*/, int /*source*/,
                              const std::string& /*mask*/) { return false; }
    virtual bool onSlotWrite(DeviceContext&, int /*device*/, int /*slot*/, const std::string& /*text*/) {
        return false;
    }
    virtual bool onGpiSet(DeviceContext&, int /*device*/, int /*index*/, int /*state*/) { return false; }
};

// A model that only stores what is written, but keeps the writes for assertions.
class RecordingModel : public DeviceModel {
public:
    struct Write { int device; int index; std::string text; };
    bool onSlotWrite(DeviceContext&, int device, int slot, const std::string& text) override {
        writes.push_back({device, slot, text});
        return false;
    }
    std::vector<Write> writes;
};

}  // namespace panel_host
