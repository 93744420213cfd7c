#include "host/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct Recorder : Host::Object {
    std::string* log = nullptr;
    char letter = '?';
    std::function<void()> action;
    void Handle() {
        *log += letter;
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
    Recorder a, b, c;
    for (auto [r, l] : {std::pair{&a, 'A'}, std::pair{&b, 'B'}, std::pair{&c, 'C'}}) {
        r->log = &log;
        r->letter = l;
    }
    Host::Event<> event;
    event += Host::Delegate(&b, &Recorder::Handle);
    event += Host::Delegate(&a, &Recorder::Handle);
    event += Host::Delegate(&c, &Recorder::Handle);
    event.Invoke();
    EXPECT_EQ(log, "BAC");
}

TEST(Delegate, RemoveThenAddKeepsOneCopy) {
    std::string log;
    Recorder a;
    a.log = &log;
    a.letter = 'A';
    Host::Event<> event;
    for (int i = 0; i < 3; ++i) {
        event -= Host::Delegate(&a, &Recorder::Handle);
        event += Host::Delegate(&a, &Recorder::Handle);
    }
    event.Invoke();
    EXPECT_EQ(log, "A");
    EXPECT_EQ(event.Count(), 1u);
}

} // namespace
