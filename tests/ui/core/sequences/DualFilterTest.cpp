#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using Event = DualFilter::DualEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(DualFilter, AcceptsItsEventOrAnyUnlessAnIgnoredChildStartedIt) {
    const struct {
        Event filterEvent;
        bool ignoreChildren;
        Event given;
        bool fromChild;
        bool controlFunctional;
        bool fires;
    } cases[] = {
        {Event::OnPressed, false, Event::OnPressed, false, true, true},
        {Event::OnPressed, false, Event::OnHeld, false, true, false},
        {Event::Any, false, Event::OnHeldReleased, false, true, true},
        {Event::OnHeld, true, Event::OnHeld, true, true, false},
        {Event::OnHeld, false, Event::OnHeld, true, true, true},
        {Event::OnHeld, false, Event::OnHeld, false, false, false},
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
