/*
 * Swaps a rect transform between two sets of anchors, position and size as the screen turns. Awake
 * saves the authored rect as the portrait set before anything overwrites it. Update then compares
 * the screen's shape with the set in use and calls Apply only when they differ.
 */
#include "app/screens/OrientationLayout.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/Screen.h"
#include "host/ui/RectTransform.h"

namespace {
// A square screen, say 1000 by 1000, counts as upright because the comparison is strict.
bool ScreenIsLandscape() {
    return Host::Screen::width > Host::Screen::height;
}
} // namespace

void OrientationLayout::Awake() {
    auto* rect = dynamic_cast<Host::RectTransform*>(transform());
    if (!rect) {
        Host::Log::Warning("OrientationLayout: " + sceneObject()->Path() + " has no rect transform");
        return;
    }
    // Must come before Apply, which may overwrite the rect: a later reading could save the
    // landscape values as portrait.
    m_portrait = {rect->anchorMin(), rect->anchorMax(), rect->anchoredPosition(), rect->sizeDelta()};
    Apply(ScreenIsLandscape());
}

void OrientationLayout::Update() {
    if (ScreenIsLandscape() != m_landscape) Apply(!m_landscape);
}

void OrientationLayout::Apply(bool landscape) {
    auto* rect = dynamic_cast<Host::RectTransform*>(transform());
    if (!rect) return;
    m_landscape = landscape;
    const Values v = landscape ? Values{landscapeAnchorMin, landscapeAnchorMax, landscapeAnchoredPosition,
                                        landscapeSizeDelta}
                               : m_portrait;
    rect->setAnchorMin(v.anchorMin);
    rect->setAnchorMax(v.anchorMax);
    rect->setAnchoredPosition(v.anchoredPosition);
    rect->setSizeDelta(v.sizeDelta);
}

// m_portrait is not listed: Awake reads it from the rect.
HOST_REFLECT(OrientationLayout, "OrientationLayout", Host::Component) {
    c.Field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin);
    c.Field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax);
    c.Field("landscapeAnchoredPosition", &OrientationLayout::landscapeAnchoredPosition);
    c.Field("landscapeSizeDelta", &OrientationLayout::landscapeSizeDelta);
}
