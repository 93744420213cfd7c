// The byte form of stored filter data: what is written reads back the same, and bad bytes are refused
// with a reason instead of being half-read.
#include "ui/core/sequences/ObjectBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Halcyra::Sequences::ObjectBytes;

namespace {

// One tree with values that are easily damaged: negative zero, the largest float, an empty node
// and an empty array. The text is given its length, 8, because it has a zero byte inside; without
// the length the string would end there.
Node Sample() {
    ObjectNode inner;
    inner.className = "Host.Vector3";
    inner.fields = {{"x", Node(1.5f)}, {"y", Node(-0.0f)}, {"z", Node(std::numeric_limits<float>::max())}};
    ObjectNode outer;
    outer.className = "Some.Class";
    outer.fields = {{"flag", Node(true)},
                    {"byte", Node(std::uint8_t{200})},
                    {"int", Node(std::int32_t{-123456})},
                    {"double", Node(1e300)},
                    {"text", Node(std::string("h\xc3\xa9llo\0x", 8))},
                    {"none", Node()},
                    {"list", Node(Array{Node(std::int32_t{1}), Node(inner), Node(Array{})})}};
    return Node(std::move(outer));
}

std::vector<std::uint8_t> Header() {
    return {'H', 'B', Version};
}

// Puts a valid header before the given bytes, so that a refusal comes from the value after it and
// not from the header.
std::vector<std::uint8_t> With(std::vector<std::uint8_t> tail) {
    tail.insert(tail.begin(), {'H', 'B', Version});
    return tail;
}

} // namespace

TEST(FilterBytes, EveryKindOfValueReadsBackUnchanged) {
    Node original = Sample();
    std::string error;
    std::optional<Node> read = Read(Write(original), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, original);
    // Float bits survive: the sign of zero is kept.
    const auto* vector = std::get_if<Array>(&read->As<ObjectNode>()->Find("list")->value);
    // Index 1 is the vector object in the list. Reaching it through the outer object also shows
    // that nested values keep their place.
    const float y = *(*vector)[1].As<ObjectNode>()->Find("y")->As<float>();
    // Compared by sign bit, because -0.0 and 0.0 are equal as floats and an ordinary comparison
    // would miss the loss.
    EXPECT_TRUE(std::signbit(y));
}

// NaN is not equal to itself, so the bytes are compared and not the values.
TEST(FilterBytes, NaNKeepsItsBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string error;
    auto read = Read(Write(Node(nan)), error);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::memcmp(read->As<float>(), &nan, sizeof nan), 0);
}

// Sizes and counts in the data are claims that the reader has to check against the bytes that are
// left. Each row breaks one rule, and the header rows build their own bytes because With would add
// a correct header.
TEST(FilterBytes, BadBytesAreRefusedWithAReason) {
    std::vector<std::uint8_t> deep = Header();
    // The loop runs MaxDepth + 2 times, so the nesting goes past the limit however MaxDepth is
    // set.
    for (int i = 0; i <= MaxDepth + 1; ++i) {
        deep.insert(deep.end(), {7, 1, 0, 0, 0}); // an array of one element, nested
    }
    // Ends the innermost array with a complete value, so that the depth is the only thing wrong
    // with these bytes.
    deep.push_back(0);

    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", Header()},
        {"wrong magic", {'X', 'B', Version, 0}},
        {"unknown version", {'H', 'B', 99, 0}},
        {"unknown tag", With({42})},
        {"bool neither 0 nor 1", With({1, 2})},
        {"truncated int", With({3, 1, 2})},
        {"truncated double", With({5, 0, 0, 0, 0})},
        {"text longer than the bytes", With({6, 10, 0, 0, 0, 'a'})},
        {"array count larger than the bytes", With({7, 0xff, 0xff, 0xff, 0xff, 0})},
        {"object field count larger than the bytes", With({8, 0, 0, 0, 0, 0xff, 0xff, 0, 0})},
        {"object field without value", With({8, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 'x'})},
        {"bytes after the root", With({0, 0})},
        {"nested too deeply", deep},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error)) << c.name;
        // A refusal without a reason fails as well, since callers pass the text on.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}
