/*
 * Slides the owner between its resting place and points just off the screen. Initialize lays out
 * the canvas, measures the owner in screen pixels and turns the two authored directions into
 * anchored positions. The steps then only blend between those stored positions, so a later change
 * of screen size or layout needs a new initialisation. The last part reads and writes the
 * directions as JSON.
 */
#include "ui/core/transitions/VidaTransitionSlide.h"

#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Screen.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransformUtility.h"
#include "ui/core/VidaCanvas.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {

Host::Vector2 LerpUnclamped(const Host::Vector2& a, const Host::Vector2& b, float t) {
    // Values of t beyond 1 carry on past b, so an overshooting interpolator overshoots the resting
    // place.
    return a + (b - a) * t;
}

// The transition manager initialises transitions while the scene is still waking, possibly before the
// canvas has sized itself to the screen: lay it out now so the measured rectangle is the real one.
void LayOutRootCanvas(const Host::RectTransform* owner) {
    Host::Canvas* canvas = owner->sceneObject()->GetComponentInParent<Host::Canvas>();
    if (!canvas) return;
    Host::Canvas* root = canvas->rootCanvas();
    if (auto* scaler = root->sceneObject()->GetComponent<Host::CanvasScaler>()) scaler->Apply();
    root->UpdateCanvasRect();
}

// Owner's rectangle in screen pixels, as seen through the toolkit canvas's camera.
struct ScreenRect {
    Host::Vector2 min, max;
};

// Maps two opposite corners of the local rectangle to the screen without sorting them, so min is
// the lower one on both axes only while the owner is neither mirrored nor turned.
ScreenRect ScreenRectOf(const Host::RectTransform* owner) {
    const VidaCanvas* vida = Host::Scene::Active().FindObjectOfType<VidaCanvas>(true);
    const Host::Camera* camera = vida ? vida->uiCamera.get() : nullptr;
    Host::Rect r = owner->rect();
    Host::Vector3 worldMin = owner->TransformPoint({r.x, r.y, 0});
    Host::Vector3 worldMax = owner->TransformPoint({r.x + r.width, r.y + r.height, 0});
    return {Host::RectTransformUtility::WorldToScreenPoint(camera, worldMin),
            Host::RectTransformUtility::WorldToScreenPoint(camera, worldMax)};
}

// Moves the rectangle just past the screen edge the direction points to, in canvas units.
Host::Vector2 OffsetFor(const VidaTransitionSlide::Direction& d, const ScreenRect& screen, float scale) {
    // On a screen 1920 wide, a rectangle from x = 200 to 600 moves by 1720 to the right, putting
    // its left edge at 1920, or by -600 to the left, putting its right edge at 0. With scale 2
    // these become 860 and -300. An axis with direction 0 does not move. The scale must not be 0.
    Host::Vector2 offset{0, 0};
    if (d.horizontal == 1) offset.x = static_cast<float>(Host::Screen::width) - screen.min.x;
    if (d.horizontal == -1) offset.x = -screen.max.x;
    if (d.vertical == 1) offset.y = static_cast<float>(Host::Screen::height) - screen.min.y;
    if (d.vertical == -1) offset.y = -screen.max.y;
    if (offset.x != 0) offset.x /= scale;
    if (offset.y != 0) offset.y /= scale;
    return offset;
}

} // namespace

// OffsetFor compares with exactly 1 and -1, so an authored 5 has to become 1 to have any effect.
VidaTransitionSlide::Direction::Direction(int32_t h, int32_t v)
    : horizontal(std::clamp(h, -1, 1)), vertical(std::clamp(v, -1, 1)) {}

void VidaTransitionSlide::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    if (!owner) return;
    LayOutRootCanvas(owner.get());
    // Read after the layout and while the owner is at rest, because both off-screen points are
    // offsets from here.
    inPosition = owner->anchoredPosition();
    const Host::Canvas* canvas = owner->sceneObject()->GetComponentInParent<Host::Canvas>();
    // Falls back to 1 without a canvas or with a zero factor, which keeps the division in
    // OffsetFor valid.
    float scale = canvas && canvas->scaleFactor != 0 ? canvas->scaleFactor : 1;
    ScreenRect screen = ScreenRectOf(owner.get());
    outDestination = inPosition + OffsetFor(outDestinationDirection, screen, scale);
    inOrigin = inPosition + OffsetFor(inOriginDirection, screen, scale);
}

void VidaTransitionSlide::SetPosition(const Host::Vector2& position) {
    if (owner) owner->setAnchoredPosition(position);
}

void VidaTransitionSlide::OnBeginTransitionIn(bool fromFullOut) {
    // Jumps to the origin even when an out-direction is interrupted halfway.
    SetPosition(inOrigin);
}

void VidaTransitionSlide::OnTransitionIn(float lerp) {
    SetPosition(LerpUnclamped(inOrigin, inPosition, lerp));
}

void VidaTransitionSlide::OnEndTransitionIn(float lerp) {
    OnTransitionIn(lerp);
}

void VidaTransitionSlide::OnBeginTransitionOut(bool fromFullIn) {
    SetPosition(inPosition);
}

void VidaTransitionSlide::OnTransitionOut(float lerp) {
    SetPosition(LerpUnclamped(inPosition, outDestination, lerp));
}

void VidaTransitionSlide::OnEndTransitionOut(float lerp) {
    // Places the owner by the final eased value before the base culls the layer.
    OnTransitionOut(lerp);
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

// ---- file form ----------------------------------------------------------------------------------------

namespace {
VidaTransitionSlide::Direction DirectionFrom(const nlohmann::json& j) {
    // Both keys are required, as at() throws on a missing one. Going through the constructor
    // clamps the values read.
    return {Host::Reflect::JsonNumber<int32_t>(j.at("horizontal")),
            Host::Reflect::JsonNumber<int32_t>(j.at("vertical"))};
}
} // namespace

void to_json(nlohmann::json& j, const VidaTransitionSlide::Direction& d) {
    j = {{"horizontal", d.horizontal}, {"vertical", d.vertical}};
}

void from_json(const nlohmann::json& j, VidaTransitionSlide::Out& d) {
    // Assigning through the base replaces both axes together, and only once both have been read.
    static_cast<VidaTransitionSlide::Direction&>(d) = DirectionFrom(j);
}

void from_json(const nlohmann::json& j, VidaTransitionSlide::In& d) {
    static_cast<VidaTransitionSlide::Direction&>(d) = DirectionFrom(j);
}

} // namespace Halcyra::UI
