/*
 * Checks keyframe animation from the bottom up: single curves, then a clip that writes its curves
 * into objects found by path under a root, then a player that advances a clip as the headless loop
 * runs. Rotations are stored as four separate component curves, so the tests also check that
 * blending them gives a unit quaternion on the shorter arc. The playback test keeps one player
 * through its stages, so their order matters.
 */
#include "host/animation/AnimationPlayer.h"

#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Host;

namespace {
// The angle is twice the acos of the dot product. Its absolute value treats q and -q as equal, and
// the cap at 1 keeps rounding from turning acos into NaN. One float step below 1 already reads as
// about 0.04 degrees, so tolerances much tighter than the callers' would fail on rounding.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// Needs at least as many entries in qs as in times. The names follow the index order of qs[k][i],
// x first and w last.
void SetRotationKeys(AnimationClip& clip, const std::string& path, const std::vector<float>& times,
                     const std::vector<Quaternion>& qs) {
    const char* names[4] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};
    for (int i = 0; i < 4; ++i) {
        AnimationCurve c;
        for (size_t k = 0; k < times.size(); ++k)
            c.AddKey(times[k], qs[k][i]);
        clip.SetCurve(path, names[i], c);
    }
}
} // namespace

TEST(AnimationPlayer, CurvesAreLinearBetweenKeysAndHeldOutside) {
    AnimationCurve c({{2, 10}, {0, 0}, {3, 10}});
    EXPECT_EQ(c.keys()[0].time, 0); // sorted
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    // A quarter of the way from key (0, 0) to key (2, 10).
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 10);
    EXPECT_FLOAT_EQ(c.Evaluate(9), 10);
    c.AddKey(3, 4); // same time: replaced
    EXPECT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 4);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(AnimationPlayer, ClipPosesObjectsFoundByPath) {
    SceneObject* root = SceneObject::Create("Model");
    SceneObject* bones = SceneObject::Create("Bones", root);
    SceneObject* hip = SceneObject::Create("Hip", bones);
    AnimationClip clip;
    clip.SetCurve("Bones/Hip/", "localPosition.x", AnimationCurve({{0, 0}, {1, 2}}));
    clip.SetCurve("Bones/Hip/", "localScale.y", AnimationCurve({{0, 1}, {1, 3}}));
    SetRotationKeys(clip, "Bones/Hip/", {0, 1},
                    {Quaternion(1, 0, 0, 0), glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0))});
    // No object matches this path; the curve is passed over and the others still apply.
    clip.SetCurve("Bones/Gone", "localPosition.x", AnimationCurve({{0, 5}}));
    clip.SampleAnimation(*root, 0.5f);
    EXPECT_FLOAT_EQ(hip->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(hip->transform()->localScale().y, 2);
    EXPECT_FLOAT_EQ(hip->transform()->localScale().x, 1); // unbound components stay
    // On the sphere: halfway is 45 degrees about y, a unit quaternion.
    Quaternion q = hip->transform()->localRotation();
    EXPECT_NEAR(AngleBetween(q, glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0))), 0, 0.05f);
    // Averaging the two keys' components gives a length of about 0.924, so this fails if the blend
    // is not renormalised.
    EXPECT_NEAR(glm::length(q), 1, 1e-5f);
    EXPECT_FLOAT_EQ(clip.length(), 1);
}

TEST(AnimationPlayer, ContinuityMakesRotationsTakeTheShortWay) {
    SceneObject* root = SceneObject::Create("Model");
    SceneObject* joint = SceneObject::Create("J", root);
    // 170 then 190 degrees about z, the second written as its negative (the far hemisphere).
    Quaternion a = glm::angleAxis(glm::radians(170.0f), Vector3(0, 0, 1));
    Quaternion b = -glm::angleAxis(glm::radians(-170.0f), Vector3(0, 0, 1));
    AnimationClip clip;
    // The keys' dot product is about -0.985. Averaging them as they stand would cancel z and leave
    // no rotation; with the second key's sign flipped, w cancels instead and the result is the
    // half turn expected below.
    SetRotationKeys(clip, "J", {0, 1}, {a, -b});
    clip.EnsureQuaternionContinuity();
    EXPECT_GE(glm::dot(a, Quaternion(clip.FindCurve("J", "localRotation.w")->keys()[1].value,
                                     clip.FindCurve("J", "localRotation.x")->keys()[1].value,
                                     clip.FindCurve("J", "localRotation.y")->keys()[1].value,
                                     clip.FindCurve("J", "localRotation.z")->keys()[1].value)),
              0.0f);
    clip.SampleAnimation(*root, 0.5f);
    // Halfway on the short way is 180 degrees about z.
    EXPECT_NEAR(AngleBetween(joint->transform()->localRotation(),
                             glm::angleAxis(glm::radians(180.0f), Vector3(0, 0, 1))),
                0, 0.1f);
}

TEST(AnimationPlayer, PlaysTheDefaultClipLoopingOrOnce) {
    SceneObject* root = SceneObject::Create("Model");
    SceneObject* box = SceneObject::Create("Box", root);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "slide";
    clip->wrapMode = WrapMode::Loop;
    clip->SetCurve("Box", "localPosition.y", AnimationCurve({{0, 0}, {1, 1}}));
    auto* player = root->AddComponent<AnimationPlayer>();
    player->AddClip(clip, clip->name);
    player->clip = clip;
    EXPECT_EQ(player->GetClip("slide"), clip);
    EXPECT_EQ(player->GetClip("other"), nullptr);
    EXPECT_FALSE(player->Play("other"));

    // No Play call has succeeded yet, so playback starts from the clip assigned as the default.
    Loop::RunHeadless(1, 0.25f); // starts, then advances one frame
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(box->transform()->localPosition().y, 0.25f, 1e-5f);
    Loop::RunHeadless(4, 0.25f); // 1.25 s: wrapped
    EXPECT_NEAR(box->transform()->localPosition().y, 0.25f, 1e-4f);

    clip->wrapMode = WrapMode::Once;
    EXPECT_TRUE(player->Play("slide"));
    // Six frames make 1.5 seconds, past the clip's 1 second end.
    Loop::RunHeadless(6, 0.25f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FLOAT_EQ(box->transform()->localPosition().y, 1); // held at the end
}
