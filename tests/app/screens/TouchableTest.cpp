/*
 * Checks that a Touchable is an invisible hit area: it adds nothing to the mesh even with a text
 * set, yet a raycast finds it inside its rect and finds nothing outside.
 */
#include "app/screens/Touchable.h"

#include "host/ui/EventSystem.h"
#include "host/ui/UIMesh.h"
#include "ui/core/UITestScene.h"

#include <gtest/gtest.h>

namespace {

TEST(Touchable, TakesPointerHitsOverItsRectAndDrawsNothing) {
    UITestScene scene(false);
    Host::SceneObject* object = scene.Panel("Hit Area", {100, 100, 200, 100});
    auto* touchable = object->AddComponent<Touchable>();
    scene.Activate();
    touchable->SetText("not shown");
    Host::UIMesh mesh;
    touchable->OnPopulateMesh(mesh);
    EXPECT_TRUE(mesh.empty());
    EXPECT_EQ(Host::RaycastGraphics({150, 150}), touchable);
    EXPECT_EQ(Host::RaycastGraphics({50, 50}), nullptr);
}

} // namespace
