/*
 * Checks how a list view is anchored, announces size changes, computes its clip rect, collects its
 * graphics and reactivates its children, then how over-long text is shortened. The view tests take
 * their view from a one-item list, while the truncation tests size a loose text object from
 * measured text widths.
 */
#include "ui/controls/list/ViewBase.h"

#include "services/text/FontRegistry.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/list/ListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ListTest;
using Halcyra::UI::Frame;

struct ViewScene {
    ListScene s;
    std::shared_ptr<TestItem> item = Item("a", 100);
    TestView* view = nullptr;
    ViewScene() {
        s.list->AddItem(item);
        // The view is looked up only after a frame has run. Just the first test asserts that it
        // exists; the others rely on it.
        ListScene::Frame();
        view = s.ViewOf(item);
    }
};

TEST(ViewBaseTest, AViewHangsFromItsParentsTopLeftCorner) {
    ViewScene t;
    ASSERT_NE(t.view, nullptr);
    auto* rect = t.view->rectTransform();
    // With pivot and anchors at (0, 1), the anchored position is an offset from the parent's top
    // left corner, which the clipping numbers further down build on.
    EXPECT_EQ(rect->pivot(), Host::Vector2(0, 1));
    EXPECT_EQ(rect->anchorMin(), Host::Vector2(0, 1));
    EXPECT_EQ(rect->anchorMax(), Host::Vector2(0, 1));
    EXPECT_TRUE(t.view->selectable());
    EXPECT_EQ(t.view->list(), t.s.list);
    EXPECT_EQ(t.view->created, 1);
}

TEST(ViewBaseTest, SizeChangesRaiseBoundsChanged) {
    ViewScene t;
    int raised = 0;
    t.view->OnBoundsChanged += [&] { ++raised; };
    t.view->SetWidth(120);
    t.view->SetHeight(45);
    // One event per setter, as both values differ from the initial 300 by 100.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(t.view->rectTransform()->rect().size(), Host::Vector2(120, 45));
    EXPECT_EQ(t.view->rectTransform()->anchorMin(), Host::Vector2(0, 1)) << "anchors kept";
}

TEST(ViewBaseTest, ClippingCutsTheOwnRectByTheParentInsetByTheMargin) {
    ViewScene t;
    t.view->rectTransform()->setAnchoredPosition({-20, 30}); // sticks out left and above the list
    // The margins are left, top, right, bottom: a list of x -400..-100 and y -300..300 shrinks by
    // 5, 10, 15 and 20. The overlap with the view is x -395..-120 and y 230..290, hence 275 by 60.
    t.view->RecalculateClipping(t.s.list->rectTransform(), Frame(5, 10, 15, 20));
    // Own rect, canvas space: x -420..-120, y 230..330. List inset: x -395..-115, y -280..290.
    EXPECT_EQ(t.view->clipRect(), (Host::Rect{-395, 230, 275, 60}));
    EXPECT_EQ(t.view->image->canvasRenderer()->clipRect(), t.view->clipRect());
    EXPECT_TRUE(t.view->image->canvasRenderer()->hasRectClipping());

    t.view->RecalculateClipping(nullptr, Frame::zero);
    EXPECT_EQ(t.view->clipRect(), (Host::Rect{-420, 230, 300, 100}));
    // A change of the view's size resets the clipping to its own rect.
    t.view->RecalculateClipping(t.s.list->rectTransform(), Frame(50));
    // The pivot is at the top, so the upper edge stays at 330 and the lower one rises from 230 to
    // 250.
    t.view->SetHeight(80);
    EXPECT_EQ(t.view->clipRect(), (Host::Rect{-420, 250, 300, 80}));
}

