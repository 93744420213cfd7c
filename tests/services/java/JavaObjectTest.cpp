/*
 * Registers a few C++ classes under Java names and drives them through the bridge. The fixture
 * holds the registrations, JavaClass and JavaObject find a class by its name, and a call picks the
 * method by name and arguments and converts the result to the type asked for. Failures come back
 * as JavaException, which JavaErrorOf reduces to the Java class name for comparison. Proxies go
 * the other way: a C++ object implements a registered interface and receives calls by method name.
 */
#include "services/java/JavaObject.h"
#include "services/java/JavaProxy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace Services::Java;

// A small Java class hierarchy of the test's own: a counter with a base class and a callback interface.
struct Base : JavaInstance {
    using JavaInstance::JavaInstance;
    // Uses the name handed to the constructor, so a Counter answers with its own class name even
    // though the method is registered for the base.
    std::string describe() { return "base of " + javaClassName(); }
};

struct Counter : Base {
    // Number of living instances, by which a test can tell whether handles have let go of their
    // objects.
    static inline int alive = 0;
    int value;
    // Null when built from a number alone; otherwise shared, so the counter keeps its listener
    // alive.
    std::shared_ptr<JavaInstance> listener;
    explicit Counter(int start) : Base("test.Counter"), value(start) { ++alive; }
    // Delegates to the other constructor, so the instance is counted once, to match the single
    // decrement in the destructor.
    Counter(int start, std::shared_ptr<JavaInstance> l) : Counter(start) { listener = std::move(l); }
    ~Counter() override { --alive; }
    int add(int n) {
        value += n;
        // Called after the change, with the new total rather than the amount added.
        if (listener) listener->Invoke("onChanged", {value});
        return value;
    }
    // Too large for 32 bits, so a result squeezed through an int would show.
    std::int64_t big() { return 1LL << 40; }
    bool isZero() { return value == 0; }
    // Throws an ordinary C++ exception, which the bridge has to turn into a Java one.
    void fail() { throw std::runtime_error("counter broke"); }
    std::shared_ptr<Counter> twin() { return std::make_shared<Counter>(value); }
    std::shared_ptr<Counter> none() { return nullptr; }
};

struct Listener : JavaProxy {
    std::vector<int> seen;
    // The interface has to be registered before a listener is built, and the bound method must fit
    // its declaration.
    Listener() : JavaProxy("test.CounterListener") { Bind("onChanged", &Listener::onChanged); }
    void onChanged(int v) { seen.push_back(v); }
};

// Members are initialised in this order, so the interface and the base class are known before the
// Counter that names its superclass. They are destroyed in reverse, and each name is registered
// only as long as its member lives.
struct Fixture : ::testing::Test {
    // The 1 is the number of parameters that onChanged takes.
    JavaClassRegistration listener = RegisterJavaInterface("test.CounterListener", {{"onChanged", 1}});
    JavaClassRegistration base =
        JavaClassBuilder<Base>("test.Base").Method("describe", &Base::describe).Register();
    // The describe method is not listed here and is reached through the superclass. The plus sign
    // before the lambda for "square" turns it into a plain function pointer.
    JavaClassRegistration counter = JavaClassBuilder<Counter>("test.Counter")
                                        .Extends("test.Base")
                                        .Implements("java.lang.Comparable")
                                        .Constructor<int>()
                                        .Constructor<int, std::shared_ptr<JavaInstance>>()
                                        .Method("add", &Counter::add)
                                        .Method("big", &Counter::big)
                                        .Method("isZero", &Counter::isZero)
                                        .Method("fail", &Counter::fail)
                                        .Method("twin", &Counter::twin)
                                        .Method("none", &Counter::none)
                                        .StaticField("LIMIT", [] { return 99; })
                                        .StaticMethod(
                                            "square", +[](int x) { return x * x; })
                                        .Register();
};

// Returns the Java class of the error, or "no error" when the call succeeds. Exceptions of other
// types pass through and fail the test.
template <class F> std::string JavaErrorOf(F&& f) {
    try {
        f();
    } catch (const JavaException& e) {
        return e.javaClass();
    }
    return "no error";
}

using JavaBridge = Fixture;

TEST_F(JavaBridge, CreatesByClassNameAndCallsWithTypedResults) {
    JavaObject counter("test.Counter", 5);
    EXPECT_EQ(counter.ClassName(), "test.Counter");
    EXPECT_EQ(counter.Call<int>("add", 2), 7);
    EXPECT_FALSE(counter.Call<bool>("isZero"));
    EXPECT_EQ(counter.Call<std::int64_t>("big"), 1LL << 40);
    EXPECT_EQ(counter.Call<std::string>("describe"), "base of test.Counter"); // inherited method
    JavaObject twin = counter.Call<JavaObject>("twin");
    // The twin was made when the counter stood at 5 + 2 = 7; adding 0 reads its value without
    // changing it.
    EXPECT_EQ(twin.Call<int>("add", 0), 7);
    // A null result becomes an empty handle, which tests as false.
    EXPECT_FALSE(counter.Call<JavaObject>("none"));
    counter.Call("add", -7); // result dropped
    EXPECT_TRUE(counter.Call<bool>("isZero"));
}

TEST_F(JavaBridge, StaticFieldsAndMethods) {
    JavaClass type("test.Counter");
    EXPECT_EQ(type.GetStatic<int>("LIMIT"), 99);
    EXPECT_EQ(type.CallStatic<int>("square", 12), 144);
    EXPECT_EQ(JavaErrorOf([&] { type.GetStatic<int>("MISSING"); }), "java.lang.NoSuchFieldError");
    EXPECT_EQ(JavaErrorOf([&] { type.GetStatic<bool>("LIMIT"); }), "java.lang.ClassCastException");
}

