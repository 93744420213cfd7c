// The layer filter: exactly its transition event, a resolved target and a matching functional flag;
// a layer raises its sequence with itself as the interactable.
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using LayerEvent = LayerFilter::LayerEvent;
using SequenceTest::Control;
using SequenceTest::FrontEndLog;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;

TEST(LayerFilter, FiresOnExactlyItsEvent) {
    Control control;
    auto* target = MakeTarget();
    for (LayerEvent wanted : {LayerEvent::OnBeginTransitionIn, LayerEvent::OnEndTransitionIn,
                              LayerEvent::OnBeginTransitionOut, LayerEvent::OnEndTransitionOut}) {
        target->log.clear();
        auto filter = MakeFilter<LayerFilter>(target->sceneObject(), "Hit");
        filter->layerEvent = wanted;
        for (LayerEvent given : {LayerEvent::OnBeginTransitionIn, LayerEvent::OnEndTransitionIn,
                                 LayerEvent::OnBeginTransitionOut, LayerEvent::OnEndTransitionOut}) {
            filter->Invoke(control.interactable, given);
        }
        filter->Invoke(control.interactable); // the event-less invoke does nothing here
        EXPECT_EQ(target->log, "Hit;") << static_cast<int>(wanted);
    }
}

TEST(LayerFilter, OffFilterFiresOnlyWhileTheLayerIsSwitchedOff) {
    Control control;
    auto* target = MakeTarget();
    auto filter = MakeFilter<LayerFilter>(target->sceneObject(), "Hit");
    filter->functional = false;
    filter->Invoke(control.interactable, LayerEvent::OnBeginTransitionIn);
    EXPECT_EQ(target->log, "");
    control.SetFunctional(false);
    filter->Invoke(control.interactable, LayerEvent::OnBeginTransitionIn);
    EXPECT_EQ(target->log, "Hit;");
}

TEST(LayerFilter, WithoutTargetComponentSkipsSilently) {
    Control control;
    auto filter = std::make_shared<LayerFilter>();
    filter->member = MemberDescriptor::Method<SequenceTest::SequenceTarget>("Hit", 0);
    filter->OnEnable(); // no target: unresolved, nothing logged
    FrontEndLog log;
    filter->Invoke(control.interactable, LayerEvent::OnBeginTransitionIn);
    EXPECT_TRUE(log.logger->calls.empty());
}

TEST(LayerSequence, RunsItsFiltersWithTheLayerAsInteractable) {
    Control control;
    auto* target = MakeTarget();
    // A filter on the layer itself: switching the layer off from its own begin event turns the next
    // filter (for working layers) away and lets the off-filter through.
    auto switchOff = std::make_shared<LayerFilter>();
    switchOff->target = control.object;
    switchOff->member = MemberDescriptor::Method<Halcyra::UI::UIInteractable>("SetFunctional", 1);
    switchOff->SetArguments({Value(false)});
    switchOff->OnEnable();
    auto whileOn = MakeFilter<LayerFilter>(target->sceneObject(), "Say", 1, {Value(std::string("on"))});
    auto whileOff = MakeFilter<LayerFilter>(target->sceneObject(), "Say", 1, {Value(std::string("off"))});
    whileOff->functional = false;

    LayerSequence sequence;
    sequence.filters = {whileOn, switchOff, whileOn, whileOff};
    sequence.Invoke(control.interactable, LayerEvent::OnBeginTransitionIn);
    EXPECT_EQ(target->log, "Say(on);Say(off);");
    EXPECT_FALSE(control.interactable->functionalInHierarchy());
}
