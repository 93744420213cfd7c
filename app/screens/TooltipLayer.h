#pragma once
// A layer that shows a short localized message for a set real time and then
// pops itself.
//
// Cycle: Popped, Pushing, Pushed (showing, timed), Popping. A push while pushed
// only restarts the timer instead of replaying the transition. All times are
// real time (Time::realtimeSinceStartup), so tooltips keep working while the
// animation time scale is 0. Lifecycle (on top of UILayer's):
//   Start      after the layer's own start: a non-empty term registers
//   OnLocalize with the application
//              root and applies it once
//   Update     pops the layer once its showing time is over (non-negative
//   durations only) OnDestroy  unregisters OnLocalize

#include "services/text/TextGraphic.h"
#include "ui/core/layers/UILayer.h"

#include <string>

class TooltipLayer : public Halcyra::UI::UILayer {
public:
    // The message (scene editor).
    Host::Ref<Services::Text::TextGraphic> tooltipText;
    // Localization term of the message; empty: the text is left as authored
    // (scene editor).
    std::string tooltipTerm;
    // Real seconds shown before popping itself; negative: stays until popped
    // (scene editor).
    float durationSeconds = 1;
    // Real time at which it pops itself.
    float endSeconds = 0;
    // True from the end of its push until its pop.
    bool isShowing = false;
    // Pop as soon as the push has finished.
    bool popAfterPush = false;
    // Tooltips that share a non-empty place show one at a time: pushing one hides the others there
    // at once, so their texts never overprint (scene editor).
    std::string place;

    // The layer's normal push when not Pushed (first hiding the others at its
    // place); when Pushed, only restarts the showing time.
    void Push(bool playTransition, bool addToBackStack) override;
    // Shows the message and lets it leave again as soon as its push has finished
    // (with transition, no back-stack entry).
    void PushAndPop();
    // Shows the translation of tooltipTerm (right-to-left fix on) and sizes the
    // layer to the text's preferred width + 204.
    void OnLocalize();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void OnAfterPush() override;
    // Hides every other tooltip of the scene at `place` that shows or is coming or going.
    void HideOthersAtPlace();
    void OnPop() override;
};
