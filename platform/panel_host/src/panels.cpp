// A component's panels: the layouts it shows, found and parsed once, each control made from the
// layout and each child component placed in it.
#include "host_internal.h"

#include "panel_host/text_lines.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace panel_host {

// ---- layouts --------------------------------------------------------------------------------------

namespace {

// The text of the layout file at path, if there is one. Only plain files are read: a device or a
// pipe named as a layout would never end. What stands in a layout's place unread is named in
// *problem, never taken for a missing file; nothing there, or a folder (where a name leads on;
// an empty name is the panels root itself), is none.
std::optional<std::string> readLayoutFile(const fs::path& path, std::string* problem) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        std::error_code linkError;  // a link that leads nowhere is there, unresolved
        if (!fs::is_symlink(fs::symlink_status(path, linkError))) return std::nullopt;
    }
    if (fs::is_directory(status)) return std::nullopt;
    if (ec) {
        *problem = "cannot be resolved (" + ec.message() + ")";
        return std::nullopt;
    }
    std::string text, reason;
    if (!readTextFile(path, &text, &reason)) {
        *problem = "could not be read (" + reason + ")";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::shared_ptr<Layout> Host::Impl::loadLayout(const std::string& fileIn, std::string* resolved, std::string* unreadable) {
    unreadable->clear();
    std::string file = fileIn;
    while (!file.empty() && file[0] == '/') file.erase(0, 1);  // panelPopup puts '/' before a bare name
    // A layout the component names without a folder ("p1.kelm_ui") is looked for in the
    // layouts/ folder beside that name too, where our plug-ins keep theirs; a name shown without
    // its extension is found too.
    std::vector<std::string> names{file};
    const std::string extension = ".kelm_ui";
    if (file.size() < extension.size() || file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
        names.push_back(file + extension);
    std::vector<std::string> candidates = names;
    for (const std::string& name : names) {
        fs::path p(name);
        if (p.parent_path().filename() != "layouts")
            candidates.push_back((p.parent_path() / "layouts" / p.filename()).generic_string());
    }
    for (const std::string& candidate : candidates) {
        if (auto cached = layoutCache.find(candidate); cached != layoutCache.end()) {
            *resolved = candidate;
            return cached->second;
        }
        std::optional<std::string> text;
        if (auto memory = site.layouts.find(candidate); memory != site.layouts.end()) {
            text = memory->second;
        } else {
            for (const fs::path& root : site.panelRoots) {
                std::string problem;
                text = readLayoutFile(root / candidate, &problem);
                if (text) break;
                if (unreadable->empty() && !problem.empty()) *unreadable = (root / candidate).string() + ": " + problem;
            }
        }
        if (!text) continue;
        std::vector<std::string> errors;
        auto layout = std::make_shared<Layout>(parseLayout(*text, &errors));
        for (std::string error : errors) {
            if (error.rfind("line ", 0) == 0) error.erase(0, 5);  // "line 3: ..." names the file too
            layoutError(candidate + ":" + error, nullptr);
        }
        layoutCache[candidate] = layout;
        *resolved = candidate;
        return layout;
    }
    return nullptr;
}

std::string Host::Impl::childFolder(const std::string& plugin) const {
    std::error_code ec;
    for (const fs::path& root : site.panelRoots) {
        if (fs::is_directory(root / "components" / plugin, ec)) return "components/" + plugin;
        if (!fs::is_directory(root / "components", ec)) continue;
        std::vector<fs::path> groups;
        // Stepped with the error-code form: the range-for's increment would throw on a folder
        // that turns unreadable half-way.
        for (fs::directory_iterator entry(root / "components", ec), end; !ec && entry != end; entry.increment(ec))
            if (entry->is_directory(ec)) groups.push_back(entry->path());
        std::sort(groups.begin(), groups.end());
        for (const fs::path& group : groups)
            if (fs::is_directory(group / plugin, ec)) return "components/" + group.filename().string() + "/" + plugin;
    }
    return "components/" + plugin;
}

// ---- panels ----------------------------------------------------------------------------------------

void Host::Impl::destroyPanel(ComponentState& owner, PanelState& panel) {
    (void)owner;
    // Children go in reverse layout order, as members of an object would.
    for (auto it = panel.controls.rbegin(); it != panel.controls.rend(); ++it) {
        Control& control = **it;
        if (control.child) {
            ComponentState* child = control.child->state_;
            control.child = nullptr;
            destroyComponent(*child);
        }
    }
    panel.controls.clear();
    panel.loaded = false;
    panel.shown = false;
    panel.file.clear();
}

namespace {

// The ancestor that already shows file on the panel through which owner was placed: a layout
// shown inside itself would place the same components again at every level.
const ComponentState* showingOnChain(const ComponentState& owner, const std::string& file) {
    for (const ComponentState* p = &owner; p->parent; p = p->parent) {
        const PanelState* panel = p->parent->panel(p->parentPanel);
        if (panel && panel->file == file) return p->parent;
    }
    return nullptr;
}

}  // namespace

bool Host::Impl::buildPanel(ComponentState& owner, const std::string& panelId, const std::string& file) {
    PanelState* panel = owner.panel(panelId);
    if (!panel) return false;
    std::string resolved, unreadable;
    std::shared_ptr<Layout> layout = loadLayout(file, &resolved, &unreadable);
    if (panel->loaded && panel->file == (layout ? resolved : file)) return true;  // already holds it
    destroyPanel(owner, *panel);
    panel->loaded = true;
    panel->file = layout ? resolved : file;
    if (!layout) {
        const std::string why = unreadable.empty() ? "layout not found: '" + file + "'" : "layout not read: " + unreadable;
        addLine(&owner, Direction::Note, why + " (panel " + panelId + " stays empty)");
        return true;
    }
    for (const LayoutControl& spec : layout->controls) {
        auto control = std::make_unique<Control>();
        control->id = spec.id;
        control->kindName = spec.kind;
        control->kind = &ControlKinds::get(spec.kind);
        control->enabled = spec.enabled;
        control->visible = spec.visible;
        panel->controls.push_back(std::move(control));
    }
    const ComponentState* repeated = showingOnChain(owner, resolved);
    // Texts and children in layout order; a child gets its fixed parameters right after it is
    // made, before anything else of the system runs (queued deliveries wait for this call).
    for (size_t i = 0; i < layout->controls.size(); ++i) {
        const LayoutControl& spec = layout->controls[i];
        Control* control = panel->controls[i].get();
        if (!spec.isChild()) {
            for (const std::string& text : spec.texts) {
                size_t eq = text.find('=');
                control->kind->put(*control, text.substr(0, eq), eq == std::string::npos ? "" : text.substr(eq + 1),
                                   eq != std::string::npos, {});
            }
            continue;
        }
        std::string childPath = owner.path + "/" + (panelId == "1" ? spec.id : panelId + ":" + spec.id);
        const std::string where = resolved + ":" + std::to_string(spec.line) + ": ";
        if (aliveCount >= maxComponents) {
            layoutError(where + "more than " + std::to_string(maxComponents) + " components: '" + spec.id +
                            "' of " + owner.path + " stays empty",
                        &owner);
            continue;
        }
        const bool cycle = repeated && spec.kind == "component";
        if (cycle)
            layoutError(where + "shown inside itself (" + repeated->path + " shows it too): a recording stub stands in for '" +
                            spec.id + "' of " + owner.path,
                        &owner);
        std::string folder = spec.folder.empty() ? childFolder(spec.plugin) : spec.folder;
        if (spec.kind == "stub" && !stubFactories.count(spec.plugin)) stubbed.insert(spec.plugin);
        ComponentState& child =
            createComponent(spec.plugin, folder, childPath, true, &owner, panelId, spec.id, cycle);
        if (!child.alive) continue;
        control->child = child.handle.get();
        for (const auto& [param, value] : spec.answers) setStubAnswer(child.object, param, value);
        for (const std::string& text : spec.texts) askParent(child, text);
    }
    return true;
}

}  // namespace panel_host
