/*
 * Checks how the functional flag passes from an interactable to the interactables directly below
 * it, through setters and through values stored before startup. Chain builds the tree while the
 * canvas is inactive, and Activate then starts it. Counting the change hook shows whether a call
 * had any effect.
 */
#include "ui/core/UIInteractable.h"
#include "ui/core/UITestScene.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::UIElement;
using Halcyra::UI::UIInteractable;

struct CountingInteractable : UIInteractable {
    int functionalChanges = 0;
    // Sets the field without running the setter or the hook, as a loaded value would arrive, so it
    // belongs before Activate.
    void SetStoredFunctional(bool value) { _functional = value; }

protected:
    void OnFunctionalChanged() override { ++functionalChanges; }
};

// outer interactable > plain element > inner interactable, and outer > direct interactable.
struct Chain {
    UITestScene scene;
    CountingInteractable *outer, *inner, *direct;
    UIElement* plain;
    Chain() {
        auto* outerObject = scene.Panel("Outer", {0, 0, 300, 300});
        auto* plainObject = scene.Panel("Plain", {0, 0, 200, 200}, outerObject);
        auto* innerObject = scene.Panel("Inner", {0, 0, 100, 100}, plainObject);
        auto* directObject = scene.Panel("Direct", {200, 200, 50, 50}, outerObject);
        // Plain is an ordinary UIElement between Outer and Inner, while Direct has no element in
        // between. The pair shows where the flag stops.
        outer = outerObject->AddComponent<CountingInteractable>();
        plain = plainObject->AddComponent<UIElement>();
        inner = innerObject->AddComponent<CountingInteractable>();
        direct = directObject->AddComponent<CountingInteractable>();
    }
};

TEST(UIInteractableTest, FunctionalFlowsToNestedInteractablesOnly) {
    Chain c;
    c.scene.Activate();
    EXPECT_TRUE(c.outer->functionalInHierarchy());
    c.outer->SetFunctional(false);
    EXPECT_FALSE(c.outer->functionalInHierarchy());
    EXPECT_FALSE(c.direct->functionalInHierarchy());
    EXPECT_TRUE(c.inner->functionalInHierarchy()) << "the plain element cuts the chain";
    // One change so far means that startup did not run Direct's hook, since its state was already
    // on.
    EXPECT_EQ(c.direct->functionalChanges, 1);
    c.outer->SetFunctional(true);
    EXPECT_TRUE(c.direct->functionalInHierarchy());
    EXPECT_EQ(c.direct->functionalChanges, 2);
}

TEST(UIInteractableTest, SettingTheHeldValueDoesNothing) {
    Chain c;
    c.scene.Activate();
    int before = c.outer->functionalChanges;
    c.outer->SetFunctional(true);
    EXPECT_EQ(c.outer->functionalChanges, before);
    // Its own flag off keeps it off whatever the parent says.
    c.direct->SetFunctional(false);
    // Outer goes off and on again, pushing its state down both times. Direct stays off because its
    // own flag and its parent's state must both be on.
    c.outer->SetFunctional(false);
    c.outer->SetFunctional(true);
    EXPECT_FALSE(c.direct->functionalInHierarchy());
}

TEST(UIInteractableTest, StoredFlagAppliesBeforeTheFirstFrameWhateverTheStartOrder) {
    Chain c;
    c.outer->SetStoredFunctional(false);
    c.scene.Activate(); // the outer one starts first, then the nested one
    EXPECT_FALSE(c.outer->functionalInHierarchy());
    EXPECT_FALSE(c.direct->functionalInHierarchy()) << "starting must not undo what the parent pushed";
    EXPECT_TRUE(c.inner->functionalInHierarchy());

    // The reverse case: a flag stored on the child holds after startup and does not travel up to
    // the parent.
    Chain d;
    d.direct->SetStoredFunctional(false);
    d.scene.Activate();
    EXPECT_TRUE(d.outer->functionalInHierarchy());
    EXPECT_FALSE(d.direct->functionalInHierarchy());
}

} // namespace
