#pragma once
// A button whose face sinks while it is pressed, with a second set of sprites for when it is switched
// off. A switched-off button still sinks and still reports its presses (the add button then explains
// why nothing happens); it only shows the non-functional sprites.
//
// Lifecycle (on top of VidaButton's):  Awake  takes its own image
// The face moves by `offset` from wherever it is, down on press and up on release.

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/controls/VidaButton.h"

#include <memory>

class AnimatedFunctionalButton : public Halcyra::UI::VidaButton {
public:
    std::shared_ptr<Host::Sprite> normalSprite;
    std::shared_ptr<Host::Sprite> pressedSprite;
    std::shared_ptr<Host::Sprite> nonFunctionalNormalSprite;
    std::shared_ptr<Host::Sprite> nonFunctionalPressedSprite;
    Host::Ref<Host::Graphic> child; // the face
    Host::Color normalChildColor{1, 1, 1, 1};
    Host::Color pressedChildColor{1, 1, 1, 1};
    float offset = 8; // how far the face sinks
    bool animate = true;

    // The button's own image.
    Host::Image* image() const { return m_image.get(); }
    bool pressed() const { return m_pressed; }
    // The sprite for the current functional and pressed state.
    std::shared_ptr<Host::Sprite> CurrentSprite() const;

    void Awake() override;
    void OnSelected(const Halcyra::Input::InteractionPtr& interaction) override;
    void OnDeselected() override;

protected:
    // After the button's recolouring: the sprite of the other variant, pressed or not as it is.
    void OnFunctionalChanged() override;

private:
    void MoveFace(float dy);
    Host::Ref<Host::Image> m_image;
    bool m_pressed = false;
};
