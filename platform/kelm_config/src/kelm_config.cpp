/*
 * Turns a dotted path into an element of the XML tree and lets the caller read its attributes and
 * step through its children. The constructor finds the folder from the environment, gets the
 * parsed documents from one process-wide cache, and walks each in turn until one holds the whole
 * path. The object then keeps those documents, the element and a cursor on its first child. A
 * failed lookup leaves both pointers null, which the accessors turn into empty strings or false.
 */
#include "kelm_config.h"

#include "kelm_win32.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One parsed file of the tree, kept until the file's modification time or size changes.
struct ParsedFile {
    std::filesystem::file_time_type modified{};
    std::uintmax_t size = 0;
    std::shared_ptr<tinyxml2::XMLDocument> document;
};

class TreeCache {
public:
    // The parsed files of the tree folder, in name order; files that do not parse are skipped.
    std::vector<std::shared_ptr<tinyxml2::XMLDocument>> documents(const std::string& folder) {
        std::vector<std::shared_ptr<tinyxml2::XMLDocument>> found;
        // The lock covers the whole scan, since entries are added, replaced and erased in it. The
        // documents themselves are shared with the callers and only read after loading.
        std::lock_guard<std::mutex> guard(mutex_);
        for (const std::string& name : kelm_win32::findFiles(folder + "/*.xml")) {
            const std::string file = folder + "/" + name;
            std::error_code error;
            const auto modified = std::filesystem::last_write_time(file, error);
            if (error) continue;
            const std::uintmax_t size = std::filesystem::file_size(file, error);
            if (error) continue;
            ParsedFile& cached = files_[file];
            if (!cached.document || cached.size != size || cached.modified != modified) {
                auto document = std::make_shared<tinyxml2::XMLDocument>();
                if (document->LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS) {
                    kelm_win32::debugOutput(("kelm_config: cannot read " + file + ": " + document->ErrorStr() + "\n").c_str());
                    // The reference cached dies with this erase, so the loop must go on at once.
                    // With no entry left, the next lookup tries the file again.
                    files_.erase(file);
                    continue;
                }
                cached.document = std::move(document);
                // Size and time were taken before the load, so a file rewritten meanwhile normally
                // differs from them at the next lookup and is read again.
                cached.size = size;
                cached.modified = modified;
            }
            found.push_back(cached.document);
        }
        return found;
    }

private:
    std::mutex mutex_;
    std::map<std::string, ParsedFile> files_;
};

TreeCache& treeCache() {
    static TreeCache cache;
    return cache;
}

std::string treeFolder() {
    const char* root = std::getenv("ZD_ROOT");
    const char* system = std::getenv("ZD_SYSTEM");
    if (!root || !system) return std::string();
    return kelm_win32::mapWindowsPath(std::string(root) + "\\" + system + "\\config\\tree");
}

// An element with an id answers to that alone: a setting element with the id "ops_area" is not
// found as "setting".
bool elementMatches(const tinyxml2::XMLElement* element, const std::string& part) {
    const char* id = element->Attribute("id");
    if (id) return part == id;
    return part == element->Name();
}

// The first match wins and the walk does not come back: if the rest of the path fails below it, a
// later sibling that also matches is not tried.
const tinyxml2::XMLElement* childMatching(const tinyxml2::XMLElement* parent, const std::string& part) {
    for (const tinyxml2::XMLElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (elementMatches(child, part)) return child;
    }
    return nullptr;
}

// An empty part is kept, so "a..b" gives "a", "" and "b", and there is at least one part even for
// a path with no dot.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

kelm_string attributeOf(const tinyxml2::XMLElement* element, const kelm_string& name) {
    if (!element) return kelm_string();
    const char* value = element->Attribute(name.c_str());
    return kelm_string(value);
}

}  // namespace

struct kelm_config::State {
    std::vector<std::shared_ptr<tinyxml2::XMLDocument>> documents;  // keeps the node alive
    const tinyxml2::XMLElement* node = nullptr;
    const tinyxml2::XMLElement* child = nullptr;
};

kelm_config::kelm_config(const kelm_string& path) : state_(std::make_unique<State>()) {
    const std::string folder = treeFolder();
    if (folder.empty() || path.isEmpty()) return;
    state_->documents = treeCache().documents(folder);
    const std::vector<std::string> parts = splitPath(path.str());
    for (const auto& document : state_->documents) {
        const tinyxml2::XMLElement* root = document->RootElement();
        if (!root) continue;
        const tinyxml2::XMLElement* node = childMatching(root, parts.front());
        for (size_t i = 1; node && i < parts.size(); ++i) node = childMatching(node, parts[i]);
        // A file holding only the start of the path does not end the search; the next file is
        // tried from its root.
        if (node) {
            state_->node = node;
            state_->child = node->FirstChildElement();
            return;
        }
    }
}

// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
kelm_config::~kelm_config() = default;

bool kelm_config::isValid() const { return state_->node != nullptr; }

kelm_string kelm_config::attr(const kelm_string& name) const { return attributeOf(state_->node, name); }

bool kelm_config::isChildValid() const { return state_->child != nullptr; }

kelm_string kelm_config::childAttr(const kelm_string& name) const { return attributeOf(state_->child, name); }

kelm_string kelm_config::childName() const { return kelm_string(state_->child ? state_->child->Name() : ""); }

void kelm_config::nextChild() {
    if (state_->child) state_->child = state_->child->NextSiblingElement();
}

void kelm_config::firstChild() { state_->child = state_->node ? state_->node->FirstChildElement() : nullptr; }
