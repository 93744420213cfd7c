/*
 * Tests the back stack, which pairs identifiers with undo callbacks and pops the newest live one.
 * Most cases are short scripts run by RunScript, whose log is compared with an expected string.
 * When nothing live is left, Pop asks the Android activity to go to the background, and quits the
 * application if the activity refuses. The remaining tests cover callbacks that change the stack
 * or throw, the back key subscription, and errors from the Java bridge.
 */
#include "framework/navigation/Backstack.h"

#include "framework/input/HalcyraInputManager.h"
#include "framework/log/ConsoleLogger.h"
#include "framework/log/LogManager.h"
#include "host/LogCapture.h"
#include "services/java/DesktopActivity.h"
#include "services/java/JavaObject.h"

#include "host/Application.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

using Halcyra::Backstack;
using Services::Java::DesktopActivity;

// This is a running total, so tests compare it before and after a pop instead of expecting a fixed
// value.
int BackgroundRequests() {
    return DesktopActivity::Current()->moveTaskToBackCount();
}

// A script of back-stack operations and what it must produce. Steps, separated by spaces:
//   +A / +A! push A (with overwrite) whose callback logs its push number;  -A remove A;  . pop
// The log records each step's result: push and remove "t"/"f", pop "<identifier>" after the callback's
// output, "^" for a pop that reached the Android step.
struct ScriptRow {
    const char* name;
    const char* steps;
    const char* expected;
};

std::string RunScript(const std::string& steps) {
    std::string log;
    std::istringstream in(steps);
    int pushes = 0;
    for (std::string step; in >> step;) {
        if (step == ".") {
            // A pop that finds nothing returns an empty identifier, so the change in the count is
            // what tells the background step from an ordinary pop.
            int before = BackgroundRequests();
            std::string popped = Backstack::Pop();
            log += BackgroundRequests() > before ? "^" : "<" + popped + ">";
        } else if (step[0] == '+') {
            bool overwrite = step.back() == '!';
            // Cuts off the leading plus and, if present, the trailing mark: "+A!" has 3
            // characters, and 3 - 1 - 1 leaves the single "A".
            std::string id = step.substr(1, step.size() - 1 - (overwrite ? 1 : 0));
            // The number goes up even when the push is refused. In "+A +A" the second callback
            // would log A2, so A1 in the result proves that the first one was kept.
            std::string tag = id + std::to_string(++pushes);
            log += Backstack::Push(
                       id, [&log, tag] { log += tag; }, overwrite)
                       ? "t"
                       : "f";
        } else if (step[0] == '-') {
            log += Backstack::Remove(step.substr(1)) ? "t" : "f";
        }
        log += ' ';
    }
    return log;
}

// In the overwrite row the third push makes A3 the live entry for A and leaves the first copy at
// the bottom. The pops run A3, then B2; the third skips the stale copy, finds nothing live and
// goes to the background.
const ScriptRow kScripts[] = {
    {"PopsNewestFirstThenGoesToBackground", "+A +B . . .", "t t B2<B> A1<A> ^ "},
    {"LivePushWithoutOverwriteKeepsTheFirstCallback", "+A +A . .", "t f A1<A> ^ "},
    {"OverwriteMovesToTopAndLeavesAStaleCopy", "+A +B +A! . . .", "t t t A3<A> B2<B> ^ "},
    {"RemovedEntryIsSkipped", "+A -A .", "t t ^ "},
    {"RemoveBelowTopLeavesTheEntriesAbove", "+A +B -A . .", "t t t B2<B> ^ "},
    {"RemoveOfAnUnknownOrRemovedIdentifier", "-X +A -A -A", "f t t f "},
    {"RepushAfterRemoveIsLiveAgain", "+A -A +A . .", "t t t A2<A> ^ "},
    {"EmptyStackGoesToBackgroundEachTime", ". .", "^ ^ "},
};

