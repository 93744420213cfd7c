#pragma once
// The splash screen: plays its splashes one after another on one image, each growing to full size
// while it fades in, holds and fades out (scaled time). A tap anywhere skips the whole sequence. When
// the last splash ends the layer pops, and once popped it destroys itself: it runs once per launch.
//
// Lifecycle (on top of UILayer's):
//   Awake       creates the child "Splash Image" and starts splash 0 on it
//   OnPush      the image transparent, back to splash 0
//   Update      unless Popped: advances the current splash; its end moves to the next one (a splash
//               that cannot be skipped then holds, showing nothing, until a tap)
//   OnAfterPop  destroys the layer's object
// A layer without splashes pops on its first frame shown (logged once). Main thread only.

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/core/layers/UILayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SplashLayer : public Halcyra::UI::UILayer {
public:
    // One picture of the sequence and its timing.
    class Splash {
    public:
        virtual ~Splash() = default;

        std::string name = "New Splash";
        std::shared_ptr<Host::Sprite> sprite;
        // Starting scale; grows linearly to 1 over the whole splash.
        Host::Vector3 fromScale{0.9f, 0.9f, 0.9f};
        float delaySeconds = 0.25f;      // fully transparent
        float fadeInSeconds = 1.0f;      // opacity 0 to 1
        float fullOpacitySeconds = 0.5f; // opacity 1
        float fadeOutSeconds = 0.5f;     // opacity 1 to 0
        // False: when its time is over the sequence holds until a tap.
        bool canBeSkipped = true;

        // The layer's image while this splash plays.
        Host::Ref<Host::Image> image;
        // Sum of the four times, set by Start.
        float durationSeconds = 0;
        float elapsedSeconds = 0;

        // Shows this splash on `image` from its beginning: sprite, native size, starting scale.
        void Start(Host::Image* image);
        // Plays `deltaSeconds` more; true (and the image transparent) once the time played exceeds
        // the duration.
        bool Update(float deltaSeconds);
        // Opacity at `seconds` into the splash.
        float OpacityAt(float seconds) const;
    };

    // Stored with the scene.
    std::vector<std::shared_ptr<Splash>> splashes;

    // The image every splash is shown on (created at Awake).
    Host::Image* image() const { return m_image.get(); }
    // The current splash's index; splashes.size() once the sequence is over.
    int32_t index() const { return m_index; }
    // The splash playing now, or null.
    Splash* currentSplash() const;

    // Moves to the next splash, or pops the layer after the last. Without `force` a splash that cannot
    // be skipped stays.
    void GoToNextSplash(bool force);

    void Awake() override;
    void Update() override;
    // A press anywhere while the layer is shown skips the whole sequence (with the haptic tick).
    void OnInteraction(std::span<const bool> contains,
                       const Halcyra::Input::Interactions& interactions) override;

protected:
    void OnPush() override;
    void OnAfterPop() override;

private:
    void StartCurrent();
    void HideImage();

    Host::Ref<Host::Image> m_image;
    int32_t m_index = 0;
    bool m_warnedEmpty = false;
};