TEST_F(JavaBridge, ErrorsAreJavaExceptions) {
    JavaObject counter("test.Counter", 1);
    struct Row {
        const char* name;
        std::function<void()> call;
        const char* javaClass;
    };
    // Arguments are matched strictly by number and type: true is not accepted for an int, though
    // C++ itself would convert it. A call that fits but is asked for another result type is a cast
    // error instead.
    const Row rows[] = {
        {"unknown class", [] { JavaObject("test.Missing"); }, "java.lang.ClassNotFoundException"},
        {"no constructor for the arguments", [] { JavaObject("test.Counter", "x"); },
         "java.lang.NoSuchMethodError"},
        {"an interface is not constructed", [] { JavaObject("test.CounterListener"); },
         "java.lang.InstantiationException"},
        {"unknown method", [&] { counter.Call("reset"); }, "java.lang.NoSuchMethodError"},
        {"argument of another type", [&] { counter.Call<int>("add", true); }, "java.lang.NoSuchMethodError"},
        {"wrong number of arguments", [&] { counter.Call<int>("add"); }, "java.lang.NoSuchMethodError"},
        {"result of another type", [&] { counter.Call<bool>("add", 1); }, "java.lang.ClassCastException"},
        {"object result of a primitive", [&] { counter.Call<JavaObject>("add", 1); },
         "java.lang.ClassCastException"},
        {"call on null", [] { JavaObject().Call("add", 1); }, "java.lang.NullPointerException"},
        {"error inside the method", [&] { counter.Call("fail"); }, "java.lang.RuntimeException"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(JavaErrorOf(row.call), row.javaClass) << row.name;
}

TEST_F(JavaBridge, HandlesAreReleasedWhenACallFails) {
    // Without a count of zero at the start, the check at the end would prove nothing.
    ASSERT_EQ(Counter::alive, 0);
    // The handle is a temporary that owns the counter, so it has to be released while the
    // exception leaves the expression.
    EXPECT_THROW(JavaObject("test.Counter", 3).Call("fail"), JavaException);
    EXPECT_EQ(Counter::alive, 0);
}

TEST_F(JavaBridge, InstanceOfFollowsSuperclassesAndInterfaces) {
    JavaObject counter("test.Counter", 0);
    EXPECT_TRUE(counter.instance()->IsInstanceOf("test.Counter"));
    EXPECT_TRUE(counter.instance()->IsInstanceOf("test.Base"));
    EXPECT_TRUE(counter.instance()->IsInstanceOf("java.lang.Comparable"));
    // This interface is registered, but Counter does not declare it; taking a listener does not
    // make it one.
    EXPECT_FALSE(counter.instance()->IsInstanceOf("test.CounterListener"));
}

TEST_F(JavaBridge, ProxyReceivesCallbacksByInterfaceMethod) {
    auto listener = std::make_shared<Listener>();
    EXPECT_TRUE(listener->IsInstanceOf("test.CounterListener"));
    JavaObject counter("test.Counter", 10, listener);
    counter.Call<int>("add", 1);
    counter.Call<int>("add", 2);
    // Starting from 10, adding 1 and then 2 reports the totals 11 and 13.
    EXPECT_EQ(listener->seen, (std::vector<int>{11, 13}));
    // Proxies match arguments as strictly as objects do, and a method that the interface lacks
    // gives the same error.
    EXPECT_EQ(JavaErrorOf([&] { listener->Invoke("onChanged", {true}); }), "java.lang.NoSuchMethodError");
    EXPECT_EQ(JavaErrorOf([&] { listener->Invoke("onGone", {}); }), "java.lang.NoSuchMethodError");
}

TEST_F(JavaBridge, ProxyNeedsARegisteredInterfaceAndDeclaredMethods) {
    struct Unknown : JavaProxy {
        Unknown() : JavaProxy("test.NoSuchListener") {}
    };
    EXPECT_EQ(JavaErrorOf([] { Unknown(); }), "java.lang.ClassNotFoundException");
    struct NotAnInterface : JavaProxy {
        NotAnInterface() : JavaProxy("test.Counter") {}
    };
    // The class exists but is not an interface, which is told apart from an unknown name.
    EXPECT_EQ(JavaErrorOf([] { NotAnInterface(); }), "java.lang.IllegalArgumentException");
    struct WrongMethod : JavaProxy {
        // The interface declares one parameter for onChanged, so binding a method with two has to
        // fail during construction.
        WrongMethod() : JavaProxy("test.CounterListener") { Bind("onChanged", &WrongMethod::twoArgs); }
        void twoArgs(int, int) {}
    };
    // A wrong binding is reported as a C++ exception rather than a Java one, so JavaErrorOf would
    // not catch it.
    EXPECT_THROW(WrongMethod(), std::invalid_argument);
}

TEST_F(JavaBridge, NewerRegistrationHidesOlderWhileItLives) {
    struct Other : JavaInstance {
        Other() : JavaInstance("test.Counter") {}
        int add(int) { return -1; }
    };
    {
        // The registration ends with this block, which brings the fixture's class back.
        auto shadow =
            JavaClassBuilder<Other>("test.Counter").Constructor<>().Method("add", &Other::add).Register();
        // Only the newer class has a constructor without arguments, so creating the object already
        // shows which one was found.
        EXPECT_EQ(JavaObject("test.Counter").Call<int>("add", 5), -1);
    }
    // The older class answers again: 1 + 5 = 6.
    EXPECT_EQ(JavaObject("test.Counter", 1).Call<int>("add", 5), 6);
}

} // namespace
