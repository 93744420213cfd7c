#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using Event = ItemFilter::ItemEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(ItemFilter, FiresOnExactlyItsEventWhileFunctionalMatches) {
    Control control;
    auto* target = MakeTarget();
    auto pressed = MakeFilter<ItemFilter>(target->sceneObject(), "Say", 1, {Value(std::string("pressed"))});
    auto held = MakeFilter<ItemFilter>(target->sceneObject(), "Say", 1, {Value(std::string("held"))});
    held->itemEvent = Event::OnHeld;
    ItemSequence sequence;
    sequence.filters = {pressed, held};
    sequence.Invoke(control.interactable, Event::OnHeld);
    sequence.Invoke(control.interactable, Event::OnPressed);
    control.SetFunctional(false);
    sequence.Invoke(control.interactable, Event::OnPressed);
    EXPECT_EQ(target->log, "Say(held);Say(pressed);");
}