class BackstackScript : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(BackstackScript, ProducesTheExpectedLog) {
    EXPECT_EQ(RunScript(GetParam().steps), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Backstack, BackstackScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Backstack, CallbackRunsAfterItsEntryIsGone) {
    std::string log;
    Backstack::Push(
        "layer",
        [&] {
            // The entry is already gone when its callback runs, so this removal finds nothing. The
            // push that follows lands on the stack normally and is what the second Pop returns.
            log += Backstack::Remove("layer") ? "removed " : "nothing-to-remove ";
            Backstack::Push(
                "next", [&] { log += "next"; }, false);
        },
        true);
    EXPECT_EQ(Backstack::Pop(), "layer");
    EXPECT_EQ(Backstack::Pop(), "next");
    EXPECT_EQ(log, "nothing-to-remove next");
}

TEST(Backstack, ThrowingCallbackLeavesPopWithItsEntryRemoved) {
    Backstack::Push(
        "A", [] { throw std::runtime_error("undo failed"); }, false);
    EXPECT_THROW(Backstack::Pop(), std::runtime_error);
    int before = BackgroundRequests();
    // The entry was removed before its callback threw, so the next pop finds an empty stack and
    // does not run the callback again.
    EXPECT_EQ(Backstack::Pop(), "");
    EXPECT_EQ(BackgroundRequests(), before + 1);
}

TEST(Backstack, BackKeyPopsOneEntryPerPressEvenWhenSwitchedOnTwice) {
    std::string log;
    Backstack::Push(
        "A", [&] { log += "A"; }, false);
    Backstack::Push(
        "B", [&] { log += "B"; }, false);
    Backstack::SetAutoDetectBackButton(true);
    Backstack::SetAutoDetectBackButton(true);
    EXPECT_TRUE(Backstack::autoDetectBackButton());
    // One press must pop B only. A second subscription from the repeated switch would have popped
    // A as well.
    Halcyra::Input::HalcyraInputManager::OnBackButtonPressed.Invoke();
    EXPECT_EQ(log, "B");
    Backstack::SetAutoDetectBackButton(false);
    Halcyra::Input::HalcyraInputManager::OnBackButtonPressed.Invoke();
    EXPECT_EQ(log, "B");
}

TEST(Backstack, WritingTheFlagAloneDoesNotSubscribe) {
    std::string log;
    Backstack::Push(
        "A", [&] { log += "A"; }, false);
    // The accessor returns a writable reference, but only SetAutoDetectBackButton connects the key
    // event, so the press below leaves the stack alone.
    Backstack::autoDetectBackButton() = true;
    Halcyra::Input::HalcyraInputManager::OnBackButtonPressed.Invoke();
    EXPECT_EQ(log, "");
}

TEST(Backstack, EmptyStackMinimisesTheWindow) {
    int minimised = 0;
    DesktopActivity::SetMinimizeWindow([&] { ++minimised; });
    Backstack::Pop();
    EXPECT_EQ(minimised, 1);
}

// An activity that will not go to the background.
struct StubbornActivity : Services::Java::JavaInstance {
    StubbornActivity() : JavaInstance("test.StubbornActivity") {}
    bool moveTaskToBack(bool) { return false; }
};

TEST(Backstack, ActivityRefusingToGoToTheBackQuitsTheApplication) {
    using namespace Services::Java;
    auto activity = JavaClassBuilder<StubbornActivity>("test.StubbornActivity")
                        .Method("moveTaskToBack", &StubbornActivity::moveTaskToBack)
                        .Register();
    auto player = JavaClassBuilder<JavaInstance>(PlayerClassName)
                      .StaticField("currentActivity", [] { return std::make_shared<StubbornActivity>(); })
                      .Register();
    // Checked first, so that the request seen after Pop must come from the refused move to the
    // background.
    EXPECT_FALSE(Host::Application::quitRequested());
    EXPECT_EQ(Backstack::Pop(), "");
    EXPECT_TRUE(Host::Application::quitRequested());
}

TEST(Backstack, BridgeErrorsReachTheCaller) {
    using namespace Services::Java;
    // The player class exists but has no activity field, so the lookup itself fails. Pop passes
    // that exception on instead of treating it as a refusal and quitting.
    auto player = JavaClassBuilder<JavaInstance>(PlayerClassName).Register(); // no currentActivity
    EXPECT_THROW(Backstack::Pop(), JavaException);
}

} // namespace
