#pragma once
// The base of every widget of the toolkit: a stable id, culled and selectable flags that flow down the
// tree of nested elements, cached references to the renderers, graphics and nested elements it owns,
// and the canvas order and hit test the input manager targets contacts by.
//
// Lifecycle (on top of Host::Component's):
//   Awake      subscribes to OnHierarchyChanged, finds its VidaCanvas (camera, canvas) and the input
//              manager (registers with it), takes its component references and canvas order
//   OnEnable / OnDisable / new parent: the canvas order is stale
//   Start      pushes its stored culled and selectable flags into itself and its subtree
//   OnDestroy  unsubscribes and unregisters
// One element per scene object; the object must carry a rect transform and lie under a VidaCanvas.

#include "framework/input/HalcyraInputManager.h"
#include "host/Component.h"
#include "host/Event.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace Halcyra::UI {

class UIElement : public Host::Component, public Input::IInteractionTarget {
public:
    // Some element moved in the tree: every live element marks its canvas order stale.
    static Host::Event<> OnHierarchyChanged;

    UIElement();
    ~UIElement() override;

    // ---- own flags and id ---------------------------------------------------------------------------
    bool culled() const { return _culled; }
    bool selectable() const { return _selectable; }
    // The element's id; the first read takes one from the toolkit's counter and keeps it.
    int32_t id();

    // Sets the own flag and, when it changed, re-applies the state from this element down.
    void SetCulled(bool culled);
    void SetSelectable(bool selectable);
    // Effective culled state: `parentIsCulled` or the own flag; stops where nothing changes unless
    // `force` (children are then visited without force).
    void UpdateCulledHierarchy(bool parentIsCulled, bool force);
    // Effective selectable state: the own flag when `parentIsSelectable`, else false.
    void UpdateSelectableHierarchy(bool parentIsSelectable);

    // ---- effective state and references -------------------------------------------------------------
    bool culledInHierarchy() const override { return m_culledInHierarchy; }
    bool selectableInHierarchy() const override { return m_selectableInHierarchy; }
    // True between OnSelected and OnDeselected.
    bool selected() const { return m_selected; }
    bool hierarchyNeedsUpdating() const { return m_hierarchyNeedsUpdating; }
    const std::vector<int32_t>& hierarchy() const { return m_hierarchy; }
    // The nearest nested elements, and the renderers and graphics this element owns (every one in
    // its subtree that no nested element owns).
    const std::vector<Host::Ref<UIElement>>& children() const { return m_children; }
    const std::vector<Host::Ref<Host::CanvasRenderer>>& canvasRenderers() const { return m_canvasRenderers; }
    const std::vector<Host::Ref<Host::Graphic>>& graphics() const { return m_graphics; }
    Input::HalcyraInputManager* inputManager() const { return m_inputManager.get(); }
    Host::Camera* uiCamera() const { return m_uiCamera.get(); }
    Host::Canvas* canvas() const { return m_canvas.get(); }
    Host::RectTransform* canvasRectTransform() const { return m_canvasRectTransform.get(); }
    Host::RectTransform* rectTransform() const { return m_rectTransform.get(); }

    // ---- hit test and canvas order --------------------------------------------------------------------
    // Whether the screen point (pixels) lies inside the rect transform as seen through uiCamera.
    bool ContainsPixelCoordinates(Host::Vector2 pixelCoordinates) override;
    bool activeInHierarchy() const override;
    // Sibling indices from the canvas's child down to this element; recomputed when stale or when the
    // transform changed. The same list object every time.
    const std::vector<int32_t>& GetCanvasOrder() override;
    void CalculateCanvasOrder();
    // Rebuilds canvasRenderers, graphics and children.
    void UpdateComponentReferences();

    // ---- input callbacks ------------------------------------------------------------------------------
    void OnSelected(const Input::InteractionPtr& interaction) override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;
    void OnDeselected() override;

    // Every UI element that exists (in a scene or not, active or not), in creation order, except that
    // an element in the middle of its first id() read comes first.
    static std::vector<UIElement*> AllElements();

    // ---- host lifecycle -----------------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    void OnTransformChildrenChanged() override;

protected:
    // Called whenever culledInHierarchy is (re)applied. Base: the canvas order is stale.
    virtual void OnCulledChanged();
    // Called whenever selectableInHierarchy changes. Base: the canvas order is stale.
    virtual void OnSelectableChanged();
    // The set of direct children changed. Base: UpdateComponentReferences().
    virtual void OnChildrenChanged();

    void setSelected(bool selected) { m_selected = selected; }
    void setSelectableInHierarchy(bool value) { m_selectableInHierarchy = value; }
    void setCulledInHierarchy(bool value) { m_culledInHierarchy = value; }

    // Stored with the scene.
    bool _culled = false;
    bool _selectable = true;
    int32_t m_id = 0;

private:
    friend struct UIElementFields;
    void MarkHierarchyStale() { m_hierarchyNeedsUpdating = true; }
    void FindCanvas();
    void CollectReferences(Host::SceneObject* object, bool own);

    bool m_hierarchyNeedsUpdating = true;
    std::vector<int32_t> m_hierarchy;
    std::vector<Host::Ref<UIElement>> m_children;
    std::vector<Host::Ref<Host::CanvasRenderer>> m_canvasRenderers;
    std::vector<Host::Ref<Host::Graphic>> m_graphics;
    Host::Ref<Input::HalcyraInputManager> m_inputManager;
    Host::Ref<Host::Camera> m_uiCamera;
    Host::Ref<Host::Canvas> m_canvas;
    Host::Ref<Host::RectTransform> m_canvasRectTransform;
    Host::Ref<Host::RectTransform> m_rectTransform;
    bool m_selected = false;
    bool m_selectableInHierarchy = false;
    bool m_culledInHierarchy = false;
    bool m_rejected = false; // a second element on the same object
};

} // namespace Halcyra::UI
