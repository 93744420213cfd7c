/*
 * Exercises an element in a live canvas tree: which renderers and child elements it claims, how it
 * registers for input, how it is ordered and hit, how its culled and selectable flags travel down,
 * and how ids and stored fields reach it. A scene test builds its panels while the canvas is
 * inactive, adds elements, may write stored flags, and then calls Activate, which wakes the tree
 * and runs one frame. Queued touches take effect in the next Frame, so expectations on selection
 * follow that call. The sum of two Frame values is checked without a scene.
 */
#include "host/LogCapture.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "ui/core/Frame.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/UITestScene.h"
#include "ui/core/Vida.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::UIElement;
using Host::Rect;

// Counts the element's change hooks.
struct CountingElement : UIElement {
    int culledChanges = 0;
    int selectableChanges = 0;
    // Writes the protected field directly, so neither SetCulled nor the change hook runs. Call it
    // before Activate, which then has to apply the value as it would one loaded from a scene file.
    void SetStoredCulled(bool value) { _culled = value; }
    void SetStoredSelectable(bool value) { _selectable = value; }

protected:
    void OnCulledChanged() override {
        // The base handler still runs after the count, so the element reacts to the change as a
        // plain UIElement would.
        ++culledChanges;
        UIElement::OnCulledChanged();
    }
    void OnSelectableChanged() override {
        ++selectableChanges;
        UIElement::OnSelectableChanged();
    }
};

// Yields null for an object without a renderer. The tests pass only objects made by ImagePanel,
// which makes sure there is one, and so dereference the result unchecked.
Host::CanvasRenderer* RendererOf(Host::SceneObject* o) {
    return o->GetComponent<Host::CanvasRenderer>();
}
Host::Graphic* GraphicOf(Host::SceneObject* o) {
    return o->GetComponent<Host::Graphic>();
}

// Outer element with its own image, a plain decoration below it, and a nested element with an image
// of its own below that.
struct NestedTree {
    UITestScene scene;
    Host::SceneObject *outerObject, *decoration, *innerObject, *innerImage;
    CountingElement *outer, *inner;

    NestedTree() {
        outerObject = scene.ImagePanel("Outer", {0, 0, 400, 400});
        decoration = scene.ImagePanel("Decoration", {0, 0, 50, 50}, outerObject);
        innerObject = scene.Panel("Inner", {100, 100, 100, 100}, decoration);
        innerImage = scene.ImagePanel("InnerImage", {0, 0, 10, 10}, innerObject);
        // Elements are added while the canvas is still inactive, which leaves a test room to write
        // stored flags before Activate.
        outer = outerObject->AddComponent<CountingElement>();
        inner = innerObject->AddComponent<CountingElement>();
    }
};

// ---- references, registration and canvas order ---------------------------------------------------------

TEST(UIElementTest, ReferencesBelongToTheNearestElement) {
    NestedTree t;
    t.scene.Activate();
    auto renderers = t.outer->canvasRenderers();
    // Outer claims its own renderer and Decoration's, in tree order. InnerImage is missing because
    // Inner is the nearer element above it.
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0].get(), RendererOf(t.outerObject));
    EXPECT_EQ(renderers[1].get(), RendererOf(t.decoration));
    ASSERT_EQ(t.outer->graphics().size(), 2u);
    ASSERT_EQ(t.outer->children().size(), 1u);
    EXPECT_EQ(t.outer->children()[0].get(), t.inner);
    ASSERT_EQ(t.inner->canvasRenderers().size(), 1u);
    EXPECT_EQ(t.inner->canvasRenderers()[0].get(), RendererOf(t.innerImage));
    EXPECT_TRUE(t.inner->children().empty());

    // A new direct child is picked up.
    auto* badge = t.scene.ImagePanel("Badge", {0, 0, 5, 5});
    // Badge was created under the canvas and is moved here. The count must go from 2 to 3 with no
    // frame run in between.
    badge->transform()->SetParent(t.outerObject->transform());
    EXPECT_EQ(t.outer->canvasRenderers().size(), 3u);
}

