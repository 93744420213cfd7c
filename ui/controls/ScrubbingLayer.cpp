// The scrubbing layer. Index: 1. gestures  2. the wheel  3. camera moves  4. reflection
#include "ui/controls/ScrubbingLayer.h"

#include "framework/log/LogManager.h"
#include "framework/utilities/UtilityMisc.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/input/Input.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {
using Phase = Input::Interaction::Phase;
// 180 divided by pi; brings the angle between two finger vectors to the degrees that Twist takes.
constexpr float RAD_TO_DEG = 57.29578f;

bool Over(const Input::Interaction& i) {
    return i.phase == Phase::Ended || i.phase == Phase::Canceled;
}
} // namespace

// Built on the first call and shared afterwards; the views point at string literals, so they stay
// valid.
const std::map<std::string_view, std::string_view>& ScrubbingLayer::Tooltips() {
    static const std::map<std::string_view, std::string_view> tooltips{
        {"panTarget", "The Transform that should be panned."},
        {"zoomTargets", "The orthographic Cameras that should be zoomed."},
        {"rotateTarget", "The orthographic Camera that should be rotated."},
    };
    return tooltips;
}

// Falls back to 1 without a canvas or with a scale of zero or less, because Pan divides by the
// result.
float ScrubbingLayer::CanvasScale() const {
    Host::Canvas* c = canvas();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

// Null for an empty list as well as for a first entry that is not set. Zooming reads the current
// size from this camera, so a null here turns zooming off while panning and twisting go on.
Host::Camera* ScrubbingLayer::FirstZoomTarget() const {
    return zoomTargets.empty() ? nullptr : zoomTargets.front().get();
}

// ---- 1. gestures ----------------------------------------------------------------------------------------

void ScrubbingLayer::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    UILayer::OnInteraction(contains, interactions);
    if (!functionalInHierarchy()) return;
    const Input::Interaction* a = nullptr;
    const Input::Interaction* b = nullptr;
    // Picks the first two contacts that are inside and began on the layer itself; further fingers
    // are ignored.
    for (size_t i = 0; i < interactions.size() && i < contains.size(); ++i) {
        const Input::Interaction* interaction = interactions[i].get();
        if (!interaction || !contains[i]) continue;
        if (interaction->selection.get() != static_cast<Input::IInteractionTarget*>(this)) continue;
        if (!a)
            a = interaction;
        else if (!b)
            b = interaction;
    }
    // Also resets when the fingers have slid out of the layer and no end phase was seen here.
    if (!a) {
        m_gesture = Gesture::None;
        return;
    }
    if (b) {
        const Host::Vector2 pa = a->pixelCoordinates, pb = b->pixelCoordinates;
        // A new finger restarts the distance, so the first frame of a pinch has a difference of
        // zero and the size does not jump.
        if (a->phase == Phase::Began || b->phase == Phase::Began) {
            m_gesture = Gesture::RotateZoom;
            m_previousDistance = glm::length(pa - pb);
        }
        if (m_gesture == Gesture::RotateZoom) {
            const float d = glm::length(pa - pb);
            // Eight pixels of finger travel change the size by 1, as the limits lie 8 apart.
            // Spreading from 200 to 208 pixels at size 5 gives 5 + (200 - 208) / 8 = 4, which
            // zooms in.
            if (Host::Camera* first = FirstZoomTarget())
                Zoom(first->orthographicSize + (m_previousDistance - d) / (ZOOM_OUT_MAX - ZOOM_IN_MAX));
            // Stored even when the size is stuck at a limit, so reversing the pinch takes effect
            // at once.
            m_previousDistance = d;
            const Host::Vector2 v = pa - pb;
            // Undoes this frame's movement of both fingers, which gives their vector one frame
            // ago. With b resting at (0, 0) and a moved from (100, 0) to (100, 10), v is (100, 10)
            // and w is (100, 0).
            const Host::Vector2 w = v - a->pixelFrameDelta + b->pixelFrameDelta;
            const float theta = UtilityMisc::Angle(v, w);
            if (theta != 0) Twist((pa + pb) * 0.5f, theta * RAD_TO_DEG);
        }
        // While one finger of the pair is still down the gesture stays; the next call with a
        // single contact turns it into a pan.
        if (Over(*a) && Over(*b)) m_gesture = Gesture::None;
        return;
    }
    m_gesture = Gesture::Pan;
    Pan(*a);
    if (Over(*a)) m_gesture = Gesture::None;
}

