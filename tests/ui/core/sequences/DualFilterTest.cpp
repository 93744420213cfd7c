/*
 * Invokes a DualSequence once for each row of a table and reads from the target's call log whether
 * its single filter fired. The rows vary the event, the child rule and the state of the control.
 * Control, target and sequence are shared, so each pass sets the control's state, clears the log
 * and puts in a new filter.
 */
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using DualEvent = DualFilter::DualEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(DualFilter, AcceptsItsEventOrAnyUnlessAnIgnoredChildStartedIt) {
    const struct {
        DualEvent filterEvent;
        bool ignoreChildren;
        DualEvent given;
        bool fromChild;
        // The last two rows differ only here: the same accepted event does not fire once the
        // control is not functional.
        bool controlFunctional;
        bool fires;
    } cases[] = {
        {DualEvent::OnPressed, false, DualEvent::OnPressed, false, true, true},
        {DualEvent::OnPressed, false, DualEvent::OnHeld, false, true, false},
        {DualEvent::Any, false, DualEvent::OnHeldReleased, false, true, true},
        {DualEvent::OnHeld, true, DualEvent::OnHeld, true, true, false},
        {DualEvent::OnHeld, false, DualEvent::OnHeld, true, true, true},
        {DualEvent::OnHeld, false, DualEvent::OnHeld, false, false, false},
    };
    Control control;
    auto* target = MakeTarget();
    DualSequence sequence;
    for (const auto& c : cases) {
        control.SetFunctional(c.controlFunctional);
        target->log.clear();
        auto filter = MakeFilter<DualFilter>(target->sceneObject(), "Hit");
        filter->dualEvent = c.filterEvent;
        filter->ignoreChildInteractions = c.ignoreChildren;
        sequence.filters = {filter};
        sequence.Invoke(control.interactable, c.given, c.fromChild);
        EXPECT_EQ(target->log, c.fires ? "Hit;" : "") << static_cast<int>(c.filterEvent);
    }
}