TEST(ViewBaseTest, ClippablesAreEveryGraphicBelowButTheIgnored) {
    ViewScene t;
    ASSERT_EQ(t.view->clips().size(), 1u);
    EXPECT_EQ(t.view->clips()[0].get(), t.view->image);
    // A new child, inactive, is picked up when the children change.
    auto* extra = Host::SceneObject::Create("Extra", t.view->sceneObject(), true);
    extra->SetActive(false);
    auto* extraImage = extra->AddComponent<Host::Image>();
    t.view->UpdateClippables();
    ASSERT_EQ(t.view->clips().size(), 2u);
    EXPECT_EQ(t.view->clips()[1].get(), extraImage);
    // The next update rebuilds the collection instead of extending it, so the ignored image drops
    // out and the extra one moves to index 0.
    t.view->ignoredClips.emplace_back(t.view->image);
    t.view->UpdateClippables();
    ASSERT_EQ(t.view->clips().size(), 1u);
    EXPECT_EQ(t.view->clips()[0].get(), extraImage);
}

TEST(ViewBaseTest, UpdateAllReactivatesTheChildrenOfAShownView) {
    ViewScene t;
    auto* child = t.view->image->sceneObject();
    child->SetActive(false);
    t.view->SetCulled(true);
    t.view->UpdateAll();
    EXPECT_FALSE(child->activeSelf()) << "a culled view leaves its children alone";
    t.view->SetCulled(false);
    t.view->UpdateAll();
    EXPECT_TRUE(child->activeSelf());
    ASSERT_EQ(t.view->graphics().size(), 1u);
    EXPECT_EQ(t.view->graphics()[0].get(), t.view->image);
}

// ---- text truncation -----------------------------------------------------------------------------------

struct TruncationScene {
    // Must stay declared before the text, whose initializer uses it.
    Host::SceneObject* object = Host::SceneObject::Create("Text", nullptr, true);
    Services::Text::TextGraphic* text = object->AddComponent<Services::Text::TextGraphic>();
    // A monospaced text in a rect a little wider than `fit` characters.
    explicit TruncationScene(int fit) {
        text->font = "CONSOLA";
        text->fontSize = 20;
        text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
        text->SetText(std::string(static_cast<size_t>(fit), 'M'));
        float fitting = text->preferredWidth();
        text->SetText(std::string(static_cast<size_t>(fit) + 1, 'M'));
        float next = text->preferredWidth();
        // Halfway between the two measured widths, so the wanted count fits and one more does not,
        // with half a character of tolerance either way.
        static_cast<Host::RectTransform*>(object->transform())->setSizeDelta({(fitting + next) / 2, 30});
    }
};

TEST(ViewBaseTest, TruncationCutsTwoCharactersAtATimeThenEndsInAnEllipsis) {
    TruncationScene t(9);
    ASSERT_NE(Services::Text::FontRegistry::Find("CONSOLA"), nullptr);
    t.text->SetText("ABCDEFGHIJKLMNOPQRST");
    // The length goes 20, 18, 16, 14, 12, 10, 8 and so steps over 9, which would also fit. The
    // dots replace characters rather than adding any, so the result still fits.
    ViewBase::TruncateText(t.text, true);
    EXPECT_EQ(t.text->text, "ABCD ...") << "cut to 8, then its last four became \" ...\"";

    t.text->SetText("ABCDEFGHIJKLMNOPQRST");
    ViewBase::TruncateText(t.text, false);
    EXPECT_EQ(t.text->text, "ABCDEFGH");

    t.text->SetText("ABCDEFGHI"); // fits: never changed, also with an ellipsis
    ViewBase::TruncateText(t.text, true);
    EXPECT_EQ(t.text->text, "ABCDEFGHI");
}

TEST(ViewBaseTest, TruncationKeepsWholeCharactersAndWorksThroughALongList) {
    TruncationScene a(3), b(3);
    a.text->SetText("ÄÖÜÄÖÜÄ"); // two-byte characters
    b.text->SetText("abcdefg");
    // The null entry has to be passed over. The second text goes from seven characters through
    // five to three, an exact fit.
    ViewBase::TruncateText(true, {a.text, b.text, nullptr});
    EXPECT_EQ(a.text->text, "ÄÖÜ");
    EXPECT_EQ(b.text->text, "abc");
    // The rect is about half a character wide, so nothing fits: three characters become one, and
    // the next cut of two must stop at the empty text.
    TruncationScene tiny(0);
    tiny.text->SetText("abc");
    ViewBase::TruncateText(tiny.text, true);
    EXPECT_EQ(tiny.text->text, "");
}

} // namespace
