// An in-process component for the simulator's own tests: it sends whatever command a test
// gives it and records every callback it gets, so each host behaviour is checked exactly.
#pragma once

#include "kelm_client_callback.h"
#include "kelm_records.h"
#include "panel_host/host.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace panel_host::testing {

// The log holds one line for each parent text, event, revertive and timer in order of arrival,
// written before the matching hook runs, so a hook that sends commands finds its own cause already
// logged.
class DriverComponent final : public kelm_callback_object<DriverComponent> {
public:
    explicit DriverComponent(kelm_client_callback* host) : host_(host) {}
    // The hook runs before "AS" because a test may still send commands from it, and "AS" has to be
    // the last command a component sends.
    ~DriverComponent() {
        if (onDestroy) onDestroy();
        if (host_ && sendClosing) host_->callback(const_cast<char*>("AS"), kelmCommand);
    }

    // Sends a command; a text reply is copied into *reply and handed back at once.
    intptr_t send(const std::string& command) { return host_->callback(const_cast<char*>(command.c_str()), kelmCommand); }
    // Returns false and leaves *reply as it was when the host answers null. The copy comes before
    // the release, since the buffer is the host's and may not be read afterwards.
    bool ask(const std::string& command, std::string* reply) {
        intptr_t result = send(command);
        if (!result) return false;
        *reply = reinterpret_cast<const char*>(result);
        host_->callback(reinterpret_cast<void*>(result), kelmRelease);
        return true;
    }
    // For replies got with send, which stay outstanding until they are given back here.
    void handBack(intptr_t reply) { host_->callback(reinterpret_cast<void*>(reply), kelmRelease); }

    intptr_t callback(void* data, int type) override {
        switch (type) {
        // The answer is looked up after onParent, so the hook can still set it. The buffer comes
        // from new[] because the host gives it back through kelmRelease, which uses delete[].
        case kelmParent: {
            std::string text = data ? static_cast<const char*>(data) : "";
            log.push_back("parent " + text);
            if (onParent) onParent(text);
            auto it = answers.find(text);
            if (it == answers.end()) return 0;
            char* buffer = new char[it->second.size() + 1];
            std::memcpy(buffer, it->second.c_str(), it->second.size() + 1);
            return reinterpret_cast<intptr_t>(buffer);
        }
        case kelmRelease:
            delete[] static_cast<char*>(data);
            return 0;
        case kelmControl: {
            auto* record = static_cast<kelm_control_record*>(data);
            // Only the name and value of the event are logged; its dotted parts are left out.
            std::string text = std::string("event ") + record->panel + " " + record->control + " " +
                               record->event->name + (record->event->hasValue ? "=" : "") + record->event->value;
            log.push_back(text);
            if (onEvent) onEvent(text);
            return 0;
        }
        case kelmRevertive:
        case kelmDatabase: {
            auto* record = static_cast<kelm_revertive_record*>(data);
            revertives.push_back(*record);
            log.push_back((type == kelmDatabase ? "database " : "revertive ") + std::to_string(record->device) + " " +
                          std::to_string(record->index) + " " + std::to_string(record->value) + " '" + record->text + "'");
            return 0;
        }
        case kelmTimer:
            // The timer's id is the pointer value itself, so data must not be dereferenced here.
            log.push_back("timer " + std::to_string(reinterpret_cast<intptr_t>(data)));
            if (onTimer) onTimer(static_cast<int>(reinterpret_cast<intptr_t>(data)));
            return 0;
        default:
            return 0;
        }
    }

    std::vector<std::string> log;
    std::vector<kelm_revertive_record> revertives;
    std::map<std::string, std::string> answers;  // parent text -> answer
    std::function<void(const std::string&)> onParent;
    std::function<void(const std::string&)> onEvent;
    std::function<void(int)> onTimer;
    std::function<void()> onDestroy;
    bool sendClosing = true;

private:
    kelm_client_callback* host_;
};

// Registers "driver" with host; every object made is kept, in creation order, in `made`.
struct Drivers {
    explicit Drivers(Host& host, const std::string& name = "driver") {
        host.registerStub(name, [this](kelm_client_callback* port) {
            auto driver = makeObject<DriverComponent>(port);
            made.push_back(driver.get());
            return driver;
        });
    }
    DriverComponent& operator[](size_t i) { return *made.at(i); }
    std::vector<DriverComponent*> made;
};

}  // namespace panel_host::testing
