// The walk mirrors Node::visit: children below zero first, then the node, then the rest, so the
// order found here is the drawing order even before a frame was drawn.
#include "shell/SceneInspector.h"

#include <functional>
#include <iomanip>
#include <sstream>

namespace shell {

using engine::Node;

namespace {
// The counter is shared by the whole recursion, so a higher number means drawn later and therefore
// on top. A node with one child at z -1 and one at z 0 gives the first child 1, itself 2 and the
// other child 3.
void walk(Node* n, bool parentVisible, int depth, uint64_t& counter,
          const std::function<void(Node*, bool, int, uint64_t)>& fn) {
    // Hidden subtrees are still walked, but everything inside them is reported as not visible.
    bool visible = parentVisible && n->isVisible();
    std::vector<engine::NodePtr> kids = n->getSortedChildren();
    size_t i = 0;
    // Stopping at the first child that is not below zero relies on the children being sorted by z
    // order.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        walk(kids[i].get(), visible, depth + 1, counter, fn);
    fn(n, visible, depth, ++counter);
    for (; i < kids.size(); ++i)
        walk(kids[i].get(), visible, depth + 1, counter, fn);
}

/// Children are listed in drawing order under their parent, which a reader of a dump expects.
void walkForDump(Node* n, bool parentVisible, int depth, std::ostringstream& out);

// Line breaks are escaped so that a name or text cannot split a node's line in the dump.
std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n')
            q += "\\n";
        else
            q += c;
    }
    return q + "\"";
}

void walkForDump(Node* n, bool parentVisible, int depth, std::ostringstream& out) {
    bool visible = parentVisible && n->isVisible();
    auto p = n->getPosition();
    auto s = n->getContentSize();
    // A node whose own flag is on under a hidden ancestor is shown as "visible-in-hidden", which
    // tells it apart from one that is itself switched off.
    out << std::string(size_t(depth) * 2, ' ') << n->getDescription() << ' ' << quoted(n->getName())
        << std::fixed << std::setprecision(1) << " pos=(" << p.x << ',' << p.y << ") size=(" << s.width << ','
        << s.height << ") z=" << n->getLocalZOrder()
        << (n->isVisible() ? (visible ? " visible" : " visible-in-hidden") : " hidden");
    if (auto t = n->getInspectText(); !t.empty()) out << " text=" << quoted(t);
    if (auto f = n->getInspectFrame(); !f.empty()) out << " frame=" << quoted(f);
    out << '\n';
    for (auto& c : n->getSortedChildren())
        walkForDump(c.get(), visible, depth + 1, out);
}
} // namespace

// Matches come back in drawing order, which the functions below depend on. The order number counts
// all nodes walked, not just the matches.
std::vector<FoundNode> findNodes(Node* root, const std::string& name) {
    std::vector<FoundNode> out;
    if (!root) return out;
    uint64_t counter = 0;
    walk(root, true, 0, counter, [&](Node* n, bool visible, int, uint64_t order) {
        if (n->getName() == name) out.push_back({n, visible, order});
    });
    return out;
}

Node* findTopmostVisible(Node* root, const std::string& name) {
    Node* best = nullptr;
    // There is no early exit: the last visible match is the one drawn on top.
    for (auto& f : findNodes(root, name))
        if (f.visible) best = f.node;
    return best;
}

Node* findPreferVisible(Node* root, const std::string& name) {
    auto found = findNodes(root, name);
    if (found.empty()) return nullptr;
    if (Node* v = findTopmostVisible(root, name)) return v;
    // With no visible match, the last drawn of the hidden ones is returned, so null means that the
    // name does not occur at all.
    return found.back().node;
}

// The middle is taken in the node's own space and then converted: a 100 by 40 node uses (50, 20).
engine::Vec2 centreOf(const Node& node) {
    auto s = node.getContentSize();
    return node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

std::string dumpTree(Node* root) {
    std::ostringstream out;
    if (root) walkForDump(root, true, 0, out);
    return out.str();
}

} // namespace shell
