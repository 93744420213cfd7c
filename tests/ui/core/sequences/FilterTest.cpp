// The button filter's acceptance rules, and the sequence that offers events to its filters in order.
#include "SequenceTestSupport.h"

using namespace Halcyra::Sequences;
using Phase = Filter::Phase;
using SequenceTest::Control;
using SequenceTest::MakeFilter;
using SequenceTest::MakeTarget;
using SequenceTest::SequenceTarget;

// A filter fires when three rules hold together: its phase is Any or equals the given one, the
// contact is not from a child it ignores, and its functional flag equals the control's. The last
// is a match and not a minimum, so an off filter fires on a switched-off control and stays quiet
// on a working one.
TEST(Filter, AcceptsByChildRulePhaseAndFunctional) {
    const struct {
        const char* name;
        Phase filterPhase;
        bool ignoreChildren;
        bool filterFunctional;
        Phase given;
        bool fromChild;
        bool controlFunctional;
        bool fires;
    } cases[] = {
        {"same phase", Phase::Began, false, true, Phase::Began, false, true, true},
        {"other phase", Phase::Began, false, true, Phase::Ended, false, true, false},
        {"Any takes every phase", Phase::Any, false, true, Phase::Canceled, false, true, true},
        {"given Any is no wildcard for a button", Phase::Began, false, true, Phase::Any, false, true, false},
        {"child contact kept", Phase::Began, false, true, Phase::Began, true, true, true},
        {"child contact ignored", Phase::Began, true, true, Phase::Began, true, true, false},
        {"own contact with children ignored", Phase::Began, true, true, Phase::Began, false, true, true},
        {"switched-off control", Phase::Began, false, true, Phase::Began, false, false, false},
        {"off filter on switched-off control", Phase::Began, false, false, Phase::Began, false, false, true},
        {"off filter on working control", Phase::Began, false, false, Phase::Began, false, true, false},
    };
    Control control;
    SequenceTarget* target = MakeTarget();
    for (const auto& c : cases) {
        // The control and target are shared by all rows, so the flag is set and the log cleared
        // each time; otherwise a row would depend on the one before it.
        control.SetFunctional(c.controlFunctional);
        target->log.clear();
        auto filter = MakeFilter<Filter>(target->sceneObject(), "Hit");
        filter->phase = c.filterPhase;
        filter->ignoreChildInteractions = c.ignoreChildren;
        filter->functional = c.filterFunctional;
        filter->Invoke(control.interactable, c.given, c.fromChild);
        // If it did call the target, firing rows would log "Hit;Hit;" and the others "Hit;", so
        // the one comparison below covers both invokes.
        filter->Invoke(control.interactable); // the event-less invoke does nothing for a button filter
        EXPECT_EQ(target->log, c.fires ? "Hit;" : "") << c.name;
    }
}

TEST(Sequence, AnyFiresForEveryPhaseOfAContactAndBeganOnce) {
    Control control;
    SequenceTarget* target = MakeTarget();
    Sequence sequence;
    auto any = MakeFilter<Filter>(target->sceneObject(), "Say", 1, {Value(std::string("any"))});
    any->phase = Phase::Any;
    // Its phase is left at the default, which is Began.
    auto began = MakeFilter<Filter>(target->sceneObject(), "Say", 1, {Value(std::string("began"))});
    sequence.filters = {any, began};
    for (Phase p : {Phase::Began, Phase::Moved, Phase::Stationary, Phase::Ended})
        sequence.Invoke(control.interactable, p, false);
    // Began reaches both filters in list order; Moved, Stationary and Ended each add just one more
    // "Say(any);".
    EXPECT_EQ(target->log, "Say(any);Say(began);Say(any);Say(any);Say(any);");
}

TEST(Sequence, FiltersRunInListOrderAndSeeEachOthersEffects) {
    Control control;
    SequenceTarget* target = MakeTarget();
    auto report = MakeFilter<Filter>(target->sceneObject(), "Report");
    // Built by hand because MakeFilter looks up methods only. The member and arguments are set
    // before OnEnable, in the same order as there.
    auto setSpeed = std::make_shared<Filter>();
    setSpeed->target = target->sceneObject();
    setSpeed->member = MemberDescriptor::Field<SequenceTarget>("speed");
    setSpeed->SetArguments({Value(3.0f)});
    setSpeed->OnEnable();

    Sequence sequence;
    // The same report filter stands on both sides of the setter, so the log shows the speed before
    // and after: 1 from the component's initial value, then 3. The null entry between them is
    // passed over.
    sequence.filters = {report, setSpeed, nullptr, report};
    sequence.Invoke(control.interactable, Phase::Began, false);
    EXPECT_EQ(target->log, "speed=1.000000;speed=3.000000;");
}

TEST(Sequence, APassWalksTheListAsItWasAndStopsWhenTheControlIsGone) {
    Control control;
    SequenceTarget* target = MakeTarget();
    Sequence sequence;
    // A filter that empties the list does not disturb the pass under way; one that destroys the control
    // ends it.
    auto hit = MakeFilter<Filter>(target->sceneObject(), "Hit");
    sequence.filters = {hit, hit};

    // Empties the list it is being run from. The owner is a plain pointer, so the sequence must
    // outlive the pass.
    struct Clearing : Filter {
        Sequence* owner = nullptr;
        void Invoke(Halcyra::UI::UIInteractable* i, Phase p, bool c) override { owner->filters.clear(); }
    };
    auto clearing = std::make_shared<Clearing>();
    clearing->owner = &sequence;
    // The list is now hit, clearing, hit. The last one still runs after the clear, so the log has
    // two entries while the list itself ends up empty.
    sequence.filters.insert(sequence.filters.begin() + 1, clearing);
    sequence.Invoke(control.interactable, Phase::Began, false);
    EXPECT_EQ(target->log, "Hit;Hit;");
    EXPECT_TRUE(sequence.filters.empty());

    struct Destroying : Filter {
        void Invoke(Halcyra::UI::UIInteractable* i, Phase p, bool c) override { Host::DestroyImmediate(i); }
    };
    target->log.clear();
    // The first hit runs, the second filter destroys the control, and the third is not reached.
    // This part stays last because control.interactable must not be used afterwards.
    sequence.filters = {hit, std::make_shared<Destroying>(), hit};
    sequence.Invoke(control.interactable, Phase::Began, false);
    EXPECT_EQ(target->log, "Hit;");
}
