/*
 * Sinks the button's face on a press and restores it on release. OnSelected and OnDeselected call
 * the base class first, then use m_pressed to pair each sinking with one return. The face is
 * placed relative to the rest position read in Start.
 */
#include "app/screens/AnimatedButton.h"

#include "host/Reflect.h"
#include "host/ui/UIJson.h"

namespace {
Host::RectTransform* Face(const Host::Ref<Host::Graphic>& child) {
    return child ? child->rectTransform() : nullptr;
}
} // namespace

void AnimatedButton::Awake() {
    VidaButton::Awake();
    m_image = Host::Ref<Host::Image>(GetComponent<Host::Image>());
}

void AnimatedButton::Start() {
    VidaButton::Start();
    // Read once, before any press; both press and release compute from it, so repeated presses
    // cannot make the face drift.
    if (Host::RectTransform* face = Face(child)) m_childNormalPosition = face->anchoredPosition();
}

void AnimatedButton::OnSelected(const Halcyra::Input::InteractionPtr& interaction) {
    VidaButton::OnSelected(interaction);
    // A selection without a contact, such as one made by code, does not sink the face, nor does a
    // second one while it is already down.
    if (!interaction || !functionalInHierarchy() || !animate || m_pressed) return;
    if (Host::RectTransform* face = Face(child)) face->setAnchoredPosition(m_childNormalPosition + offset);
    if (child) child->color = pressedChildColor;
    if (m_image) m_image->setSprite(pressedSprite);
    m_pressed = true;
}

void AnimatedButton::OnDeselected() {
    VidaButton::OnDeselected();
    // The functional state is not checked here, so a button switched off during a press still
    // rises.
    if (!animate || !m_pressed) return;
    if (Host::RectTransform* face = Face(child)) face->setAnchoredPosition(m_childNormalPosition);
    if (child) child->color = normalChildColor;
    if (m_image) m_image->setSprite(normalSprite);
    m_pressed = false;
}

HOST_REFLECT(AnimatedButton, "AnimatedButton", Halcyra::UI::VidaButton) {
    // Sprites are assets: clones share them.
    c.Property(
        "normalSprite", [](const AnimatedButton& b) { return b.normalSprite; },
        [](AnimatedButton& b, std::shared_ptr<Host::Sprite> s) { b.normalSprite = std::move(s); });
    c.Property(
        "pressedSprite", [](const AnimatedButton& b) { return b.pressedSprite; },
        [](AnimatedButton& b, std::shared_ptr<Host::Sprite> s) { b.pressedSprite = std::move(s); });
    c.Field("child", &AnimatedButton::child);
    c.Field("normalChildColor", &AnimatedButton::normalChildColor);
    c.Field("pressedChildColor", &AnimatedButton::pressedChildColor);
    c.Field("offset", &AnimatedButton::offset);
    c.Field("animate", &AnimatedButton::animate);
}
