// UI elements. Index: 1. live elements  2. id and flags  3. references and canvas order
//                    4. hit test and input  5. lifecycle  6. reflection
#include "ui/core/UIElement.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/World.h"
#include "host/ui/RectTransformUtility.h"
#include "ui/core/Vida.h"
#include "ui/core/VidaCanvas.h"

#include <algorithm>
#include <utility>

namespace Halcyra::UI {

Host::Event<> UIElement::OnHierarchyChanged;

// ---- 1. live elements -------------------------------------------------------------------------------------

namespace {
// Built on first use, so an element constructed during static initialisation still finds a ready
// list.
std::vector<UIElement*>& Live() {
    static std::vector<UIElement*> live;
    return live;
}
UIElement* idReader = nullptr; // the element whose first id() read is in progress
Host::WorldReset reset{"Halcyra.UI.UIElement", [] { UIElement::OnHierarchyChanged.Clear(); }};
} // namespace

UIElement::UIElement() {
    Live().push_back(this);
}

UIElement::~UIElement() {
    std::erase(Live(), this);
}

// Hands out a copy, so a loop over it survives elements being created or destroyed, but a pointer
// in it dangles once its element is gone.
std::vector<UIElement*> UIElement::AllElements() {
    std::vector<UIElement*> all = Live();
    if (idReader) {
        auto it = std::find(all.begin(), all.end(), idReader);
        // Moves the reader to the front and keeps the rest in order: with C reading, [A, B, C, D]
        // becomes [C, A, B, D].
        if (it != all.end()) std::rotate(all.begin(), it, it + 1);
    }
    return all;
}

// ---- 2. id and flags -----------------------------------------------------------------------------------

int32_t UIElement::id() {
    if (m_id == 0) {
        // Creating the serializer reads every element's id, this one's first, so the first element
        // to ask still gets the first id; it then holds one already.
        UIElement* outer = std::exchange(idReader, this);
        Vida::serializer();
        // Reads can nest, because another element's first id() may run inside this one; putting
        // back the outer reader instead of null keeps its place at the front.
        idReader = outer;
        if (m_id == 0) m_id = Vida::GetID();
    }
    return m_id;
}

void UIElement::SetCulled(bool culled) {
    if (culled == _culled) return;
    _culled = culled;
    UpdateCulledHierarchy(culled, false);
}

void UIElement::SetSelectable(bool selectable) {
    if (selectable == _selectable) return;
    _selectable = selectable;
    UpdateSelectableHierarchy(selectable);
}

void UIElement::UpdateCulledHierarchy(bool parentIsCulled, bool force) {
    bool effective = parentIsCulled || _culled;
    if (effective == m_culledInHierarchy && !force) return;
    m_culledInHierarchy = effective;
    // Overrides run here with culledInHierarchy() already new, but before the renderers and
    // children have followed.
    OnCulledChanged();
    for (const auto& renderer : m_canvasRenderers)
        if (renderer) renderer->cull = m_culledInHierarchy;
    if (!m_culledInHierarchy)
        for (const auto& graphic : m_graphics)
            if (graphic) graphic->SetMaterialDirty();
    // Walks a copy: an OnCulledChanged override below may alter the tree, and
    // UpdateComponentReferences would then clear m_children in the middle of the loop.
    for (const auto& child : std::vector<Host::Ref<UIElement>>(m_children))
        if (child) child->UpdateCulledHierarchy(m_culledInHierarchy, false);
}

void UIElement::UpdateSelectableHierarchy(bool parentIsSelectable) {
    bool effective = parentIsSelectable ? _selectable : false;
    if (effective == m_selectableInHierarchy) return;
    m_selectableInHierarchy = effective;
    OnSelectableChanged();
    for (const auto& child : std::vector<Host::Ref<UIElement>>(m_children))
        if (child) child->UpdateSelectableHierarchy(m_selectableInHierarchy);
}

void UIElement::OnCulledChanged() {
    m_hierarchyNeedsUpdating = true;
}

void UIElement::OnSelectableChanged() {
    m_hierarchyNeedsUpdating = true;
}

// ---- 3. references and canvas order --------------------------------------------------------------------

void UIElement::UpdateComponentReferences() {
    // CollectReferences only appends, so without clearing first a rebuild would add the same
    // references again.
    m_canvasRenderers.clear();
    m_graphics.clear();
    m_children.clear();
    CollectReferences(sceneObject(), true);
}

// Walks the subtree depth first. `own` is true only for the starting object, whose UIElement is
// this one; without it the walk would take the element for its own child and stop at once.
void UIElement::CollectReferences(Host::SceneObject* object, bool own) {
    if (!own) {
        if (auto* nested = object->GetComponent<UIElement>()) {
            m_children.emplace_back(nested);
            return;
        }
    }
    if (auto* renderer = object->GetComponent<Host::CanvasRenderer>())
        m_canvasRenderers.emplace_back(renderer);
    if (auto* graphic = object->GetComponent<Host::Graphic>()) m_graphics.emplace_back(graphic);
    for (const auto& child : object->children())
        CollectReferences(child.get(), false);
}

void UIElement::CalculateCanvasOrder() {
    m_hierarchy.clear();
    const Host::Transform* stop = m_canvasRectTransform.get();
    // Climbs from this element and inserts in front, so the list reads top down: indices 4, 0 and
    // 2 met on the way up give [2, 0, 4]. With no canvas, `stop` is null and the climb ends at the
    // root; an element on the canvas object itself gets an empty list.
    for (Host::Transform* t = transform(); t && t != stop; t = t->parent())
        m_hierarchy.insert(m_hierarchy.begin(), t->GetSiblingIndex());
    m_hierarchyNeedsUpdating = false;
}

const std::vector<int32_t>& UIElement::GetCanvasOrder() {
    Host::Transform* own = transform();
    if (m_hierarchyNeedsUpdating || own->hasChanged) {
        CalculateCanvasOrder();
        own->hasChanged = false;
    }
    return m_hierarchy;
}

void UIElement::OnChildrenChanged() {
    UpdateComponentReferences();
}

// ---- 4. hit test and input -----------------------------------------------------------------------------

bool UIElement::ContainsPixelCoordinates(Host::Vector2 pixelCoordinates) {
    Host::RectTransform* rect = m_rectTransform.get();
    if (!rect) return false;
    Host::Camera* camera = m_uiCamera.get();
    return camera ? Host::RectTransformUtility::RectangleContainsScreenPoint(rect, pixelCoordinates, camera)
                  : rect->OverlayContains(pixelCoordinates);
}

bool UIElement::activeInHierarchy() const {
    return sceneObject()->activeInHierarchy();
}

void UIElement::OnSelected(const Input::InteractionPtr&) {
    m_selected = true;
}

void UIElement::OnInteraction(std::span<const bool>, const Input::Interactions&) {}

void UIElement::OnDeselected() {
    m_selected = false;
}

// ---- 5. lifecycle
// -------------------------------------------------------------------------------------------

void UIElement::FindCanvas() {
    auto* vidaCanvas = GetComponentInParent<VidaCanvas>();
    if (!vidaCanvas) {
        Host::Log::Error(
            "UIElement: '" + sceneObject()->Path() +
            "' lies under no VidaCanvas; it is hit-tested in screen space and ordered from its root");
        return;
    }
    m_uiCamera = vidaCanvas->uiCamera;
    // An explicitly assigned canvas wins over the one on the VidaCanvas object. If both are
    // absent, the camera stays set but the canvas order runs up to the root.
    m_canvas = vidaCanvas->canvas ? vidaCanvas->canvas.get() : vidaCanvas->GetComponent<Host::Canvas>();
    if (m_canvas)
        m_canvasRectTransform = m_canvas->rectTransform();
    else
        Host::Log::Error("UIElement: the VidaCanvas of '" + sceneObject()->Path() + "' has no canvas");
}

void UIElement::Awake() {
    if (sceneObject()->GetComponent<UIElement>() != this) {
        Host::Log::Error("UIElement: '" + sceneObject()->Path() + "' already has a UI element; the " +
                         ClassName() + " added after it is removed");
        // Start and OnDestroy check this flag, since this element has not subscribed or
        // registered. A derived Awake still carries on after this return.
        m_rejected = true;
        Host::Destroy(this);
        return;
    }
    m_rectTransform = dynamic_cast<Host::RectTransform*>(transform());
    if (!m_rectTransform)
        Host::Log::Error("UIElement: '" + sceneObject()->Path() + "' has no rect transform; it is never hit");
    // Begins as true so that Start has a parent state to combine with the own flag; an outer
    // element that starts earlier may have set it to false by then.
    m_selectableInHierarchy = true;
    // Removing first keeps a single subscription if Awake runs again.
    OnHierarchyChanged -= Host::Delegate(this, &UIElement::MarkHierarchyStale);
    OnHierarchyChanged += Host::Delegate(this, &UIElement::MarkHierarchyStale);
    // Must come before CalculateCanvasOrder, which climbs until it meets the canvas rect transform
    // found here.
    FindCanvas();
    if (Host::Scene* scene = sceneObject()->scene())
        if (auto* manager = scene->FindObjectOfType<Input::HalcyraInputManager>(true)) {
            m_inputManager = manager;
            manager->RegisterUI(this);
        }
    m_hierarchy.clear();
    UpdateComponentReferences();
    CalculateCanvasOrder();
}

void UIElement::OnEnable() {
    m_hierarchyNeedsUpdating = true;
}

void UIElement::OnDisable() {
    m_hierarchyNeedsUpdating = true;
}

void UIElement::OnTransformParentChanged() {
    m_hierarchyNeedsUpdating = true;
}

void UIElement::OnTransformChildrenChanged() {
    OnChildrenChanged();
}

void UIElement::Start() {
    if (m_rejected) return;
    // The effective state may already hold what an outer element pushed, so it is joined with the
    // stored flag instead of being replaced: stored true over effective false spreads true from
    // here, while equal states end at once.
    UpdateCulledHierarchy(m_culledInHierarchy || _culled, false);
    UpdateSelectableHierarchy(m_selectableInHierarchy && _selectable);
}

void UIElement::OnDestroy() {
    if (m_rejected) return;
    OnHierarchyChanged -= Host::Delegate(this, &UIElement::MarkHierarchyStale);
    // Empty when Awake found no scene or no manager, so there is nothing to unregister from.
    if (auto* manager = m_inputManager.get()) manager->UnregisterUI(this);
}

// ---- 6. reflection ----------------------------------------------------------------------------------------

struct UIElementFields {
    // UIElement befriends this struct, which lets it name the protected fields that the
    // HOST_REFLECT body below could not reach.
    static void Describe(Host::Reflect::ClassBuilder<UIElement>& c) {
        c.Field("_culled", &UIElement::_culled, Host::Reflect::Private);
        c.Field("_selectable", &UIElement::_selectable, Host::Reflect::Private);
        c.Field("m_id", &UIElement::m_id, Host::Reflect::Private);
        c.Method("SetCulled", &UIElement::SetCulled);
        c.Method("SetSelectable", &UIElement::SetSelectable);
    }
};

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::UIElement, "Halcyra.UI.UIElement", Host::Component) {
    Halcyra::UI::UIElementFields::Describe(c);
}
