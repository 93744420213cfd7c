/*
 * Checks that an item sequence passes an event on only to the filters set to it, and only while
 * their functional flag matches the control's.
 */
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using ItemEvent = ItemFilter::ItemEvent;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(ItemFilter, FiresOnExactlyItsEventWhileFunctionalMatches) {
    Control control;
    auto* target = MakeTarget();
    // Keeps the default event, OnPressed.
    auto pressed = MakeFilter<ItemFilter>(target->sceneObject(), "Say", 1, {Value(std::string("pressed"))});
    auto held = MakeFilter<ItemFilter>(target->sceneObject(), "Say", 1, {Value(std::string("held"))});
    held->itemEvent = ItemEvent::OnHeld;
    ItemSequence sequence;
    sequence.filters = {pressed, held};
    sequence.Invoke(control.interactable, ItemEvent::OnHeld);
    sequence.Invoke(control.interactable, ItemEvent::OnPressed);
    // Both filters want a working control, so the second OnPressed adds nothing and the log keeps
    // its two entries, in the order of the events.
    control.SetFunctional(false);
    sequence.Invoke(control.interactable, ItemEvent::OnPressed);
    EXPECT_EQ(target->log, "Say(held);Say(pressed);");
}
