// The tree's rows and panels.
#include "src/framework/mComponent/MUIListTree.h"

#include "src/framework/mComponent/RootNode.h"

MUIListTreePtr MUIListTree::create() {
    return std::make_shared<MUIListTree>();
}

std::shared_ptr<RootNode> MUIListTree::getRootNode() {
    auto row =
        std::make_shared<RootNode>(_duration, std::static_pointer_cast<MUIListTree>(shared_from_this()));
    row->setUp();
    pushBackCustomItem(row);
    return row;
}

MUIListTree::LeafNodePtr MUIListTree::getLeafNode(const RootNode& row) {
    auto panel = std::make_shared<LeafNode>();
    panel->setClippingEnabled(true);
    // The position is looked up on each call because panels share the list with the rows and shift
    // later ones. A row at 2 gets its panel at 3; a negative index appends the panel.
    long at = getIndex(&row);
    insertCustomItem(panel, at < 0 ? getItems().size() : size_t(at) + 1);
    return panel;
}
