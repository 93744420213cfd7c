#pragma once
// A recyclable UI element that shows one list item at a time. A list creates views of each item
// type on demand, reuses them for other items of that type and never destroys them; a pooled view is
// hidden by culling only. A view builds its child graphics once (CreateComponents) and clips them to
// the list's visible band by rectangle.
//
// Lifecycle (on top of UIElement's): Awake pivots and anchors the rect at the parent's top-left
// corner, which the list's layout relies on; a change of the rect's size resets the clipping to the
// own rect; a change of the children rebuilds the cached components and the clippables.

#include "host/Event.h"
#include "host/ui/Graphic.h"
#include "ui/core/Frame.h"
#include "ui/core/UIElement.h"

#include <initializer_list>
#include <vector>

namespace Services::Text {
class TextGraphic;
}

namespace Halcyra::UI::List {

class ItemBase;
class VidaList;

class ViewBase : public UIElement {
public:
    ViewBase();

    // Raised by SetWidth and SetHeight; the owning list lays out again.
    Host::Event<> OnBoundsChanged;
    // Children left out of the clipping (set in the scene).
    std::vector<Host::Ref<Host::Graphic>> ignoredClips;

    // The attached item, or none.
    ItemBase* item() const { return m_item; }
    // The owning list, or none.
    VidaList* list() const;
    // The last clip rectangle given to the children, in the canvas's local space.
    const Host::Rect& clipRect() const { return m_clipRect; }
    // The graphics that receive clipRect.
    const std::vector<Host::Ref<Host::Graphic>>& clips() const { return m_clips; }

    // Sets the rect's size along one axis (keeping the anchors), then raises OnBoundsChanged.
    void SetWidth(float pixels);
    void SetHeight(float pixels);
    // Clips the children to the own rect, cut by `parentRectTransform`'s rect inset by `margin` when
    // one is given.
    void RecalculateClipping(Host::RectTransform* parentRectTransform, const Frame& margin);
    // Rebuilds clips: every graphic in the view's hierarchy, inactive ones included, minus ignoredClips.
    void UpdateClippables();
    // Binds the view to `list`, builds its components and its clippables.
    void Setup(VidaList* list);
    // Refreshes the cached components and clippables; when not culled, activates every direct child.
    void UpdateAll();
    // Asks the owning list to run UpdateAll in its late step.
    void UpdateAllDelayed();

    // Cuts plain texts that are wider than their rects, one after the other (as the single form).
    static void TruncateText(bool ellipse, std::initializer_list<Services::Text::TextGraphic*> texts);
    // Removes two characters at a time from the end while the text is wider than its rect; then, with
    // `ellipse` and at least four characters left, ends it in " ...". A text that fits is untouched.
    static void TruncateText(Services::Text::TextGraphic* text, bool ellipse);

    void Awake() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // Builds the view's child objects and graphics, once, when the view is created.
    virtual void CreateComponents() = 0;
    // After an item was attached / before it is detached. Base: nothing.
    virtual void OnItemAttached() {}
    virtual void OnItemDetached() {}
    void OnChildrenChanged() override;

private:
    friend class ItemBase;
    friend struct ViewBaseFields;
    void AttachItem(ItemBase* item);
    void DetachItem();
    void ApplyClipping();

    ItemBase* m_item = nullptr;
    Host::Ref<VidaList> m_list;
    Host::Rect m_clipRect{};
    std::vector<Host::Ref<Host::Graphic>> m_clips;
};

} // namespace Halcyra::UI::List
