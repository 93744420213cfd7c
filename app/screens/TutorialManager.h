#pragma once
// The guided tutorial: four steps, one control at a time (adding atoms, the animation speed, the
// atomic model, removing all atoms). Each step lifts its control above the dimming focus layer, shows
// the speech bubble with the step's text beside a chosen anchor and moves on after displayTimeSeconds
// of real time or when the advance button is pressed. Real time, so it runs with the animation paused.
//
// Lifecycle (on top of UILayer's):
//   Awake      becomes the instance; registers OnLocalize with the application root
//   Update     while running: the next step once the step's time is over
//   OnDestroy  unregisters
// One instance. Main thread only.

#include "host/Math.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "services/text/TextGraphic.h"
#include "services/text/TextTypes.h"
#include "ui/controls/VidaButton.h"
#include "ui/core/layers/UILayer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TutorialManager : public Halcyra::UI::UILayer {
public:
    // One step: the control it explains and where the bubble goes.
    class TutorialItems {
    public:
        virtual ~TutorialItems() = default;

        Host::Ref<Host::RectTransform> target;       // the control explained in this step
        Host::Ref<Host::RectTransform> anchorTarget; // the bubble is placed beside it
        // MiddleLeft: the bubble to the anchor's left; anything else: to its right.
        Services::Text::TextAnchor anchor = Services::Text::TextAnchor::UpperLeft;
        std::string text;                     // filled from the step's term
        std::shared_ptr<Host::Sprite> sprite; // the bubble's picture for this step

        // Shows the step: the control lifted into the focus layer, the bubble beside the anchor.
        void Next(TutorialManager& manager);
        // Ends the step: the control back under the main canvas, as its first child.
        void Finish(TutorialManager& manager);
    };

    // The steps' terms, by step index.
    static constexpr std::array<const char*, 4> STEP_TERMS{"tut_1_add_atoms", "tut_2_adjust_animation_speed",
                                                           "tut_3_change_atomic_model",
                                                           "tut_4_remove_all_atoms"};

    // The one instance (none before one was created).
    static inline TutorialManager* instance = nullptr;

    // ---- authored -----------------------------------------------------------------------------------
    Host::Ref<Host::Canvas> mainCanvas;                        // where the controls normally live
    Host::Ref<Halcyra::UI::UILayer> focusLayer;                // the dimming layer
    Host::Ref<Halcyra::UI::VidaButton> advanceTutorialButton;  // moves to the next step
    Host::Ref<Host::Image> tutorialReadout;                    // the bubble
    Host::Ref<Services::Text::TextGraphic> tutorialText;       // the bubble's text
    std::vector<std::shared_ptr<TutorialItems>> tutorialItems; // the four steps, in order
    float displayTimeSeconds = 4;                              // real seconds per step

    // ---- run time -----------------------------------------------------------------------------------
    int32_t currentTutorialItem = 0;
    float changeTimeSeconds = 0; // real time of the next automatic step
    bool ready = false;          // the tutorial is running

    // Starts from step 0 (also when already running).
    void StartTutorial();
    // The next step, or the end after the last; `vibrate` gives the haptic tick (the advance button).
    void Next(bool vibrate);
    // Fills the steps' texts in the current language; while running, shows the current step again.
    void OnLocalize();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    TutorialItems* Current() const;
    void End();
};
