/*
 * Invokes a ClutchSequence once for each row of a table and reads from the target's call log
 * whether its single filter fired. Control, target and sequence are shared by the rows, so each
 * pass clears the log and puts in a new filter before invoking.
 */
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using ClutchEvent = ClutchFilter::ClutchEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(ClutchFilter, AcceptsItsEventOrAnyUnlessAnIgnoredChildStartedIt) {
    const struct {
        ClutchEvent filterEvent;
        bool ignoreChildren;
        ClutchEvent given;
        // Counts only together with ignoreChildren: an End from a child is refused in the fourth
        // row and accepted in the fifth, which differs in that flag alone.
        bool fromChild;
        bool fires;
    } cases[] = {
        {ClutchEvent::Begin, false, ClutchEvent::Begin, false, true},
        {ClutchEvent::Begin, false, ClutchEvent::Update, false, false},
        {ClutchEvent::Any, false, ClutchEvent::End, false, true},
        {ClutchEvent::End, true, ClutchEvent::End, true, false},
        {ClutchEvent::End, false, ClutchEvent::End, true, true},
        {ClutchEvent::Update, true, ClutchEvent::Update, false, true},
    };
    Control control;
    auto* target = MakeTarget();
    ClutchSequence sequence;
    for (const auto& c : cases) {
        target->log.clear();
        auto filter = MakeFilter<ClutchFilter>(target->sceneObject(), "Hit");
        filter->clutchEvent = c.filterEvent;
        filter->ignoreChildInteractions = c.ignoreChildren;
        sequence.filters = {filter};
        sequence.Invoke(control.interactable, c.given, c.fromChild);
        EXPECT_EQ(target->log, c.fires ? "Hit;" : "") << static_cast<int>(c.filterEvent);
    }
}
