// Controls of a panel and their kinds. A kind is a small stateless behaviour registered by
// name: what a TP text does to the control, what TG reads back, and which event an operator's
// action sends. New kinds (bar graphs, marks...) are added with ControlKinds::add.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace panel_host {

class Component;
class ControlKind;

struct Control {
    std::string id;
    std::string kindName;
    const ControlKind* kind = nullptr;
    bool enabled = true;
    bool visible = true;
    std::map<std::string, std::string> properties;  // the last value put under each name
    std::vector<std::string> items;                 // list entries
    int selected = -1;                              // list selection, 0-based
    Component* child = nullptr;                     // the component this control holds, if any

    std::string property(const std::string& name) const;
};

// Raised by a kind when a put changes something the owning component hears about (a list's
// selection moved by a programmatic "selected=next").
using ControlEventSink = std::function<void(const std::string& eventText)>;

class ControlKind {
public:
    virtual ~ControlKind() = default;
    // A TP text on the control, split at its first '=' (hasValue false for verbs like "clear").
    virtual void put(Control& control, const std::string& name, const std::string& value, bool hasValue,
                     const ControlEventSink& events) const;
    // TG of param: the reply text ("param=value"), or nullopt for a null reply.
    virtual std::optional<std::string> get(const Control& control, const std::string& param) const;
};

class ListKind : public ControlKind {
public:
    void put(Control& control, const std::string& name, const std::string& value, bool hasValue,
             const ControlEventSink& events) const override;
    std::optional<std::string> get(const Control& control, const std::string& param) const override;
    // Selects entry (by text); returns false when the list has no such entry.
    static bool selectText(Control& control, const std::string& text);
};

class KeyboardKind : public ControlKind {};  // a readable "text" is all it needs so far

class ControlKinds {
public:
    // The kind registered under name, or the plain kind for an unknown name.
    static const ControlKind& get(const std::string& name);
    static void add(const std::string& name, std::unique_ptr<ControlKind> kind);
    static bool has(const std::string& name);  // registered (list, keyboard, and any added)
};

}  // namespace panel_host
