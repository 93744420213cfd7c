#pragma once
// A button whose face sinks while it is pressed: the face graphic moves by `offset` and takes the
// pressed colour, and the button's own image shows the pressed sprite, until the contact lets go.
//
// Lifecycle (on top of VidaButton's):
//   Awake   takes its own image;  Start  remembers where the face rests
// Only a press (a selection that comes with a contact) on a functional button sinks it.

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/controls/VidaButton.h"

#include <memory>

class AnimatedButton : public Halcyra::UI::VidaButton {
public:
    std::shared_ptr<Host::Sprite> normalSprite;
    std::shared_ptr<Host::Sprite> pressedSprite;
    Host::Ref<Host::Graphic> child; // the face
    Host::Color normalChildColor{1, 1, 1, 1};
    Host::Color pressedChildColor{1, 1, 1, 1};
    Host::Vector2 offset{0, -8}; // how far the face sinks
    bool animate = true;

    // The button's own image.
    Host::Image* image() const { return m_image.get(); }
    // Where the face rests (its anchored position before the first frame).
    Host::Vector2 childNormalPosition() const { return m_childNormalPosition; }
    bool pressed() const { return m_pressed; }

    void Awake() override;
    void Start() override;
    void OnSelected(const Halcyra::Input::InteractionPtr& interaction) override;
    void OnDeselected() override;

private:
    Host::Ref<Host::Image> m_image;
    Host::Vector2 m_childNormalPosition{0, 0};
    bool m_pressed = false;
};
