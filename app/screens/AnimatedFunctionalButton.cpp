/*
 * Sinks the button's face on a press and picks its sprite from two states, functional and pressed.
 * Press, release and a functional change each end by applying CurrentSprite, so the image follows
 * whichever state changed last. The face moves by relative steps, and m_pressed makes sure each
 * step down is matched by one step up.
 */
#include "app/screens/AnimatedFunctionalButton.h"

#include "host/Reflect.h"
#include "host/ui/UIJson.h"

std::shared_ptr<Host::Sprite> AnimatedFunctionalButton::CurrentSprite() const {
    if (functionalInHierarchy()) return m_pressed ? pressedSprite : normalSprite;
    return m_pressed ? nonFunctionalPressedSprite : nonFunctionalNormalSprite;
}

void AnimatedFunctionalButton::Awake() {
    VidaButton::Awake();
    m_image = Host::Ref<Host::Image>(GetComponent<Host::Image>());
}

void AnimatedFunctionalButton::MoveFace(float dy) {
    Host::RectTransform* face = child ? child->rectTransform() : nullptr;
    // With offset 8, a face at y 10 goes to 2 on press and back to 10 on release. No rest position
    // is kept, so offset must not change while the button is held.
    if (face) face->setAnchoredPosition(face->anchoredPosition() + Host::Vector2(0, dy));
}

void AnimatedFunctionalButton::OnSelected(const Halcyra::Input::InteractionPtr& interaction) {
    VidaButton::OnSelected(interaction);
    // The functional state is left out on purpose of this test: a switched-off button sinks as
    // well.
    if (!interaction || !animate || m_pressed) return;
    MoveFace(-offset);
    if (child) child->color = pressedChildColor;
    // Set before CurrentSprite is called, since that method reads it; the release below keeps the
    // same order.
    m_pressed = true;
    if (m_image) m_image->setSprite(CurrentSprite());
}

void AnimatedFunctionalButton::OnDeselected() {
    VidaButton::OnDeselected();
    if (!animate || !m_pressed) return;
    MoveFace(offset);
    if (child) child->color = normalChildColor;
    m_pressed = false;
    if (m_image) m_image->setSprite(CurrentSprite());
}

void AnimatedFunctionalButton::OnFunctionalChanged() {
    VidaButton::OnFunctionalChanged();
    // Only the sprite changes, so a button switched over while held stays down and shows the other
    // pressed sprite. Before Awake has run, m_image is empty and nothing happens here.
    if (m_image) m_image->setSprite(CurrentSprite());
}

HOST_REFLECT(AnimatedFunctionalButton, "AnimatedFunctionalButton", Halcyra::UI::VidaButton) {
    using B = AnimatedFunctionalButton;
    // Sprites are assets: clones share them.
    c.Property(
        "normalSprite", [](const B& b) { return b.normalSprite; },
        [](B& b, std::shared_ptr<Host::Sprite> s) { b.normalSprite = std::move(s); });
    c.Property(
        "pressedSprite", [](const B& b) { return b.pressedSprite; },
        [](B& b, std::shared_ptr<Host::Sprite> s) { b.pressedSprite = std::move(s); });
    c.Property(
        "nonFunctionalNormalSprite", [](const B& b) { return b.nonFunctionalNormalSprite; },
        [](B& b, std::shared_ptr<Host::Sprite> s) { b.nonFunctionalNormalSprite = std::move(s); });
    c.Property(
        "nonFunctionalPressedSprite", [](const B& b) { return b.nonFunctionalPressedSprite; },
        [](B& b, std::shared_ptr<Host::Sprite> s) { b.nonFunctionalPressedSprite = std::move(s); });
    c.Field("child", &B::child);
    c.Field("normalChildColor", &B::normalChildColor);
    c.Field("pressedChildColor", &B::pressedChildColor);
    c.Field("offset", &B::offset);
    c.Field("animate", &B::animate);
}
