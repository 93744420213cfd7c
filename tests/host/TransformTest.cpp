/*
 * Checks how local position, rotation and scale combine with a parent's into world values, and
 * what reparenting, sibling moves and edits do to them. Several tests start from MakePair, whose
 * parent is moved, turned and scaled at once, so leaving out one of those steps changes the
 * expected numbers. The others build small hierarchies and look objects up by name or index.
 */
#include "host/Transform.h"
#include "host/Scene.h"

#include <gtest/gtest.h>

namespace {

using Host::Vector3;

// The tolerance is absolute and per component, because the sine and cosine of 90 degrees leave
// small float residues that exact equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct Pair {
    Host::Transform* parent;
    Host::Transform* child;
};

Pair MakePair() {
    auto* p = Host::SceneObject::Create("parent");
    auto* c = Host::SceneObject::Create("child", p);
    p->transform()->setLocalPosition({1, 2, 3});
    p->transform()->setLocalEulerAngles({0, 90, 0});
    p->transform()->setLocalScale({2, 2, 2});
    c->transform()->setLocalPosition({0, 0, 1});
    return {p->transform(), c->transform()};
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    auto [parent, child] = MakePair();
    // Yaw 90 turns forward (+z) into +x; scale 2 doubles the offset.
    ExpectNear(child->position(), {3, 2, 3});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    // Setting a world position solves for the local one: the offset from the parent is (0, 0, 2),
    // undoing the yaw gives (-2, 0, 0), and dividing by scale 2 gives (-1, 0, 0).
    child->setPosition({1, 2, 5});
    ExpectNear(child->localPosition(), {-1, 0, 0});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3});
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    // Vectors take the parent's scale as well as its rotation, hence length 2 here against 1 for
    // the direction above.
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {80, 45, 0}, {0, 270, 15}, {300, 10, 200}};
    for (const Vector3& e : cases) {
        Host::Quaternion q = Host::Math::Euler(e);
        Host::Quaternion back = Host::Math::Euler(Host::Math::EulerAngles(q));
        // Compares rotations instead of angles, since different triples can describe the same
        // turn. The absolute value accepts both q and -q, which rotate alike.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // Z first, then X, then Y: pitch then yaw of forward.
    ExpectNear(Host::Math::Euler({-90, 0, 0}) * Host::Math::Forward, {0, 1, 0});
    ExpectNear(Host::Math::LookRotation({1, 0, 0}) * Host::Math::Forward, {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalValues) {
    struct Row {
        bool worldStays;
        Vector3 position;
        Vector3 localPosition;
    };
    // Keeping the world position gives local ((0, 0, 5) - (1, 2, 3)) / 2 = (-0.5, -1, 1). Keeping
    // the local one gives world (1, 2, 3) + 2 * (0, 0, 5) = (1, 2, 13).
    for (Row row : {Row{true, {0, 0, 5}, {-0.5f, -1, 1}}, Row{false, {1, 2, 13}, {0, 0, 5}}}) {
        auto* p = Host::SceneObject::Create("p");
        p->transform()->setLocalPosition({1, 2, 3});
        p->transform()->setLocalScale({2, 2, 2});
        auto* o = Host::SceneObject::Create("o");
        o->transform()->setLocalPosition({0, 0, 5});
        o->transform()->SetParent(p->transform(), row.worldStays);
        ExpectNear(o->transform()->position(), row.position);
        ExpectNear(o->transform()->localPosition(), row.localPosition);
        if (row.worldStays) ExpectNear(o->transform()->lossyScale(), {1, 1, 1});
        Host::Scene::Clear();
    }
}

TEST(Transform, SiblingOrder) {
    auto* p = Host::SceneObject::Create("p");
    for (const char* n : {"a", "b", "c"})
        Host::SceneObject::Create(n, p);
    auto names = [&] {
        std::string s;
        for (int i = 0; i < p->transform()->childCount(); ++i)
            s += p->transform()->GetChild(i)->sceneObject()->name();
        return s;
    };
    Host::Transform* a = p->transform()->Find("a");
    a->SetAsLastSibling();
    EXPECT_EQ(names(), "bca");
    a->SetAsFirstSibling();
    EXPECT_EQ(names(), "abc");
    p->transform()->Find("c")->SetSiblingIndex(1);
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(p->transform()->Find("b")->GetSiblingIndex(), 2);
    p->transform()->Find("b")->SetSiblingIndex(99); // clamped
    EXPECT_EQ(names(), "acb");
}

TEST(Transform, ChangedFlagReachesDescendants) {
    auto [parent, child] = MakePair();
    parent->hasChanged = child->hasChanged = false;
    parent->setLocalPosition({0, 0, 0});
    EXPECT_TRUE(parent->hasChanged);
    EXPECT_TRUE(child->hasChanged);
    parent->hasChanged = child->hasChanged = false;
    // A child's edit does not travel upward: the parent's world values do not depend on it.
    child->setLocalScale({3, 3, 3});
    EXPECT_FALSE(parent->hasChanged);
    EXPECT_TRUE(child->hasChanged);
}

TEST(Transform, ParentCannotBecomeItsOwnDescendant) {
    auto [parent, child] = MakePair();
    parent->SetParent(child);
    // The refused call leaves both links as they were; a cycle would have no root to end at.
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

} // namespace

namespace {
TEST(Transform, CachedWorldMatricesFollowEveryChange) {
    auto [parent, child] = MakePair();
    Host::Vector3 before = child->position();
    parent->setLocalPosition({0, 0, 0}); // the child's cached matrix must not survive this
    // (3, 2, 3) - (1, 2, 3) = (2, 0, 0): the parent keeps its yaw and scale.
    ExpectNear(child->position(), before - Host::Vector3(1, 2, 3));
    auto* other = Host::SceneObject::Create("other");
    other->transform()->setLocalPosition({10, 0, 0});
    child->SetParent(other->transform(), false);
    // The new parent has no turn or scale, so the kept local (0, 0, 1) is simply added.
    ExpectNear(child->position(), {10, 0, 1});
    ExpectNear(child->InverseTransformPoint({10, 0, 1}), {0, 0, 0});
}

TEST(Transform, SiblingReorderMarksTheMovedSiblingsChanged) {
    auto* p = Host::SceneObject::Create("p");
    for (const char* n : {"a", "b", "c"})
        Host::SceneObject::Create(n, p);
    for (int i = 0; i < 3; ++i)
        p->transform()->GetChild(i)->hasChanged = false;
    p->transform()->Find("c")->SetAsFirstSibling();
    // Moving c from index 2 to 0 pushes a from 0 to 1, so a is flagged although no call was made
    // on it.
    EXPECT_TRUE(p->transform()->Find("a")->hasChanged);
    EXPECT_TRUE(p->transform()->Find("c")->hasChanged);
}
} // namespace
