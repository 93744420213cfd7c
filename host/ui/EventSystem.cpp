/*
 * Finds which graphic lies under a pointer and turns presses and releases into down, up and click
 * calls. Update reads the mouse and touches and feeds Press and Release; both call RaycastGraphics
 * and climb from the hit graphic to the nearest handler. Press stores the event in m_pressed and
 * Release looks it up by pointerId, so a release without a stored press does nothing. Enabled
 * systems share one static list, and only its first entry handles input.
 */
#include "host/ui/EventSystem.h"

#include "host/Scene.h"
#include "host/World.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransformUtility.h"

#include <algorithm>

namespace Host {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
WorldReset reset{"Host.EventSystem", [] { Systems().clear(); }};

// Climbs from the object through its parents and takes the first active handler, in component
// order on each object. A null start gives null, so a raycast that hit nothing needs no separate
// test.
template <class H> H* HandlerFor(SceneObject* o) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

template <class H> SceneObject* HandlerObject(SceneObject* o) {
    H* h = HandlerFor<H>(o);
    return h ? dynamic_cast<Component*>(h)->sceneObject() : nullptr;
}

struct Candidate {
    Graphic* graphic = nullptr;
    int overlay = 0;
    float cameraDepth = 0; // the camera that draws the canvas; later cameras draw on top
    int sortingOrder = 0;
    float distance = 0;
    int order = 0; // position in draw order within its canvas
};

bool Above(const Candidate& a, const Candidate& b) {
    if (a.overlay != b.overlay) return a.overlay > b.overlay;
    // A world-space panel near its camera still lies under a screen canvas that a later camera draws.
    if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Distances within 1e-5 count as equal, so 5 and 5.000005 fall through to the draw order.
    if (std::abs(a.distance - b.distance) > 1e-5f) return a.distance < b.distance;
    return a.order > b.order;
}
} // namespace

Graphic* RaycastGraphics(const Vector2& point) {
    Candidate best;
    for (Canvas* canvas : Canvas::allCanvases()) {
        if (!canvas->isRootCanvas()) continue;
        Camera* camera = canvas->pointerCamera();
        if (canvas->renderMode != RenderMode::ScreenSpaceOverlay && !camera) continue;
        int order = 0;
        for (Graphic* g : canvas->sceneObject()->GetComponentsInChildren<Graphic>()) {
            ++order;
            if (!g->raycastTarget || !g->isActiveAndEnabled() || !g->rectTransform()) continue;
            if (auto* r = g->canvasRenderer(); r && r->cull) continue;
            if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), point, camera))
                continue;
            // The values follow the member order of Candidate, so the two must change together.
            // Without a camera, depth and distance are 0, which leaves overlay graphics to
            // sortingOrder and then draw order.
            Candidate c{g,
                        canvas->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0,
                        camera ? camera->depth : 0,
                        canvas->sortingOrder,
                        camera ? glm::length(g->transform()->position() - camera->transform()->position())
                               : 0,
                        order};
            if (!best.graphic || Above(c, best)) best = c;
        }
    }
    return best.graphic;
}

EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().front();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
}
void EventSystem::OnDisable() {
    std::erase(Systems(), this);
    // Pointers still held are forgotten, so their later release sends neither up nor click.
    m_pressed.clear();
}

void EventSystem::Press(PointerEventData data) {
    data.pressPosition = data.position;
    data.pointerCurrentRaycast = RaycastGraphics(data.position);
    SceneObject* hit = data.pointerCurrentRaycast ? data.pointerCurrentRaycast->sceneObject() : nullptr;
    if (auto* down = HandlerFor<IPointerDownHandler>(hit)) {
        data.pointerPress = dynamic_cast<Component*>(down)->sceneObject();
        down->OnPointerDown(data);
    } else {
        // With no down handler, the nearest click handler's object is recorded instead, so that
        // Release can still match a click.
        data.pointerPress = HandlerObject<IPointerClickHandler>(hit);
    }
    m_pressed.push_back(data);
}

void EventSystem::Release(int pointerId, const Vector2& position) {
    auto it =
        std::find_if(m_pressed.begin(), m_pressed.end(), [&](auto& p) { return p.pointerId == pointerId; });
    if (it == m_pressed.end()) return;
    PointerEventData data = *it;
    // Copied and erased before any handler runs, so no iterator is in use if a callback changes
    // m_pressed.
    m_pressed.erase(it);
    data.position = position;
    data.pointerCurrentRaycast = RaycastGraphics(position);
    SceneObject* press = data.pointerPress.get();
    if (press)
        if (auto* up = HandlerFor<IPointerUpHandler>(press)) up->OnPointerUp(data);
    SceneObject* hit = data.pointerCurrentRaycast ? data.pointerCurrentRaycast->sceneObject() : nullptr;
    SceneObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // Pressing a button's label and releasing over its icon still clicks, since both resolve to
    // the button's object. Releasing over another object sends only the up.
    if (press && clickTarget == press)
        if (auto* click = HandlerFor<IPointerClickHandler>(press)) click->OnPointerClick(data);
}

void EventSystem::Update() {
    if (current() != this || !GetComponent<StandaloneInputModule>()) return;
    using Button = PointerEventData::InputButton;
    if (Input::mousePresent()) {
        for (int b = 0; b < 3; ++b) {
            if (Input::GetMouseButtonDown(b)) {
                PointerEventData d;
                // Buttons 0, 1 and 2 become -1, -2 and -3, apart from the finger ids, which start
                // at 0.
                d.pointerId = -1 - b;
                d.button = static_cast<Button>(b);
                d.position = Input::mousePosition();
                Press(d);
            }
            // Tested after the down, so a press and release within one frame still finds its
            // stored press.
            if (Input::GetMouseButtonUp(b)) Release(-1 - b, Input::mousePosition());
        }
    }
    if (Input::touchSupported()) {
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Began) {
                // The button stays at its default, Left, so a finger can work a Button.
                PointerEventData d;
                d.pointerId = t.fingerId;
                d.position = t.position;
                Press(d);
            } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                Release(t.fingerId, t.position);
            }
        }
    }
}

void Button::OnPointerClick(const PointerEventData& data) {
    // Checked when the click arrives, so a button made non-interactable while held raises nothing.
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace Host
