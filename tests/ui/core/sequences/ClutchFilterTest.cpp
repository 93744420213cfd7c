#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using Event = ClutchFilter::ClutchEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(ClutchFilter, AcceptsItsEventOrAnyUnlessAnIgnoredChildStartedIt) {
    const struct {
        Event filterEvent;
        bool ignoreChildren;
        Event given;
        bool fromChild;
        bool fires;
    } cases[] = {
        {Event::Begin, false, Event::Begin, false, true}, {Event::Begin, false, Event::Update, false, false},
        {Event::Any, false, Event::End, false, true},     {Event::End, true, Event::End, true, false},
        {Event::End, false, Event::End, true, true},      {Event::Update, true, Event::Update, false, true},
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
