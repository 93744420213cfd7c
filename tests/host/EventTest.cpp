/*
 * Checks how Host::Event calls its Host::Delegate handlers: in what order, how removal finds its
 * match, and what happens when a handler changes, re-emits or destroys the event while it is being
 * emitted. Recorders append their letters to one log string, so the call order can be read as
 * text. The parameterised test runs one body over safetyRows, and the row picks what handler A
 * does.
 */
#include "host/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct LetterRecorder : Host::Object {
    std::string* log = nullptr;
    char letter = '?';
    std::function<void()> action;
    void Handle() {
        *log += letter;
        // The letter is logged before the action runs, so the letters of a nested emission come
        // after this one. The log pointer is not checked and must be set before the first call.
        if (action) action();
    }
};

// One row per emission-safety case: what handler A does while the event is being emitted.
struct Row {
    const char* name;
    const char* firstEmission;
    const char* secondEmission;
};

TEST(Event, HandlersRunInSubscriptionOrder) {
    std::string log;
    LetterRecorder a, b, c;
    for (auto [r, l] : {std::pair{&a, 'A'}, std::pair{&b, 'B'}, std::pair{&c, 'C'}}) {
        r->log = &log;
        r->letter = l;
    }
    Host::Event<> event;
    // Subscribed out of alphabetical order, so that "BAC" shows the order of subscription.
    event += Host::Delegate(&b, &LetterRecorder::Handle);
    event += Host::Delegate(&a, &LetterRecorder::Handle);
    event += Host::Delegate(&c, &LetterRecorder::Handle);
    event.Invoke();
    EXPECT_EQ(log, "BAC");
}

TEST(Delegate, RemoveThenAddKeepsOneCopy) {
    std::string log;
    LetterRecorder a;
    a.log = &log;
    a.letter = 'A';
    Host::Event<> event;
    for (int i = 0; i < 3; ++i) {
        // The first round removes nothing. Later rounds build a new delegate that equals the
        // stored one, so removal finds it; without that match the log would read "AAA".
        event -= Host::Delegate(&a, &LetterRecorder::Handle);
        event += Host::Delegate(&a, &LetterRecorder::Handle);
    }
    event.Invoke();
    EXPECT_EQ(log, "A");
    EXPECT_EQ(event.Count(), 1u);
}

} // namespace

namespace {

// What handler A does while the event is emitted; B and C are plain recorders subscribed after it.
enum class Action { Nothing, RemoveSelf, RemoveLater, AddOne, EmitAgain, DestroyOwner };

struct SafetyRow {
    const char* name;
    Action action;
    const char* firstEmission;  // call log of the first emission
    const char* secondEmission; // call log of a second emission afterwards ("" when the event is gone)
};

// A removal counts at once for handlers still to run, an addition waits for the next emission, and
// destroying the event stops the emission at the current handler.
const SafetyRow safetyRows[] = {
    {"Nothing", Action::Nothing, "ABC", "ABC"},
    {"RemoveSelf", Action::RemoveSelf, "ABC", "BC"},
    {"RemoveLaterNotYetRun", Action::RemoveLater, "AC", "AC"},
    {"AddOneRunsNextTime", Action::AddOne, "ABC", "ABCD"},
    {"EmitAgainNested", Action::EmitAgain, "AABCBC", "AABCBC"},
    {"DestroyOwnerStops", Action::DestroyOwner, "A", ""},
};

class EventSafety : public ::testing::TestWithParam<SafetyRow> {};

struct Owner {
    Host::Event<> event;
};

TEST_P(EventSafety, HandlerChangingTheEventDuringEmission) {
    const SafetyRow& row = GetParam();
    std::string log;
    // Held by pointer so that a handler can destroy the event in the middle of Invoke and the test
    // can tell afterwards that it is gone.
    auto owner = std::make_unique<Owner>();
    LetterRecorder a, b, c, d;
    for (auto [r, l] : {std::pair{&a, 'A'}, std::pair{&b, 'B'}, std::pair{&c, 'C'}, std::pair{&d, 'D'}}) {
        r->log = &log;
        r->letter = l;
    }
    bool once = true;
    a.action = [&] {
        if (!once) return;
        switch (row.action) {
        case Action::Nothing:
            break;
        case Action::RemoveSelf:
            owner->event -= Host::Delegate(&a, &LetterRecorder::Handle);
            break;
        case Action::RemoveLater:
            owner->event -= Host::Delegate(&b, &LetterRecorder::Handle);
            break;
        case Action::AddOne:
            owner->event += Host::Delegate(&d, &LetterRecorder::Handle);
            break;
        case Action::EmitAgain:
            // Cleared first, or the nested A would emit again without end. The log grows as A,
            // then ABC from the nested call, then BC from the outer one. Setting it back and
            // returning early lets the second emission nest as well.
            once = false;
            owner->event.Invoke();
            once = true;
            return;
        case Action::DestroyOwner:
            // The running lambda belongs to a, not to the event, so it outlives this reset.
            owner.reset();
            break;
        }
        once = false;
    };
    owner->event += Host::Delegate(&a, &LetterRecorder::Handle);
    owner->event += Host::Delegate(&b, &LetterRecorder::Handle);
    owner->event += Host::Delegate(&c, &LetterRecorder::Handle);
    owner->event.Invoke();
    EXPECT_EQ(log, row.firstEmission);
    log.clear();
    if (row.action == Action::EmitAgain) once = true;
    if (owner) owner->event.Invoke();
    EXPECT_EQ(log, row.secondEmission);
}

// GoogleTest builds test names from these strings, so a row name has to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Event, EventSafety, ::testing::ValuesIn(safetyRows),
                         [](const auto& info) { return std::string(info.param.name); });

void FreeHandler(int& counter) {
    ++counter;
}

TEST(Delegate, EqualityByObjectAndMemberOrFreeFunction) {
    LetterRecorder a, b;
    EXPECT_EQ(Host::Delegate(&a, &LetterRecorder::Handle), Host::Delegate(&a, &LetterRecorder::Handle));
    EXPECT_FALSE(Host::Delegate(&a, &LetterRecorder::Handle) == Host::Delegate(&b, &LetterRecorder::Handle));
    EXPECT_EQ(Host::Delegate<int&>(&FreeHandler), Host::Delegate<int&>(&FreeHandler));
    Host::Delegate<> lambda([] {});
    Host::Delegate<> copy = lambda;
    EXPECT_EQ(lambda, copy);
    // Two lambdas made separately differ even with the same body. To unsubscribe one, keep a copy
    // of its delegate.
    EXPECT_FALSE(lambda == Host::Delegate<>([] {}));
}

TEST(Delegate, BoundToADestroyedObjectIsSkipped) {
    std::string log;
    auto a = std::make_unique<LetterRecorder>();
    a->log = &log;
    a->letter = 'A';
    Host::Event<> event;
    event += Host::Delegate(a.get(), &LetterRecorder::Handle);
    // Destroyed without unsubscribing: the delegate itself has to notice that its object is gone.
    a.reset();
    event.Invoke();
    EXPECT_EQ(log, "");
}

TEST(Event, RemovingAHandlerNotHeldIsANoOp) {
    LetterRecorder a;
    Host::Event<> event;
    event -= Host::Delegate(&a, &LetterRecorder::Handle);
    EXPECT_TRUE(event.Empty());
}

} // namespace
