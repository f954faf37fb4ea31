// Reader of the control system's configuration tree.
//
// The tree is the set of XML files "<ZD_ROOT>\<ZD_SYSTEM>\config\tree\*.xml" (the path mapped to
// this machine as kelm_win32::mapWindowsPath says). The children of each file's root element are
// the top-level nodes; a dotted path walks from there one element per part, taking the first
// element (files in name order, elements in document order) whose "id" attribute, or else
// whose element name, equals the part. platform/kelm_config/README.md shows the format.
//
// Files are read again when they change (by modification time); a missing tree, file or node
// gives an invalid node, never an error.
#pragma once

#include "kelm_string.h"

#include <memory>

class kelm_config {
public:
    explicit kelm_config(const kelm_string& path);
    ~kelm_config();
    kelm_config(const kelm_config&) = delete;
    kelm_config& operator=(const kelm_config&) = delete;

    // True when the path names a node.
    bool isValid() const;
    // An attribute of the node; empty when missing or when the node is not valid.
    kelm_string attr(const kelm_string& name) const;

    // The walk over the node's children in their stored order: it stands on the first child
    // right after construction; isChildValid is false once it has passed the last one.
    bool isChildValid() const;
    kelm_string childAttr(const kelm_string& name) const;
    // The child's element name (the key of children written as <name value="..."/>).
    kelm_string childName() const;
    void nextChild();
    // Back to the first child.
    void firstChild();

private:
    struct State;
    std::unique_ptr<State> state_;
};
