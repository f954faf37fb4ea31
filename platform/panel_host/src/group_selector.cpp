/*
 * Turns a button release into a command to the host. Parent texts arrive as "name=value"; the
 * latest page is remembered, "1" until one comes, and releasing button.1 sends HN with that page
 * as its index.
 */
#include "panel_host/group_selector.h"

#include "kelm_client_callback.h"

#include <memory>
#include <string>

namespace panel_host {

namespace {

class GroupSelector final : public kelm_callback_object<GroupSelector> {
public:
    explicit GroupSelector(kelm_client_callback* host) : host_(host) {}
    // Still calls the host, so the host's port must outlive this object.
    ~GroupSelector() { send("AS"); }

    intptr_t callback(void* data, int type) override {
        if (type != kelmParent || !data) return 0;
        const std::string text = static_cast<const char*>(data);
        // Splits at the first '=', so the value may contain more of them.
        const size_t eq = text.find('=');
        if (eq == std::string::npos) return 0;
        const std::string name = text.substr(0, eq);
        const std::string value = text.substr(eq + 1);
        if (name == "page") {
            page_ = value;
        } else if (name == "button.1" && value == "released") {
            send("HN 'index=" + page_ + "'");
        }
        return 0;
    }

private:
    void send(const std::string& command) {
        if (host_) host_->callback(const_cast<char*>(command.c_str()), kelmCommand);
    }

    kelm_client_callback* host_;
    std::string page_ = "1";
};

}  // namespace

StubFactory groupSelectorStandIn() {
    return [](kelm_client_callback* host) { return makeObject<GroupSelector>(host); };
}

}  // namespace panel_host
