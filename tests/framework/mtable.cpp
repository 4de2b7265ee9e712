// Map and list functions: copies, merges, searches and in-place changes.
#include "src/framework/mtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks helpers that treat a JSON value as either a map or a list, with list positions counted
// from 1 in keys, searches and insertions. Functions that change their argument are checked
// through the variable passed in, the others through what they return. Several cases cross the two
// kinds, since a list can turn into a map when text keys arrive.
TEST(Mtable, ReflectionCopiesOneLevelIntoTarget) {
    Value none;
    Value& r = reflection(none, {{"a", 1}});
    EXPECT_EQ(&r, &none);
    EXPECT_EQ(none, (Value{{"a", 1}}));

    Value target = {{"a", 1}, {"n", {{"x", 1}}}};
    reflection(target, {{"a", 3}, {"b", 2}, {"n", {{"y", 2}}}});
    EXPECT_EQ(target, (Value{{"a", 3}, {"n", {{"y", 2}}}, {"b", 2}})); // "n" replaced, not merged
}

TEST(Mtable, MergeAcrossListsAndMaps) {
    Value list = {1, 2, 3};
    // List items are merged by position, so 9 replaces the first item instead of being appended.
    mtable::merge(list, {9});
    EXPECT_EQ(list, (Value{9, 2, 3}));

    Value map = {{"a", 1}};
    // The list's first item goes in under the text key "1", as map keys are text.
    mtable::merge(map, {5});
    EXPECT_EQ(map, (Value{{"a", 1}, {"1", 5}}));

    // A list given a text key keeps its items under their positions.
    Value l2 = {7};
    mtable::merge(l2, {{"x", 1}});
    EXPECT_EQ(l2, (Value{{"1", 7}, {"x", 1}}));
}

TEST(Mtable, CloneIsIndependent) {
    Value src = {{"n", {{"x", {1, 2}}}}};
    Value copy = mtable::clone(src);
    // The change is made three levels down, so a copy that shared its inner values would alter the
    // source too.
    copy["n"]["x"][0] = 99;
    EXPECT_EQ(src["n"]["x"][0], 1);
    EXPECT_EQ(mtable::clone(5), 5);
}

TEST(Mtable, CountsKeysAndValues) {
    Value map = {{"a", 1}, {"b", 2}};
    Value list = {"x", "y", "z"};
    EXPECT_EQ(mtable::nums(map), 2u);
    EXPECT_EQ(mtable::nums(list), 3u);
    // A value that is neither map nor list counts as empty, here and for keys below.
    EXPECT_EQ(mtable::nums(7), 0u);
    EXPECT_EQ(mtable::keys(map), (Value{"a", "b"}));
    EXPECT_EQ(mtable::keys(list), (Value{1, 2, 3}));
    EXPECT_EQ(mtable::values(map), (Value{1, 2}));
    EXPECT_EQ(mtable::values(list), list);
    EXPECT_EQ(mtable::keys(nullptr), Value::array());
}

TEST(Mtable, InsertTo) {
    // Items overwrite from the given position on, and a null start appends. Starting at 6 on a
    // list of 3 fills positions 4 and 5 with null. A start of 0 acts as 1, 2.7 is cut to 2, and a
    // number given as text works as well.
    struct Case {
        Value begin;
        Value result;
    } cases[] = {{nullptr, {1, 2, 3, 8, 9}},
                 {2, {1, 8, 9}},
                 {"2", {1, 8, 9}},
                 {6, {1, 2, 3, nullptr, nullptr, 8, 9}},
                 {0, {8, 9, 3}},
                 {2.7, {1, 8, 9}}};
    for (auto& c : cases) {
        Value dest = {1, 2, 3};
        mtable::insertTo(dest, {8, 9}, c.begin);
        EXPECT_EQ(dest, c.result) << c.begin.dump();
    }
    // A null target becomes a list.
    Value empty;
    mtable::insertTo(empty, {1});
    EXPECT_EQ(empty, (Value{1}));
}

TEST(Mtable, IndexOfAndIndexOfKey) {
    Value list = {5, 6, 5};
    EXPECT_EQ(mtable::indexOf(list, 5), 1);
    // The search starts at position 2, but the result still counts from the start of the list.
    EXPECT_EQ(mtable::indexOf(list, 5, 2), 3);
    EXPECT_EQ(mtable::indexOf(list, 5, 0), 1);
    EXPECT_EQ(mtable::indexOf(list, 7), -1);
    EXPECT_EQ(mtable::indexOf(list, 5, 10), -1);
    EXPECT_EQ(mtable::indexOf(list, 5.0), 1); // 5 and 5.0 are the same number

    // An item that is no map is passed over yet keeps its position, so the first record with id 2
    // is found at 3.
    Value records = {{{"id", 1}}, "not a map", {{"id", 2}}, {{"id", 2}}};
    EXPECT_EQ(mtable::indexOfKey(records, "id", 2), 3);
    EXPECT_EQ(mtable::indexOfKey(records, "id", 2, 4), 4);
    EXPECT_EQ(mtable::indexOfKey(records, "id", 3), -1);
    EXPECT_EQ(mtable::indexOfKey(records, "id", 1, 2), -1);
}

TEST(Mtable, RemoveItemMovesLaterItemsUp) {
    Value list = {1, 2, 1, 3};
    // Without the last argument one match is removed, the first; with it all of them go. The
    // return value is the number removed.
    EXPECT_EQ(mtable::removeItem(list, 1), 1u);
    EXPECT_EQ(list, (Value{2, 1, 3}));
    Value all = {1, 2, 1, 3, 1};
    EXPECT_EQ(mtable::removeItem(all, 1, true), 3u);
    EXPECT_EQ(all, (Value{2, 3}));
    EXPECT_EQ(mtable::removeItem(all, 9), 0u);
}

TEST(Mtable, MapWalkFilterFind) {
    Value map = {{"a", 1}, {"b", 2}};
    mtable::map(map, [](const Value& v, const Value&) { return v.get<int>() * 10; });
    EXPECT_EQ(map, (Value{{"a", 10}, {"b", 20}}));

    Value list = {10, 20};
    // For a list the callback's key is the position from 1: 10 + 1 and 20 + 2.
    mtable::map(list, [](const Value& v, const Value& k) { return v.get<int>() + k.get<int>(); });
    EXPECT_EQ(list, (Value{11, 22}));

    std::vector<std::string> seen;
    mtable::walk(map,
                 [&](const Value& v, const Value& k) { seen.push_back(k.get<std::string>() + v.dump()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a10", "b20"}));

    Value numbers = {1, 2, 3, 4};
    // The items left in a list close up, so 2 and 4 end at positions 1 and 2.
    mtable::filter(numbers, [](const Value& v, const Value&) { return v.get<int>() % 2 == 0; });
    EXPECT_EQ(numbers, (Value{2, 4}));
    mtable::filter(map, [](const Value&, const Value& k) { return k == "b"; });
    EXPECT_EQ(map, (Value{{"b", 20}}));

    Value t = {{"a", 1}, {"b", 2}, {"c", 2}};
    EXPECT_TRUE(mtable::find(t, 2));
    EXPECT_FALSE(mtable::find(t, 3));
    // Both "b" and "c" hold 2; the first one met is returned.
    EXPECT_EQ(mtable::keyOfItem(t, 2), Value("b"));
    EXPECT_FALSE(mtable::keyOfItem(t, 3).has_value());
    EXPECT_EQ(mtable::keyOfItem(Value{4, 5}, 5), Value(2));
}

} // namespace
