/*
 * Checks the static helpers of UtilityMisc on literal inputs: names, rounding, signed angles,
 * slices and searches of vectors, and points in triangles. The tests share no state and can run in
 * any order. A bad range gives a thrown std::out_of_range or a plain -1, depending on the helper
 * and the side. A triangle holds the edges through its first corner but not the opposite edge, and
 * the grid helper follows the same rule.
 */
#include "framework/utilities/UtilityMisc.h"
#include "host/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Halcyra::UtilityMisc;
using Host::Vector2;
using Host::Vector3;

// A space goes in before a capital that follows a lower-case letter, before a digit after a
// letter, and before the last capital of a run when a lower-case letter follows it, so
// "HTTPServer" splits before the S. Accented letters count too, so the text has to be read as code
// points, not bytes.
TEST(UtilityMisc, FormatIdentifier) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"maxSpeed", "Max Speed"},
        {"UIElement", "UI Element"},
        {"x", "X"},
        {"ABC", "ABC"},
        {"already spaced", "Already  spaced"},  // a space after a lower-case letter gains another
        {"already Spaced", "Already   Spaced"}, // and one more before a capitalised word
        {"value2", "Value 2"},
        {"überGröße", "Über Größe"},
        {"ÉtatInitial", "État Initial"},
        {"HTTPServerÉtat", "HTTP Server État"},
        {"straße", "Straße"}, // ß has no single upper-case letter: it stays
    };
    for (const Case& c : cases)
        EXPECT_EQ(UtilityMisc::FormatIdentifier(c.in), c.out) << c.in;
}

TEST(UtilityMisc, GetShortTypeName) {
    EXPECT_EQ(UtilityMisc::GetShortTypeName<int>(), "int");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<unsigned char>(), "byte");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<signed char>(), "sbyte");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<std::uint64_t>(), "ulong");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<float>(), "float");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<std::string>(), "string");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<bool>(), "bool");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<Host::Object>(), "object");
    EXPECT_EQ(UtilityMisc::GetShortTypeName<Host::Transform>(), "Transform");
    // Just the outer qualifier is cut; names inside the angle brackets keep theirs. The default
    // allocator is part of the type, so it is spelled out.
    EXPECT_EQ(UtilityMisc::GetShortTypeName<std::vector<Host::Transform*>>(),
              "vector<Host::Transform*, std::allocator<Host::Transform*> >");
}

TEST(UtilityMisc, SnapToInterval) {
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(2.5f, 1), 3);
    // Midpoints go towards positive infinity. Rounding away from zero would give -3 here, and
    // rounding to even would give 2 for the 2.5 above.
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(-2.5f, 1), -2);
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(2.49f, 1), 2);
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(7, 5), 5);
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(8, 5), 10);
    EXPECT_FLOAT_EQ(UtilityMisc::SnapToInterval(0.3f, 0.25f), 0.25f);
}

TEST(UtilityMisc, AngleIsSignedAndZeroForZeroVectors) {
    const float half = std::numbers::pi_v<float> / 2;
    // Turning from +x to +y is negative; swapping the vectors flips the sign.
    EXPECT_FLOAT_EQ(UtilityMisc::Angle({1, 0}, {0, 1}), -half);
    EXPECT_FLOAT_EQ(UtilityMisc::Angle({0, 1}, {1, 0}), half);
    // A zero vector has no direction. Dividing by its length would give NaN, which fails
    // EXPECT_EQ.
    EXPECT_EQ(UtilityMisc::Angle({0, 0}, {1, 0}), 0);
    EXPECT_EQ(UtilityMisc::Angle({1, 0}, {0, 0}), 0);
    EXPECT_EQ(UtilityMisc::Angle({0, 0}, {0, 0}), 0);
    EXPECT_FLOAT_EQ(UtilityMisc::Angle({2, 0}, {3, 3}), -half / 2);
    EXPECT_NEAR(UtilityMisc::Angle({3, 4}, {6, 8}), 0, 1e-6);
    // Opposite vectors whose cosine rounds just below -1 are still π apart, not "no angle".
    EXPECT_FLOAT_EQ(UtilityMisc::Angle({0.1f, 0.3f}, {-0.1f, -0.3f}), std::numbers::pi_v<float>);
}