TEST(UIElementTest, RegistersWithTheInputManagerAndLeavesAtDestruction) {
    NestedTree t;
    t.scene.Activate();
    EXPECT_EQ(t.outer->inputManager(), t.scene.manager);
    // Outer and Inner both register during Activate, the parent first.
    ASSERT_EQ(t.scene.manager->elements().size(), 2u);
    EXPECT_EQ(t.scene.manager->elements()[0].get(), t.outer);
    EXPECT_EQ(t.outer->canvas(), t.scene.canvasObject->GetComponent<Host::Canvas>());
    EXPECT_EQ(t.outer->canvasRectTransform(), t.scene.canvasObject->transform());
    // The immediate form destroys within the call, so the manager must have dropped Inner by the
    // next line, leaving Outer as its one element.
    Host::DestroyImmediate(t.innerObject);
    ASSERT_EQ(t.scene.manager->elements().size(), 1u);
}

// Without a manager the element stays unregistered, yet hit testing still works because it depends
// on the element's rect: (5, 5) lies inside the 10x10 panel.
TEST(UIElementTest, WorksWithoutAnInputManager) {
    UITestScene scene(false);
    auto* element = scene.Panel("Lonely", {0, 0, 10, 10})->AddComponent<UIElement>();
    scene.Activate();
    EXPECT_EQ(element->inputManager(), nullptr);
    EXPECT_TRUE(element->ContainsPixelCoordinates({5, 5}));
}

// An element's order is the list of sibling indices from below the canvas down to itself. Spacer
// is 0 and Parent is 1 under the canvas; Child comes after A and B inside Parent, so its path is
// {1, 2}.
TEST(UIElementTest, CanvasOrderIsThePathOfSiblingIndices) {
    UITestScene scene;
    scene.Panel("Spacer", {0, 0, 1, 1});
    auto* parentObject = scene.Panel("Parent", {0, 0, 200, 200});
    scene.Panel("A", {0, 0, 1, 1}, parentObject);
    scene.Panel("B", {0, 0, 1, 1}, parentObject);
    auto* childObject = scene.Panel("Child", {50, 50, 100, 100}, parentObject);
    auto* parent = parentObject->AddComponent<UIElement>();
    auto* child = childObject->AddComponent<UIElement>();
    // This is the Spacer panel, the first child created under the canvas.
    auto* first = scene.canvasObject->children()[0].get()->AddComponent<UIElement>();
    scene.Activate();
    EXPECT_EQ(first->GetCanvasOrder(), std::vector<int32_t>{0});
    EXPECT_EQ(parent->GetCanvasOrder(), std::vector<int32_t>{1});
    EXPECT_EQ(child->GetCanvasOrder(), (std::vector<int32_t>{1, 2}));
    // Comparing addresses shows that GetCanvasOrder returns a reference to the cached list, so a
    // caller holding it sees later updates.
    EXPECT_EQ(&child->GetCanvasOrder(), &child->hierarchy()) << "the cached list itself";

    // Moving the child to the canvas marks its order stale.
    child->transform()->SetParent(scene.canvasObject->transform());
    EXPECT_TRUE(child->hierarchyNeedsUpdating());
    // Child now follows Spacer and Parent as the third child of the canvas, hence {2}. Reading the
    // order rebuilds the list and clears the stale mark, which the next line checks.
    EXPECT_EQ(child->GetCanvasOrder(), std::vector<int32_t>{2});
    EXPECT_FALSE(child->hierarchyNeedsUpdating());

    // The class-wide broadcast marks every element stale.
    UIElement::OnHierarchyChanged.Invoke();
    EXPECT_TRUE(parent->hierarchyNeedsUpdating());
    EXPECT_TRUE(first->hierarchyNeedsUpdating());
}

