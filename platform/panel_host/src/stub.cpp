// The recording stand-in for outside child components and for plug-ins that are not built.
#include "host_internal.h"
#include "os.h"

#include <cstring>

namespace panel_host {

namespace {

// Parent texts of the form name=value are kept, the last value for each name, and return=name
// reads one back in a new buffer that the host gives up with kelmRelease. After width=40,
// return=width answers width=40.
class RecordingStub final : public kelm_callback_object<RecordingStub> {
public:
    explicit RecordingStub(kelm_client_callback* host) : host_(host) {}
    // host_ is not owned but is called once more here, so a host that was given must outlive the
    // stub.
    ~RecordingStub() {
        if (host_) host_->callback(const_cast<char*>("AS"), kelmCommand);
    }

    intptr_t callback(void* data, int type) override {
        if (type == kelmRelease) {
            delete[] static_cast<char*>(data);
            return 0;
        }
        if (type != kelmParent) return 0;
        std::string text = data ? static_cast<const char*>(data) : "";
        // Only the first '=' splits: a=b=c gives a and b=c, and a text without one is kept as a
        // name with an empty value.
        size_t eq = text.find('=');
        std::string name = text.substr(0, eq);
        std::string value = eq == std::string::npos ? std::string() : text.substr(eq + 1);
        if (name == "return") return answer(value);
        last_[name] = value;
        return 0;
    }

    void setAnswer(const std::string& param, const std::string& value) { answers_[param] = value; }

private:
    // The word all is tested first, so an answer set under that name is never used. Otherwise a
    // set answer beats a received value.
    intptr_t answer(const std::string& param) {
        std::string reply;
        if (param == "all") {
            for (const auto& [name, value] : last_) reply += (reply.empty() ? "" : "\n") + name + "=" + value;
        } else if (auto it = answers_.find(param); it != answers_.end()) {
            reply = param + "=" + it->second;
        } else if (auto seen = last_.find(param); seen != last_.end()) {
            reply = param + "=" + seen->second;
        }
        // An unknown name gives 0, but a known name with an empty value still answers with name=
        // and nothing after it.
        if (reply.empty()) return 0;
        char* buffer = new char[reply.size() + 1];
        std::memcpy(buffer, reply.c_str(), reply.size() + 1);
        return reinterpret_cast<intptr_t>(buffer);
    }

    kelm_client_callback* host_;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::string> last_;
};

}  // namespace

ObjectPtr makeRecordingStub(kelm_client_callback* host) { return makeObject<RecordingStub>(host); }

void setStubAnswer(kelm_client_callback* stub, const std::string& param, const std::string& value) {
    if (auto* recording = dynamic_cast<RecordingStub*>(stub)) recording->setAnswer(param, value);
}

// create points into this library, so hold this object while anything made through create is
// alive, unless keepLoaded took the second reference.
LoadedPlugin::~LoadedPlugin() { os::closeLibrary(handle); }

// The result is never null: a failed load shows as a null handle or a null create.
std::shared_ptr<LoadedPlugin> loadPlugin(const std::string& path, bool keepLoaded) {
    auto plugin = std::make_shared<LoadedPlugin>();
    plugin->handle = os::openLibrary(path, &plugin->error);
    if (!plugin->handle) return plugin;
    // A second reference, never given back, keeps the library loaded when the first one goes.
    std::string ignored;
    if (keepLoaded) os::openLibrary(path, &ignored);
    plugin->create =
        reinterpret_cast<kelm_load_client_script_fn>(os::librarySymbol(plugin->handle, kelm_load_client_script_name));
    if (!plugin->create) plugin->error = std::string("no ") + kelm_load_client_script_name + " in " + path;
    return plugin;
}

std::optional<std::filesystem::path> locatePlugin(const std::vector<std::filesystem::path>& dirs,
                                                  const std::string& name, const std::string& folder) {
    const std::string file = os::pluginFileName(name);
    std::error_code ec;
    // An earlier directory wins over a deeper match: with a, b and folder f the order is a/f, a,
    // b/f, b.
    for (const auto& dir : dirs) {
        if (!folder.empty() && std::filesystem::exists(dir / folder / file, ec)) return dir / folder / file;
        if (std::filesystem::exists(dir / file, ec)) return dir / file;
    }
    return std::nullopt;
}

}  // namespace panel_host