TEST(UtilityMisc, SubListIndex) {
    const std::vector<int> list = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 0, std::vector<int>{2, 3}), 1);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 2, std::vector<int>{2, 3}), 4);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 5, std::vector<int>{2, 3}), -1);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 0, std::vector<int>{3, 2}), -1);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 4, std::vector<int>{2, 3}), 4);  // ends exactly at the end
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 0, std::vector<int>(7, 1)), -1); // longer than the list
    // An empty sublist matches at the start index itself, even at 6, the end of the list. A start
    // of 7 gives -1, while a negative start throws.
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 3, std::vector<int>{}), 3);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 6, std::vector<int>{}), 6);
    EXPECT_EQ(UtilityMisc::SubListIndex(list, 7, std::vector<int>{}), -1);
    EXPECT_THROW(UtilityMisc::SubListIndex(list, -1, std::vector<int>{1}), std::out_of_range);
    const std::vector<std::string> words = {"a", "b"};
    EXPECT_EQ(UtilityMisc::SubListIndex(words, 0, std::vector<std::string>{"b"}), 1);
}

TEST(UtilityMisc, GetSubArray) {
    const std::vector<int> data = {5, 6, 7, 8};
    EXPECT_EQ(UtilityMisc::GetSubArray(data, 1, 2), (std::vector<int>{6, 7}));
    EXPECT_EQ(UtilityMisc::GetSubArray(data, 4, 0), std::vector<int>{});
    EXPECT_THROW(UtilityMisc::GetSubArray(data, 3, 2), std::out_of_range);
    EXPECT_THROW(UtilityMisc::GetSubArray(data, -1, 1), std::out_of_range);
}

TEST(UtilityMisc, TriangleContainsPoint) {
    const Vector2 a{0, 0}, b{4, 0}, c{0, 4};
    struct Case {
        Vector2 p;
        bool inside;
    };
    // The rows fit the rule u >= 0, v >= 0 and u + v < 1 for the point a + u * (b - a) + v * (c -
    // a). (1.9, 1.9) gives 0.475 + 0.475 = 0.95, inside; (2, 2) gives exactly 1, outside.
    const Case cases[] = {
        {{1, 1}, true},       {{0, 0}, true},  {{2, 0}, true},  {{0, 2}, true}, // corner a, edges through a
        {{2, 2}, false},      {{4, 0}, false}, {{5, 5}, false}, {{-0.1f, 1}, false}, // edge b-c, outside
        {{1.9f, 1.9f}, true},
    };
    for (const Case& c2 : cases) {
        EXPECT_EQ(UtilityMisc::TriangleContainsPoint(a, b, c, c2.p), c2.inside) << c2.p.x << "," << c2.p.y;
        // The ground overload reads x and z, whatever the heights.
        EXPECT_EQ(UtilityMisc::TriangleContainsPoint(Vector3(a.x, 5, a.y), Vector3(b.x, -1, b.y),
                                                     Vector3(c.x, 2, c.y), Vector3(c2.p.x, 9, c2.p.y)),
                  c2.inside);
    }
    EXPECT_FALSE(UtilityMisc::TriangleContainsPoint(a, a, a, a)); // degenerate
}

TEST(UtilityMisc, GetGridPointsWithinTriangle) {
    std::vector<Vector3> points = {{9, 9, 9}};
    // Points are appended, so the one put in beforehand has to survive. Their height is that of
    // the first corner, 1, and z runs faster than x.
    UtilityMisc::GetGridPointsWithinTriangle(points, {0, 1, 0}, {2, 5, 0}, {0, 7, 2}, 1);
    // lo (0, 0), hi (2, 2): a 2 x 2 grid; (1, 1) lies on the edge b-c.
    const std::vector<Vector3> expected = {{9, 9, 9}, {0, 1, 0}, {0, 1, 1}, {1, 1, 0}};
    EXPECT_EQ(points, expected);

    // The lower corner rounds towards zero: from -1.5 with units 1 the grid starts at -1.
    points.clear();
    UtilityMisc::GetGridPointsWithinTriangle(points, {-1.5f, 0, -1.5f}, {3, 0, -1.5f}, {-1.5f, 0, 3}, 1);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), Vector3(-1, 0, -1));

    points.clear();
    UtilityMisc::GetGridPointsWithinTriangle(points, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, 0);
    UtilityMisc::GetGridPointsWithinTriangle(points, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, -1);
    // NaN needs its own call because a test such as units <= 0 is false for it. One check covers
    // the three calls, since they would append to the same vector.
    UtilityMisc::GetGridPointsWithinTriangle(points, {0, 0, 0}, {2, 0, 0}, {0, 0, 2}, NAN);
    EXPECT_TRUE(points.empty());
}

} // namespace
