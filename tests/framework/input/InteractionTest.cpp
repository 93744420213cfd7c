/*
 * Checks how an Interaction record is filled by its constructor, the integer values behind its
 * enums, and the ordering rule that decides which of two canvas paths is drawn on top.
 */
#include "framework/input/InputProbe.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::Input::Interaction;

TEST(InteractionTest, ConstructionStartsTheOriginAtTheCoordinates) {
    auto* object = Host::SceneObject::Create("target", nullptr, true);
    auto* target = object->AddComponent<InputProbe>();
    Interaction record(4, {10, 20}, {1, 2}, {3, 4}, Interaction::Phase::Moved, Interaction::Source::Touch,
                       target);
    EXPECT_EQ(record.id, 4);
    EXPECT_EQ(record.pixelOrigin, Host::Vector2(10, 20));
    EXPECT_EQ(record.pixelFrameDelta, Host::Vector2(1, 2));
    EXPECT_EQ(record.pixelOriginDelta, Host::Vector2(3, 4));
    EXPECT_EQ(record.selection.get(), target);
    // Immediate destruction takes effect before the next line, so the record must notice that its
    // target is gone without being told.
    Host::DestroyImmediate(object);
    EXPECT_FALSE(record.selection) << "a destroyed selection reads as none";
}

TEST(InteractionTest, PhaseAndSourceValues) {
    EXPECT_EQ(static_cast<int>(Interaction::Phase::Began), 0);
    EXPECT_EQ(static_cast<int>(Interaction::Phase::Canceled), 4);
    EXPECT_EQ(static_cast<int>(Interaction::Phase::Any), 5);
    EXPECT_EQ(static_cast<int>(Interaction::Source::Mouse), 0);
    EXPECT_EQ(static_cast<int>(Interaction::Source::Touch), 1);
}

TEST(InteractionTest, CanvasOrderComparison) {
    struct Row {
        std::vector<int> a, b;
        bool aAbove, bAbove;
    };
    // The first differing entry decides, so {1, 0} beats {0, 9}. When one path is a prefix of the
    // other, the longer wins, as {0, 2} over {0}. Equal paths are above neither way.
    const Row rows[] = {
        {{1}, {0}, true, false},       {{0, 2}, {0}, true, false},     {{0}, {0, 2}, false, true},
        {{1, 0}, {0, 9}, true, false}, {{2, 3}, {2, 3}, false, false}, {{}, {0}, false, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Halcyra::Input::IsDrawnAbove(r.a, r.b), r.aAbove);
        EXPECT_EQ(Halcyra::Input::IsDrawnAbove(r.b, r.a), r.bAbove);
    }
}

} // namespace
