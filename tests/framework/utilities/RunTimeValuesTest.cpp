// UniqueID, DynamicEnum, SubArray and Layer.
#include "framework/utilities/DynamicEnum.h"
#include "framework/utilities/Layer.h"
#include "framework/utilities/SubArray.h"
#include "framework/utilities/UniqueID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Halcyra::Layer;
using Halcyra::SubArray;
using Halcyra::UniqueID;

TEST(UniqueID, CountsFromZeroAndComparesByValue) {
    UniqueID a, b, c;
    // Ids come from a shared counter, so these exact numbers hold only if it stands at 0 when the
    // test starts.
    EXPECT_EQ(a.value(), 0);
    EXPECT_EQ(c.value(), 2);
    EXPECT_EQ(UniqueID::incrementer(), 3);
    EXPECT_LT(a, b);
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(b.CompareTo(a), 1);
    EXPECT_EQ(b.CompareTo(b), 0);
    // An argument of another type compares as 0, so a 0 from CompareTo alone does not mean equal.
    // Equals(0) is false even though the value of a is 0.
    EXPECT_EQ(a.CompareTo(std::string("other kind")), 0);
    EXPECT_FALSE(a.Equals(0));
    UniqueID copy = b;
    EXPECT_TRUE(copy.Equals(b));
    // A copy keeps the id of its source and takes no new one, so the set sees b and copy as one
    // element.
    EXPECT_EQ(std::unordered_set<UniqueID>({a, b, copy}).size(), 2u);
    EXPECT_EQ(c.ToString(), "2");
}

TEST(DynamicEnum, NamesTakeIdsOnceAndTheListHoldsThem) {
    DynamicEnum idle("Idle"), running("Running");
    EXPECT_EQ(idle.ID(), 0);
    EXPECT_EQ(running.ID(), 1);
    EXPECT_EQ(DynamicEnum::UID(), 2);
    // The second creation of a name fails and takes no id.
    EXPECT_THROW(DynamicEnum("Idle"), std::invalid_argument);
    EXPECT_EQ(DynamicEnum::UID(), 2);
    // The failed creation leaves no gap: this name gets 2, directly after Running.
    DynamicEnum done("Done");
    EXPECT_EQ(done.ID(), 2);

    const auto& list = DynamicEnum::DynamicEnumList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at("Running"), running);
    EXPECT_EQ(list.at("Done").ID(), 2);

    EXPECT_EQ(running.ToString(), "{Running:1}");
    // The result is the difference of the ids, 2 - 0, not just its sign.
    EXPECT_EQ(DynamicEnum::compareSort(done, idle), 2);
    EXPECT_EQ(DynamicEnum::compareSort(idle, done), -2);
    std::vector<DynamicEnum> sorted = {done, idle, running};
    std::sort(sorted.begin(), sorted.end());
    // Sorting goes by id, which is the order of creation; by name, Done would come first.
    EXPECT_EQ(sorted.front().Name(), "Idle");
    EXPECT_EQ(std::hash<DynamicEnum>()(running), std::hash<int>()(1));
}

TEST(DynamicEnum, StartsAfreshWithTheWorld) {
    // Nothing left from the case before: the same names are free again and ids start at 0.
    DynamicEnum idle("Idle");
    EXPECT_EQ(idle.ID(), 0);
    EXPECT_EQ(DynamicEnum::DynamicEnumList().size(), 1u);
}

TEST(SubArray, ViewsReadsAndWritesThroughToTheArray) {
    std::vector<int> data = {0, 1, 2, 3, 4, 5};
    // Starts at index 2 and covers 3 elements, so index 1 of the view is data[3].
    SubArray<int> view(data, 2, 3);
    EXPECT_EQ(view.Count(), 3);
    EXPECT_FALSE(view.IsReadOnly());
    EXPECT_EQ(view[0], 2);
    EXPECT_EQ(view[2], 4);
    view[1] = 30;
    EXPECT_EQ(data[3], 30);
    EXPECT_EQ(view.ToArray(), (std::vector<int>{2, 30, 4}));
    std::vector<int> walked(view.begin(), view.end());
    EXPECT_EQ(walked, view.ToArray());

    auto e = view.GetEnumerator();
    std::vector<int> enumerated;
    // The enumerator starts before the first element, so MoveNext() has to come before the first
    // Current().
    while (e.MoveNext())
        enumerated.push_back(e.Current());
    EXPECT_EQ(enumerated, walked);
    EXPECT_THROW(e.Reset(), std::logic_error);
}

TEST(SubArray, RangesAndIndicesOutsideThrow) {
    std::vector<int> data = {0, 1, 2};
    // A start equal to the size is allowed when the count is 0, since 3 + 0 does not pass the end;
    // 2 + 2 below does.
    EXPECT_NO_THROW(SubArray<int>(data, 3, 0));
    EXPECT_NO_THROW(SubArray<int>(data, 0, 3));
    EXPECT_THROW(SubArray<int>(data, 2, 2), std::out_of_range);
    EXPECT_THROW(SubArray<int>(data, -1, 1), std::out_of_range);
    EXPECT_THROW(SubArray<int>(data, 0, -1), std::out_of_range);
    SubArray<int> view(data, 1, 1);
    EXPECT_THROW(view[1], std::out_of_range); // inside the array, outside the view
    EXPECT_THROW(view[-1], std::out_of_range);
    // Throws because MoveNext() has not been called yet, although the view has an element.
    EXPECT_THROW(view.GetEnumerator().Current(), std::out_of_range);
}

TEST(Layer, FromNumberNameOrBoth) {
    struct Case {
        Layer layer;
        const char* name;
        int value;
    };
    // Numbers are limited to 0 to 31: 40 becomes 31, which has no name here, and -3 becomes 0. An
    // unknown name gives -1, which is not limited, but a -1 passed in as a number becomes 0. With
    // both given, the name is kept as passed and not looked up.
    const Case cases[] = {
        {Layer(5), "UI", 5},
        {Layer(40), "", 31},
        {Layer(-3), "Default", 0},
        {Layer("Ignore Raycast"), "Ignore Raycast", 2},
        {Layer("Atom"), "Atom", 8},
        {Layer("No Such Layer"), "No Such Layer", -1},
        {Layer(40, "Mine"), "Mine", 31},
        {Layer(-1, "Mine"), "Mine", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.layer.name, c.name) << c.name;
        EXPECT_EQ(c.layer.value, c.value) << c.name;
        // A layer converts implicitly to int and to string; the type of the variable picks which.
        int asNumber = c.layer;
        std::string asName = c.layer;
        EXPECT_EQ(asNumber, c.value);
        EXPECT_EQ(asName, c.name);
    }
}

} // namespace
