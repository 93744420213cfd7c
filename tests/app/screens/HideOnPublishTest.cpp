/*
 * Loads a scene from text and checks that an object with the HideOnPublish component ends up
 * inactive while its sibling stays active.
 */
#include "app/screens/HideOnPublish.h"

#include "host/Scene.h"
#include "host/SceneFile.h"

#include <gtest/gtest.h>

namespace {

TEST(HideOnPublish, ObjectsCarryingItAreHiddenAtRunTime) {
    auto result = Host::SceneFile::LoadText(R"({"name": "Edit", "objects": [
        {"name": "Guide", "components": [{"type": "HideOnPublish"}], "children": [{"name": "Mark"}]},
        {"name": "Content"}]})",
                                            "Edit.json");
    ASSERT_TRUE(result);
    EXPECT_FALSE(Host::Scene::Active().Find("Guide")->activeSelf());
    // Mark has no component of its own and is off through its parent.
    EXPECT_FALSE(Host::Scene::Active().Find("Guide/Mark")->activeInHierarchy());
    EXPECT_TRUE(Host::Scene::Active().Find("Content")->activeSelf());
}

} // namespace
