/*
 * Checks that graphics created below a text inside a list view take over that view's clip rect and
 * cull flag, that adding such a child makes the view refresh by the next frame, and that the same
 * component outside any view stays without effect.
 */
#include "ui/controls/list/VidaListText.h"

#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;
using Halcyra::UI::List::VidaListText;

TEST(VidaListTextTest, ChildrenOfTheTextAreClippedLikeTheViewAndRefreshIt) {
    ListScene s;
    auto items = s.Fill(1);
    TestView* view = s.ViewOf(items[0]);
    ASSERT_NE(view, nullptr);
    auto* textObject = Host::SceneObject::Create("Label", view->sceneObject(), true);
    auto* text = textObject->AddComponent<VidaListText>();
    // Switched off as a probe: the refresh turns it on again, so its state after the next frame
    // shows whether the refresh ran.
    view->image->sceneObject()->SetActive(false);

    auto* glyphs = Host::SceneObject::Create("Glyphs", textObject, true);
    EXPECT_EQ(text->view(), view);
    auto* renderer = glyphs->GetComponent<Host::CanvasRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->hasRectClipping());
    EXPECT_EQ(renderer->clipRect(), view->clipRect());
    EXPECT_FALSE(renderer->cull);
    ListScene::Frame(); // the view's refresh ran in the list's late step
    EXPECT_TRUE(view->image->sceneObject()->activeSelf());

    view->SetCulled(true);
    auto* more = Host::SceneObject::Create("More", textObject, true);
    EXPECT_TRUE(more->GetComponent<Host::CanvasRenderer>()->cull);

    // Outside any view nothing happens.
    auto* loose = Host::SceneObject::Create("Loose", nullptr, true)->AddComponent<VidaListText>();
    Host::SceneObject::Create("Child", loose->sceneObject(), true);
    EXPECT_EQ(loose->view(), nullptr);
}

} // namespace
