// A host made by hand, exactly as the binary interface gives it, to drive a plug-in's object
// without our interface classes on the host's side: the host's object is a table pointer to an
// array of two function pointers (slot 0 destroy, slot 1 callback), the component's slots are
// called through its own table by number, and the records are laid out field by field in byte
// buffers. A plug-in that works here follows the interface, not merely our headers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace panel_host::testing {

// Member functions on 32-bit Windows are thiscall: the object in ECX, the callee pops the rest.
#if defined(_WIN32) && defined(__i386__)
#define KELM_BARE_THISCALL __attribute__((thiscall))
#else
#define KELM_BARE_THISCALL
#endif

class BareHost {
public:
    BareHost() : object_{table_.slots, this} {}
    ~BareHost() {
        for (char* buffer : outstanding) std::free(buffer);
    }
    BareHost(const BareHost&) = delete;
    BareHost& operator=(const BareHost&) = delete;

    // What the export receives as its host.
    void* object() { return &object_; }

    // Type-0 commands as received, in order.
    std::vector<std::string> commands;
    // Text replies by exact command (TG, RN, SD, SS, XI); every other command answers 0, except
    // the panel commands, which answer 1.
    std::map<std::string, std::string> textReplies;
    std::set<char*> outstanding;  // text replies not handed back yet
    int unknownReleases = 0;      // type 5 of a buffer that was never ours or came back twice
    int otherTypes = 0;           // calls of the host's slot 1 with a type other than 0 and 5
    int destroyCalls = 0;         // calls of the host's slot 0: a component never destroys its host
    int callsPastTheTable = 0;    // a component that calls beyond slot 1 reads the wrong table

private:
    struct Object {
        void* const* table;
        BareHost* owner;
    };
    struct Table {
        void* slots[2];
        void* beyond[6];  // not part of the table: they only catch a component that calls past it
    };

    static BareHost& owner(void* self) { return *static_cast<Object*>(self)->owner; }

    static void* KELM_BARE_THISCALL destroySlot(void* self, unsigned int) {
        ++owner(self).destroyCalls;
        return self;
    }
    static intptr_t KELM_BARE_THISCALL callbackSlot(void* self, void* data, int type) {
        return owner(self).receive(data, type);
    }
    static intptr_t KELM_BARE_THISCALL pastTheTable(void* self) {
        ++owner(self).callsPastTheTable;
        return 0;
    }

    intptr_t receive(void* data, int type) {
        if (type == 5) {
            auto* buffer = static_cast<char*>(data);
            if (outstanding.erase(buffer) == 1) std::free(buffer);
            else if (buffer) ++unknownReleases;
            return 0;
        }
        if (type != 0 || !data) {
            ++otherTypes;
            return 0;
        }
        const std::string command = static_cast<const char*>(data);
        commands.push_back(command);
        if (auto reply = textReplies.find(command); reply != textReplies.end()) {
            char* buffer = strdup(reply->second.c_str());
            outstanding.insert(buffer);
            return reinterpret_cast<intptr_t>(buffer);
        }
        for (const char* panelCommand : {"PS ", "PI ", "PP ", "PR ", "PD "})
            if (command.rfind(panelCommand, 0) == 0) return 1;
        return 0;
    }

    template <class Function>
    static void* entry(Function function) {
        return reinterpret_cast<void*>(function);
    }

    Table table_{{entry(&destroySlot), entry(&callbackSlot)},
                 {entry(&pastTheTable), entry(&pastTheTable), entry(&pastTheTable), entry(&pastTheTable),
                  entry(&pastTheTable), entry(&pastTheTable)}};
    Object object_;
};

// A component's object, reached only through its table by slot number.
class BareComponent {
public:
    explicit BareComponent(void* object) : object_(object) {}
    void* object() const { return object_; }

