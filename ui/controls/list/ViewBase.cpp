/*
 * Gives a list view its size, its clip rectangle and its tie to an item. Size changes raise an
 * event, while clipping is computed in canvas space, stored, then handed to the graphics collected
 * from the hierarchy. Refreshes can run at once or pass through the owning list's queue, which
 * needs Setup to have stored the list first.
 */
#include "ui/controls/list/ViewBase.h"

#include "host/Reflect.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/VidaList.h"

#include <algorithm>

namespace Halcyra::UI::List {

ViewBase::ViewBase() = default;

VidaList* ViewBase::list() const {
    return m_list.get();
}

void ViewBase::SetWidth(float pixels) {
    if (auto* rect = rectTransform())
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, pixels);
    // Raised even when the width is unchanged or there is no rect transform.
    OnBoundsChanged.Invoke();
}

void ViewBase::SetHeight(float pixels) {
    if (auto* rect = rectTransform())
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, pixels);
    OnBoundsChanged.Invoke();
}

// ---- clipping ------------------------------------------------------------------------------------------

void ViewBase::RecalculateClipping(Host::RectTransform* parentRectTransform, const Frame& margin) {
    Host::RectTransform* own = rectTransform();
    if (!own) return;
    Host::RectTransform* canvasRect = canvasRectTransform();
    // Going through world space puts the view's rect and the band in one space, so their corners
    // can be compared; without a canvas rect, world coordinates serve.
    auto toCanvas = [canvasRect](const Host::Transform* from, Host::Vector2 point) {
        Host::Vector3 world = from->TransformPoint({point, 0});
        return Host::Vector2(canvasRect ? canvasRect->InverseTransformPoint(world) : world);
    };
    Host::Rect rect = own->rect();
    Host::Vector2 min = toCanvas(own, rect.min());
    Host::Vector2 max = toCanvas(own, rect.max());
    if (parentRectTransform) {
        Host::Rect band = parentRectTransform->rect();
        Host::Vector2 bandMin =
            toCanvas(parentRectTransform, band.min() + Host::Vector2(margin.left, margin.bottom));
        Host::Vector2 bandMax =
            toCanvas(parentRectTransform, band.max() - Host::Vector2(margin.right, margin.top));
        // Keeps the overlap: a view from y -150 to -50 in a band from -100 to 0 is clipped to -100
        // to -50.
        min = glm::max(min, bandMin);
        max = glm::min(max, bandMax);
    }
    m_clipRect = Host::Rect::MinMax(min, max);
    ApplyClipping();
}

void ViewBase::ApplyClipping() {
    for (const auto& clip : m_clips)
        if (clip)
            if (auto* renderer = clip->canvasRenderer()) renderer->EnableRectClipping(m_clipRect);
}

// Only collects; a graphic found here receives the rectangle at the next RecalculateClipping.
void ViewBase::UpdateClippables() {
    m_clips.clear();
    for (Host::Graphic* graphic : sceneObject()->GetComponentsInChildren<Host::Graphic>(true))
        if (std::find(ignoredClips.begin(), ignoredClips.end(), graphic) == ignoredClips.end())
            m_clips.emplace_back(graphic);
}

// ---- set-up and refresh ---------------------------------------------------------------------------------

void ViewBase::Setup(VidaList* list) {
    // Stored first so that CreateComponents can already use list(); the graphics are collected
    // last because that call creates them.
    m_list = list;
    CreateComponents();
    UpdateClippables();
}

void ViewBase::UpdateAll() {
    UpdateComponentReferences();
    UpdateClippables();
    // A culled view has its references refreshed but leaves its children's active states alone.
    if (culledInHierarchy()) return;
    std::vector<Host::Ref<Host::SceneObject>> children;
    for (const auto& child : sceneObject()->children())
        children.emplace_back(child.get());
    for (const auto& child : children)
        if (child) child->SetActive(true);
}

void ViewBase::UpdateAllDelayed() {
    // Without a list the request is dropped.
    if (auto* owner = m_list.get()) owner->ScheduleDelayedViewUpdate(this);
}

void ViewBase::AttachItem(ItemBase* item) {
    // Set before the attach hook and cleared after the detach hook, so item() is valid in both.
    m_item = item;
    OnItemAttached();
}

void ViewBase::DetachItem() {
    OnItemDetached();
    m_item = nullptr;
}

// ---- lifecycle ------------------------------------------------------------------------------------------

void ViewBase::Awake() {
    UIElement::Awake();
    if (auto* rect = rectTransform()) {
        // With the pivot at the top and both anchors on one point, a taller view grows downward
        // and ignores its parent's size.
        rect->setPivot({0, 1});
        rect->setAnchorMin({0, 1});
        rect->setAnchorMax({0, 1});
    }
}

void ViewBase::OnRectTransformDimensionsChange() {
    // Passing no parent drops any cut by the band until RecalculateClipping is called with one
    // again.
    RecalculateClipping(nullptr, Frame::zero);
}

void ViewBase::OnChildrenChanged() {
    UIElement::OnChildrenChanged();
    UpdateClippables();
}

struct ViewBaseFields {
    static void Describe(Host::Reflect::ClassBuilder<ViewBase>& c) {
        c.Field("ignoredClips", &ViewBase::ignoredClips);
        c.Method("UpdateAll", &ViewBase::UpdateAll);
        c.Method("UpdateAllDelayed", &ViewBase::UpdateAllDelayed);
    }
};

} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::ViewBase, "Halcyra.UI.List.ViewBase", Halcyra::UI::UIElement) {
    Halcyra::UI::List::ViewBaseFields::Describe(c);
}
