// Weak tables: entries vanish with the node they refer to, in the modes that hold that side weakly.
#include "src/framework/WeakTable.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::NodePtr;

TEST(WeakTable, WeakValuesVanishWithTheirNode) {
    auto table = createWeakTable<std::string, NodePtr>("v");
    auto a = Node::create(), b = Node::create();
    table.set("a", a);
    table.set("b", b);
    EXPECT_EQ(table.get("a"), a);
    a.reset();
    EXPECT_FALSE(table.get("a").has_value());
    EXPECT_FALSE(table.contains("a"));
    EXPECT_EQ(table.size(), 1u);
    std::vector<std::string> keys;
    table.forEach([&](const std::string& k, const NodePtr& v) {
        keys.push_back(k);
        EXPECT_EQ(v, b);
    });
    EXPECT_EQ(keys, std::vector<std::string>{"b"});
    table.set("b", nullptr); // storing nothing removes the entry
    EXPECT_EQ(table.size(), 0u);
}

TEST(WeakTable, WeakKeysVanishWithTheirNode) {
    auto table = createWeakTable<NodePtr, int>("k");
    auto n = Node::create();
    table.set(n, 7);
    EXPECT_EQ(table.get(n), 7);
    table.set(n, 8);
    EXPECT_EQ(table.size(), 1u);
    std::weak_ptr<Node> watch = n;
    n.reset();
    EXPECT_TRUE(watch.expired()); // the table did not keep it
    EXPECT_EQ(table.size(), 0u);
}

TEST(WeakTable, ModesDecideWhatIsKeptAlive) {
    auto both = createWeakTable<NodePtr, NodePtr>(); // "kv"
    EXPECT_TRUE(both.weakKeys() && both.weakValues());
    auto k = Node::create(), v = Node::create();
    both.set(k, v);
    v.reset();
    EXPECT_FALSE(both.get(k).has_value());

    // Weak keys only: the value is held, and goes only with its key.
    auto keysOnly = createWeakTable<NodePtr, NodePtr>("k");
    auto key = Node::create();
    auto value = Node::create();
    std::weak_ptr<Node> watchValue = value;
    keysOnly.set(key, value);
    value.reset();
    EXPECT_FALSE(watchValue.expired());
    EXPECT_TRUE(keysOnly.get(key).has_value());
    key.reset();
    EXPECT_EQ(keysOnly.size(), 0u);
    EXPECT_TRUE(watchValue.expired());

    // No weak side: an ordinary map that keeps its nodes.
    auto strong = createWeakTable<std::string, NodePtr>("");
    auto kept = Node::create();
    std::weak_ptr<Node> watchKept = kept;
    strong.set("x", kept);
    kept.reset();
    EXPECT_FALSE(watchKept.expired());
    EXPECT_EQ(strong.size(), 1u);
}

} // namespace
