/*
 * Calls the desktop's Android-like activity the way application code does, by class name and
 * static field through the Java bridge. The effects are then read on the C++ side from
 * DesktopActivity::Current(), so both ends must refer to the same activity.
 */
#include "services/java/DesktopActivity.h"

#include "host/LogCapture.h"
#include "host/World.h"
#include "services/java/JavaObject.h"

#include <gtest/gtest.h>

namespace {

using namespace Services::Java;

JavaObject CurrentActivity() {
    return JavaClass(PlayerClassName).GetStatic<JavaObject>("currentActivity");
}

TEST(JavaBridgeActivity, MoveTaskToBackMinimisesTheWindow) {
    int minimised = 0;
    DesktopActivity::SetMinimizeWindow([&] { ++minimised; });
    JavaObject activity = CurrentActivity();
    EXPECT_TRUE(activity.instance()->IsInstanceOf("android.app.Activity"));
    EXPECT_TRUE(activity.Call<bool>("moveTaskToBack", true));
    EXPECT_EQ(minimised, 1);
    EXPECT_EQ(DesktopActivity::Current()->moveTaskToBackCount(), 1);
}

// No minimise handler is set in this test. The call still has to return true, and exactly one log
// entry tells of it.
TEST(JavaBridgeActivity, MoveTaskToBackWithoutAWindowIsCountedAndLogged) {
    LogCapture log;
    EXPECT_TRUE(CurrentActivity().Call<bool>("moveTaskToBack", true));
    EXPECT_EQ(DesktopActivity::Current()->moveTaskToBackCount(), 1);
    ASSERT_EQ(log.Texts(Host::LogType::Log).size(), 1u);
    EXPECT_NE(log.Texts(Host::LogType::Log)[0].find("moveTaskToBack"), std::string::npos);
}

TEST(JavaBridgeActivity, HapticTickOnTheFocusedRootView) {
    JavaObject root = CurrentActivity().Call<JavaObject>("getCurrentFocus").Call<JavaObject>("getRootView");
    int tap = JavaClass(HapticFeedbackConstantsClassName).GetStatic<int>("KEYBOARD_TAP");
    // The value that Android gives this constant.
    EXPECT_EQ(tap, 3);
    root.Call<bool>("performHapticFeedback", tap);
    root.Call<bool>("performHapticFeedback", tap);
    // The root view reached through the bridge has to be the activity's content view, since the
    // ticks are counted there.
    EXPECT_EQ(DesktopActivity::Current()->contentView()->hapticFeedbackCount(), 2);
}

TEST(JavaBridgeActivity, AFreshWorldHasAFreshActivity) {
    // Raises the count to 1, so that the 0 below can only come from the reset.
    CurrentActivity().Call<bool>("moveTaskToBack", true);
    Host::World::Reset();
    EXPECT_EQ(DesktopActivity::Current()->moveTaskToBackCount(), 0);
}

} // namespace