// ---- 2. the wheel ---------------------------------------------------------------------------------------

void ScrubbingLayer::Update() {
    UILayer::Update();
    const Host::Vector2 wheel = Host::Input::mouseScrollDelta();
    if (wheel.y == 0 || !functionalInHierarchy() || culledInHierarchy() || !selectableInHierarchy()) return;
    const Host::Vector2 pointer = Host::Input::mousePosition();
    if (!ContainsPixelCoordinates(pointer)) return;
    const bool ctrl =
        Host::Input::GetKey(Host::KeyCode::LeftControl) || Host::Input::GetKey(Host::KeyCode::RightControl);
    // Ctrl picks the twist even if there is no rotate target, and the wheel then does not zoom.
    if (ctrl)
        Twist(pointer, wheel.y * WHEEL_DEGREES);
    else if (Host::Camera* first = FirstZoomTarget())
        Zoom(first->orthographicSize - wheel.y * WHEEL_PIXELS / (ZOOM_OUT_MAX - ZOOM_IN_MAX));
}

// ---- 3. camera moves ------------------------------------------------------------------------------------

void ScrubbingLayer::Zoom(float size) {
    Host::Camera* first = FirstZoomTarget();
    if (!first) return;
    // The limits are applied before the comparison, so pushing on against a limit changes nothing
    // and raises no event. A request for 12 becomes 10, and at size 10 the method returns.
    const float clamped = std::clamp(size, ZOOM_IN_MAX, ZOOM_OUT_MAX);
    if (clamped == first->orthographicSize) return;
    // Every live target takes the same size, whatever it had before.
    for (const auto& target : zoomTargets)
        if (target) target->orthographicSize = clamped;
    OnZoomChanged.Invoke();
}

void ScrubbingLayer::Twist(Host::Vector2 screenPoint, float degrees) {
    Host::Camera* camera = rotateTarget.get();
    if (!camera) return;
    Host::Transform* t = camera->transform();
    const Host::Vector3 pivot = camera->ScreenToWorldPoint({screenPoint, 0});
    const Host::Quaternion turn = Host::Math::AngleAxis(degrees, Host::Math::Up);
    // Position and rotation must turn by the same amount, or the view would swing away from the
    // pivot. A camera straight above the pivot has an offset along the axis, so it keeps its place
    // and merely turns.
    t->setPosition(pivot + turn * (t->position() - pivot));
    t->setRotation(turn * t->rotation());
}

// The finger's movement is negated, so the target moves against the drag.
void ScrubbingLayer::Pan(const Input::Interaction& finger) {
    Host::Transform* target = panTarget.get();
    if (!target) return;
    const Host::Camera* first = FirstZoomTarget();
    const float size = first ? first->orthographicSize : 5.0f;
    // Rotation and scale: a pixel is one unit of the layer's rect space, as large as the canvas draws it.
    Host::Vector3 v = rectTransform()->TransformVector({-finger.pixelFrameDelta, 0});
    // The step grows with the visible area and shrinks with the canvas scale. At size 10 on a
    // canvas of scale 2 the factor is 10 / 5 / 2 = 1.
    v *= size / 5.0f / CanvasScale();
    target->Translate(v);
}

void ScrubbingLayer::Start() {
    UILayer::Start();
    if (!FirstZoomTarget())
        Log::LogManager::LogError(
            "ScrubbingLayer - Start - \"{0}\" has no zoom target; pinching does nothing",
            sceneObject()->name());
}

// ---- 4. reflection --------------------------------------------------------------------------------------

struct ScrubbingLayerFields {
    // The registered names are the keys of Tooltips(), so a renamed field has to change in both
    // places.
    static void Describe(Host::Reflect::ClassBuilder<ScrubbingLayer>& c) {
        c.Field("panTarget", &ScrubbingLayer::panTarget);
        c.Field("zoomTargets", &ScrubbingLayer::zoomTargets);
        c.Field("rotateTarget", &ScrubbingLayer::rotateTarget);
    }
};

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::ScrubbingLayer, "Halcyra.UI.ScrubbingLayer", Halcyra::UI::UILayer) {
    Halcyra::UI::ScrubbingLayerFields::Describe(c);
}