TEST(UIElementTest, ContactsGoToTheChildDrawnOverItsParent) {
    UITestScene scene;
    auto* parentObject = scene.Panel("Parent", {0, 0, 200, 200});
    scene.Panel("A", {0, 0, 1, 1}, parentObject);
    scene.Panel("B", {0, 0, 1, 1}, parentObject);
    auto* childObject = scene.Panel("Child", {50, 50, 100, 100}, parentObject);
    auto* parent = parentObject->AddComponent<UIElement>();
    auto* child = childObject->AddComponent<UIElement>();
    scene.Activate();

    // The point (100, 100) is inside both rects, as Child covers 50 to 150 on each axis. Child
    // wins because it is drawn after its parent.
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {100, 100});
    scene.Frame();
    EXPECT_TRUE(child->selected());
    EXPECT_FALSE(parent->selected());
    Host::Input::QueueTouch(0, Host::TouchPhase::Moved, {20, 20}); // off the child, on the parent
    scene.Frame();
    EXPECT_FALSE(child->selected());
    EXPECT_FALSE(parent->selected()) << "the contact began on the child";

    // Child loses its selectability while finger 0 is still down. That contact is then ended, with
    // one more frame to settle, before finger 1 begins a new one on the same spot.
    child->SetSelectable(false);
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, {20, 20});
    scene.Frame();
    scene.Frame();
    Host::Input::QueueTouch(1, Host::TouchPhase::Began, {100, 100});
    scene.Frame();
    EXPECT_TRUE(parent->selected()) << "a child that is not selectable lets the parent take the contact";
}

TEST(UIElementTest, HitTestLooksThroughTheCanvasCamera) {
    UITestScene scene;
    auto* cameraObject = Host::SceneObject::Create("UI Camera");
    auto* camera = cameraObject->AddComponent<Host::Camera>();
    auto* canvas = scene.canvasObject->GetComponent<Host::Canvas>();
    canvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 10;
    // An element takes its camera from the VidaCanvas, while the canvas itself uses worldCamera
    // for its placement, so both have to be given the same camera.
    scene.vidaCanvas->uiCamera = camera;
    auto* element = scene.Panel("Button", {300, 200, 200, 200})->AddComponent<UIElement>();
    scene.Activate();
    // Brings the canvas rect up to date for the camera mode before hit testing. Button then spans
    // 300 to 500 across and 200 to 400 up on screen, so (400, 300) is its centre and (250, 300) is
    // 50 pixels left of it.
    canvas->UpdateCanvasRect();
    EXPECT_EQ(element->uiCamera(), camera);
    EXPECT_TRUE(element->ContainsPixelCoordinates({400, 300}));
    EXPECT_FALSE(element->ContainsPixelCoordinates({250, 300}));
}

