// Looking into the running scene by node name, as the script runner and tools do.
#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace shell {

/// A node found by name.
struct FoundNode {
    engine::Node* node = nullptr;
    /// Visible along the whole chain of ancestors.
    bool visible = false;
    /// Position in drawing order (later is drawn on top).
    uint64_t order = 0;
};

/// Every node of the tree with this name, in drawing order.
std::vector<FoundNode> findNodes(engine::Node* root, const std::string& name);
/// The visible node of this name drawn last (topmost), or null.
engine::Node* findTopmostVisible(engine::Node* root, const std::string& name);
/// The topmost visible node of this name, else the topmost of them, else null.
engine::Node* findPreferVisible(engine::Node* root, const std::string& name);
/// The centre of a node's content rectangle, in design coordinates.
engine::Vec2 centreOf(const engine::Node& node);
/// One line per node, indented by depth: kind, name, position, size, z-order, visibility, text, frame.
std::string dumpTree(engine::Node* root);

} // namespace shell