    void* destroy(unsigned int flags) { return slot<void*(KELM_BARE_THISCALL*)(void*, unsigned int)>(0)(object_, flags); }
    intptr_t callback(const void* data, int type) {
        return slot<intptr_t(KELM_BARE_THISCALL*)(void*, const void*, int)>(1)(object_, data, type);
    }
    // The handlers get a pointer to a one-word handle on the record.
    void buttonCallback(const void* record) { handler(2, record); }
    void revertiveCallback(const void* record) { handler(3, record); }
    void extraCallback(const void* data) { handler(5, data); }
    void timerCallback(int id) { slot<void(KELM_BARE_THISCALL*)(void*, int)>(6)(object_, id); }
    void databaseCallback(const void* record) { handler(7, record); }

private:
    template <class Function>
    Function slot(int index) const {
        void* const* table = *static_cast<void* const* const*>(object_);
        return reinterpret_cast<Function>(table[index]);
    }
    void handler(int index, const void* word) {
        const void* handle = word;
        slot<void(KELM_BARE_THISCALL*)(void*, const void**)>(index)(object_, &handle);
    }

    void* object_;
};

// Lays a record out field by field with the natural alignment of each field.
class FieldWriter {
public:
    FieldWriter& int32(int32_t value) { return put(&value, sizeof value); }
    FieldWriter& uint32(uint32_t value) { return put(&value, sizeof value); }
    FieldWriter& uint8(uint8_t value) { return put(&value, sizeof value); }
    FieldWriter& pointer(const void* value) { return put(&value, sizeof value); }
    // size bytes: the text, then NULs (none when the text fills the field).
    FieldWriter& chars(const std::string& text, size_t size) {
        const size_t start = bytes_.size();
        bytes_.resize(start + size, 0);
        std::memcpy(bytes_.data() + start, text.data(), text.size() < size ? text.size() : size);
        return *this;
    }
    // The record, padded to its strictest alignment as an array element would be.
    std::vector<unsigned char> finish() {
        align(widest_);
        return bytes_;
    }

private:
    FieldWriter& put(const void* value, size_t size) {
        align(size);
        const size_t start = bytes_.size();
        bytes_.resize(start + size);
        std::memcpy(bytes_.data() + start, value, size);
        if (size > widest_) widest_ = size;
        return *this;
    }
    void align(size_t to) { bytes_.resize((bytes_.size() + to - 1) / to * to, 0); }

    std::vector<unsigned char> bytes_;
    size_t widest_ = 1;
};

// Revertive record: device, database, index, value, 256 text characters, kind.
inline std::vector<unsigned char> revertiveRecord(int32_t device, int32_t database, int32_t index, int32_t value,
                                                  const std::string& text, int32_t kind) {
    return FieldWriter().int32(device).int32(database).int32(index).int32(value).chars(text, 256).int32(kind).finish();
}

// A parsed event text (the control event's command record), built from its pieces: name, up to
// 32 parts, value, part count, has-value flag and a null buffer (the texts are the caller's).
class EventRecord {
public:
    EventRecord(std::string name, std::vector<std::string> parts, std::string value, bool hasValue)
        : name_(std::move(name)), parts_(std::move(parts)), value_(std::move(value)) {
        FieldWriter writer;
        writer.pointer(name_.c_str());
        for (size_t i = 0; i < 32; ++i) writer.pointer(i < parts_.size() ? parts_[i].c_str() : empty_);
        writer.pointer(value_.c_str()).uint32(static_cast<uint32_t>(parts_.size())).uint8(hasValue ? 1 : 0);
        bytes_ = writer.pointer(nullptr).finish();
    }
    const void* data() const { return bytes_.data(); }

private:
    const char* empty_ = "";
    std::string name_;
    std::vector<std::string> parts_;
    std::string value_;
    std::vector<unsigned char> bytes_;
};

// Control-event record: two unread integers, panel id, control id, event.
inline std::vector<unsigned char> controlRecord(const char* panel, const char* control, const EventRecord& event) {
    return FieldWriter().int32(0).int32(0).pointer(panel).pointer(control).pointer(event.data()).finish();
}

}  // namespace panel_host::testing