TEST(UIElementTest, AuthoringErrorsAreReported) {
    UITestScene scene;
    LogCapture log;
    auto* object = scene.Panel("Twice", {0, 0, 10, 10});
    object->AddComponent<UIElement>();
    object->AddComponent<CountingElement>();
    // Outside is a root object and active from the start, whereas Twice waits for the canvas to be
    // activated. That is why its error comes first although its element was added last.
    auto* outside = Host::SceneObject::Create("Outside", nullptr, true)->AddComponent<UIElement>();
    scene.Activate();
    auto errors = log.Texts(Host::LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Outside' lies under no VidaCanvas"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Canvas/Twice' already has a UI element"), std::string::npos) << errors[1];
    EXPECT_EQ(object->GetComponents<UIElement>().size(), 1u) << "the second one is removed";
    // The two left are the first element on Twice and Outside, which registers in spite of its
    // error.
    EXPECT_EQ(scene.manager->elements().size(), 2u);
    // With no canvas above it the path starts at the scene's root objects: Engine is 0, Canvas is
    // 1 and Outside is 2.
    EXPECT_EQ(outside->GetCanvasOrder(), std::vector<int32_t>{2}) << "ordered from its root";
}

// ---- culled and selectable -----------------------------------------------------------------------------

TEST(UIElementTest, SettingAFlagToItsValueDoesNothing) {
    NestedTree t;
    t.scene.Activate();
    // The counts are taken after Activate because the startup itself may run the hooks.
    int culled = t.outer->culledChanges, selectable = t.outer->selectableChanges;
    t.outer->SetCulled(false);
    t.outer->SetSelectable(true);
    EXPECT_EQ(t.outer->culledChanges, culled);
    EXPECT_EQ(t.outer->selectableChanges, selectable);
}

TEST(UIElementTest, CullingFlowsDownThroughNestedElements) {
    NestedTree t;
    t.scene.Activate();
    t.outer->SetCulled(true);
    EXPECT_TRUE(t.outer->culledInHierarchy());
    EXPECT_TRUE(t.inner->culledInHierarchy());
    EXPECT_TRUE(RendererOf(t.outerObject)->cull);
    EXPECT_TRUE(RendererOf(t.decoration)->cull);
    EXPECT_TRUE(RendererOf(t.innerImage)->cull) << "reached through the nested element";

    // Un-culling must mark the graphic's material dirty exactly once, so the count is read just
    // before and compared with one more afterwards.
    int dirtyBefore = GraphicOf(t.innerImage)->materialDirtyCount();
    t.outer->SetCulled(false);
    EXPECT_FALSE(RendererOf(t.innerImage)->cull);
    EXPECT_FALSE(t.inner->culledInHierarchy());
    EXPECT_EQ(GraphicOf(t.innerImage)->materialDirtyCount(), dirtyBefore + 1);

    // The inner element's own flag keeps it culled under an unculled parent, and un-culling it
    // under a culled parent draws it again (ancestors are not consulted).
    t.inner->SetCulled(true);
    EXPECT_TRUE(RendererOf(t.innerImage)->cull);
    EXPECT_FALSE(RendererOf(t.decoration)->cull);
    // Culling Outer again leaves Inner's own flag set, so the next line does change that flag and
    // triggers an update of Inner's subtree.
    t.outer->SetCulled(true);
    t.inner->SetCulled(false);
    EXPECT_FALSE(t.inner->culledInHierarchy());
    EXPECT_FALSE(RendererOf(t.innerImage)->cull);
}

TEST(UIElementTest, ForcedCullingVisitsEverythingOnce) {
    NestedTree t;
    t.scene.Activate();
    int outerChanges = t.outer->culledChanges, innerChanges = t.inner->culledChanges;
    RendererOf(t.decoration)->cull = true; // stale state the forced walk must repair
    int dirty = GraphicOf(t.outerObject)->materialDirtyCount();
    // Outer is already unculled, so without force this call would find nothing to do. With force
    // the hook runs once and Outer's own renderers are rewritten, which clears the flag set on
    // Decoration. Inner's state does not change, so its hook stays silent.
    t.outer->UpdateCulledHierarchy(false, true);
    EXPECT_EQ(t.outer->culledChanges, outerChanges + 1);
    EXPECT_FALSE(RendererOf(t.decoration)->cull);
    EXPECT_EQ(GraphicOf(t.outerObject)->materialDirtyCount(), dirty + 1);
    EXPECT_EQ(t.inner->culledChanges, innerChanges) << "children are visited without force";
}

TEST(UIElementTest, StoredFlagsApplyBeforeTheFirstFrame) {
    NestedTree t;
    // No hook runs here, so the values can reach Inner and its image only if Activate pushes them
    // down.
    t.outer->SetStoredCulled(true);
    t.outer->SetStoredSelectable(false);
    t.scene.Activate();
    EXPECT_TRUE(t.outer->culledInHierarchy());
    EXPECT_TRUE(t.inner->culledInHierarchy());
    EXPECT_TRUE(RendererOf(t.innerImage)->cull);
    EXPECT_FALSE(t.outer->selectableInHierarchy());
    EXPECT_FALSE(t.inner->selectableInHierarchy());
    // A change through the setter after startup has to reach Inner too, whose own flag was on the
    // whole time.
    t.outer->SetSelectable(true);
    EXPECT_TRUE(t.inner->selectableInHierarchy());
}

TEST(UIElementTest, CulledElementIsHitButNeverTargeted) {
    UITestScene scene;
    auto* below = scene.Panel("Below", {0, 0, 100, 100})->AddComponent<UIElement>();
    auto* above = scene.Panel("Above", {0, 0, 100, 100})->AddComponent<UIElement>();
    scene.Activate();
    // Both panels cover the same rect and Above is the later sibling, so it would take the touch
    // if it were not culled.
    above->SetCulled(true);
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {50, 50});
    scene.Frame();
    EXPECT_TRUE(below->selected());
    EXPECT_FALSE(above->selected());
}

