// The switch filter: the state rule first, then the child rule, then a phase rule in which Any on
// either side matches.
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using Phase = SwitchFilter::Phase;
using SwitchEvent = SwitchFilter::SwitchEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

// Each row states one call and whether the action should run. The rejected rows each sit close to
// an accepted one, so a failure points at one rule: "other phase" differs from "checked on
// OnStateChanged" only in the phase raised.
TEST(SwitchFilter, AcceptsByStateChildPhaseAndFunctional) {
    const struct {
        const char* name;
        SwitchEvent event;
        Phase filterPhase;
        bool ignoreChildren;
        Phase given;
        // Marks the interaction as coming from a child of the control. It blocks the action only
        // together with ignoreChildren, as the two child rows show.
        bool fromChild;
        bool isChecked;
        // A switch that is not functional must not fire even when state, child and phase all
        // match, which is what the last row checks.
        bool controlFunctional;
        bool fires;
    } cases[] = {
        {"checked on OnChecked", SwitchEvent::OnChecked, Phase::Began, false, Phase::Began, false, true, true,
         true},
        {"unchecked on OnChecked", SwitchEvent::OnChecked, Phase::Began, false, Phase::Began, false, false,
         true, false},
        {"unchecked on OnUnchecked", SwitchEvent::OnUnchecked, Phase::Began, false, Phase::Began, false,
         false, true, true},
        {"checked on OnUnchecked", SwitchEvent::OnUnchecked, Phase::Began, false, Phase::Began, false, true,
         true, false},
        {"checked on OnStateChanged", SwitchEvent::OnStateChanged, Phase::Began, false, Phase::Began, false,
         true, true, true},
        {"unchecked on OnStateChanged", SwitchEvent::OnStateChanged, Phase::Began, false, Phase::Began, false,
         false, true, true},
        {"other phase", SwitchEvent::OnStateChanged, Phase::Began, false, Phase::Ended, false, true, true,
         false},
        {"filter phase Any", SwitchEvent::OnStateChanged, Phase::Any, false, Phase::Moved, false, true, true,
         true},
        {"raised with Any (set in code)", SwitchEvent::OnChecked, Phase::Ended, false, Phase::Any, false,
         true, true, true},
        {"child contact ignored", SwitchEvent::OnChecked, Phase::Began, true, Phase::Began, true, true, true,
         false},
        {"child contact kept", SwitchEvent::OnChecked, Phase::Began, false, Phase::Began, true, true, true,
         true},
        {"switched-off switch", SwitchEvent::OnChecked, Phase::Began, false, Phase::Began, false, true, false,
         false},
    };
    Control control;
    auto* target = MakeTarget();
    for (const auto& c : cases) {
        control.SetFunctional(c.controlFunctional);
        // The target is shared by all rows, so an entry left from an earlier row would be counted
        // against this one.
        target->log.clear();
        // A new filter for each row keeps settings from carrying over. All three settings are then
        // written, so the filter's own defaults play no part here.
        auto filter = MakeFilter<SwitchFilter>(target->sceneObject(), "Hit");
        filter->switchEvent = c.event;
        filter->phase = c.filterPhase;
        filter->ignoreChildInteractions = c.ignoreChildren;
        filter->Invoke(control.interactable, c.given, c.fromChild, c.isChecked);
        // An accepted call must log the action exactly once; a double call would give "Hit;Hit;"
        // and fail too.
        EXPECT_EQ(target->log, c.fires ? "Hit;" : "") << c.name;
    }
}

// Runs two filters of one sequence against the same target, so the log shows both which filters
// fired and in what order.
TEST(SwitchSequence, StateChangedFiresBothWaysAndCheckedOnlyWhenChecked) {
    Control control;
    auto* target = MakeTarget();
    auto changed = MakeFilter<SwitchFilter>(target->sceneObject(), "Say", 1, {Value(std::string("changed"))});
    changed->switchEvent = SwitchEvent::OnStateChanged;
    auto checked = MakeFilter<SwitchFilter>(target->sceneObject(), "Say", 1, {Value(std::string("checked"))});
    checked->switchEvent = SwitchEvent::OnChecked;
    SwitchSequence sequence;
    // The order matters to the expected log: for each invocation "changed" is written before
    // "checked".
    sequence.filters = {changed, checked};

    sequence.Invoke(control.interactable, Phase::Began, false, true);  // tap: now checked
    sequence.Invoke(control.interactable, Phase::Began, false, false); // tap: now unchecked
    sequence.Invoke(control.interactable, Phase::Any, false, true);    // set in code, checked
    // The first tap logs both entries, the second only "changed" because the switch is now
    // unchecked, and the call with Any logs both again: 2 + 1 + 2 = 5 entries.
    EXPECT_EQ(target->log, "Say(changed);Say(checked);Say(changed);Say(changed);Say(checked);");
}