// ---- ids -----------------------------------------------------------------------------------------------

TEST(UIElementTest, FirstElementToReadItsIdGetsOneAndKeepsIt) {
    UITestScene scene;
    auto* a = scene.Panel("A", {0, 0, 1, 1})->AddComponent<UIElement>();
    auto* b = scene.Panel("B", {0, 0, 1, 1})->AddComponent<UIElement>();
    scene.Activate();
    // Ids go out in the order of first reading, not of creation: B is read first and gets 1, A
    // follows with 2. A second read of B returns the same number.
    EXPECT_EQ(b->id(), 1) << "even though creating the serializer gives every element an id";
    EXPECT_EQ(b->id(), 1);
    EXPECT_EQ(a->id(), 2);
    EXPECT_EQ(Halcyra::UI::Vida::FindVida(2), a);
}

// ---- Frame -----------------------------------------------------------------------------------------------

TEST(Frame, ConstructorsAndSum) {
    using Halcyra::UI::Frame;
    // Two arguments mean horizontal and vertical, one means all four sides. Left and right become
    // 2 + 1 = 3, top and bottom 3 + 1 = 4, and the four-argument form takes left, top, right,
    // bottom.
    Frame sum = Frame(2, 3) + Frame(1);
    EXPECT_EQ(sum, Frame(3, 4, 3, 4));
    EXPECT_EQ(sum.left, 3);
    EXPECT_EQ(sum.top, 4);
    EXPECT_EQ(Frame(1, 2, 3, 4).right, 3);
    EXPECT_EQ(Frame::zero, Frame(0));
}

} // namespace

namespace {

// Scene files set the stored toolkit fields by name through the reflection registry.
TEST(UIElementTest, StoredFieldsLoadByName) {
    UITestScene scene;
    auto* camera = Host::SceneObject::Create("UI Camera")->AddComponent<Host::Camera>();
    auto* object = scene.Panel("Button", {0, 0, 10, 10});
    auto* element = object->AddComponent<Halcyra::UI::UIInteractable>();
    // One stored field to set: the component, the class to look up, the field's name and the JSON
    // value as a scene file would hold it.
    struct Row {
        Host::Component* target;
        const char* className;
        const char* field;
        nlohmann::json value;
    };
    const Row rows[] = {
        {element, "Halcyra.UI.UIInteractable", "_culled", true},
        {element, "Halcyra.UI.UIInteractable", "_selectable", false},
        {element, "Halcyra.UI.UIInteractable", "m_id", 42},
        {element, "Halcyra.UI.UIInteractable", "_functional", false},
        {scene.vidaCanvas, "Halcyra.UI.VidaCanvas", "uiCamera", "UI Camera"},
    };
    // Object references are stored as scene paths, so "UI Camera" resolves to the root object of
    // that name. The second argument is not used.
    Host::Reflect::Resolver resolve = [&](const std::string& path, const std::string&) -> Host::Object* {
        return Host::Scene::Active().Find(path);
    };
    for (const Row& row : rows) {
        const auto* info = Host::Reflect::Registry::Find(row.className);
        ASSERT_NE(info, nullptr) << row.className;
        const auto* field = info->FindField(row.field);
        ASSERT_NE(field, nullptr) << row.field;
        EXPECT_TRUE(field->stored) << row.field;
        std::string error;
        // The cast turns the general Component pointer into one to the registered class, which is
        // what the field's loader works on.
        EXPECT_TRUE(field->load(info->cast(row.target), row.value, resolve, error)) << row.field << error;
    }
    scene.Activate();
    EXPECT_TRUE(element->culledInHierarchy());
    EXPECT_FALSE(element->selectableInHierarchy());
    // A stored id is kept; the element does not draw a new one when it is read.
    EXPECT_EQ(element->id(), 42);
    EXPECT_FALSE(element->functionalInHierarchy());
    EXPECT_EQ(element->uiCamera(), camera);
}

} // namespace
