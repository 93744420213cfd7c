#pragma once
// The engine host's Java side on the desktop: the player class whose static "currentActivity" is the
// running activity, the activity's calls the application makes, its views, and the haptic constants.
//
//   org.atomroom.host.HostPlayer            static currentActivity
//   org.atomroom.host.HostPlayerActivity    (an android.app.Activity) moveTaskToBack(boolean) -> boolean,
//                                           getCurrentFocus() -> android.view.View
//   android.view.View                       getRootView() -> View, performHapticFeedback(int) -> boolean
//   android.view.HapticFeedbackConstants    static int KEYBOARD_TAP
//
// Sending the task to the back minimises the window through the hook the window driver sets; without
// a window (headless) the request is counted and logged. There is no device to buzz: haptic feedback is
// counted. State is class-wide and reset with Host::World.

#include "services/java/JavaInstance.h"

#include <atomic>
#include <functional>
#include <memory>

namespace Services::Java {

inline constexpr const char* PlayerClassName = "org.atomroom.host.HostPlayer";
inline constexpr const char* ActivityClassName = "org.atomroom.host.HostPlayerActivity";
inline constexpr const char* ViewClassName = "android.view.View";
inline constexpr const char* HapticFeedbackConstantsClassName = "android.view.HapticFeedbackConstants";
// The value of HapticFeedbackConstants.KEYBOARD_TAP on Android.
inline constexpr int KEYBOARD_TAP = 3;

class DesktopView : public JavaInstance {
public:
    DesktopView() : JavaInstance(ViewClassName) {}
    // The view is the root of its window.
    std::shared_ptr<DesktopView> getRootView();
    // Counts the tick; true (the feedback was taken).
    bool performHapticFeedback(int feedbackConstant);
    int hapticFeedbackCount() const { return m_hapticCount; }

private:
    std::atomic<int> m_hapticCount{0};
};

class DesktopActivity : public JavaInstance {
public:
    DesktopActivity();
    // The activity "currentActivity" holds (created on first use).
    static std::shared_ptr<DesktopActivity> Current();
    // Set by the window driver: minimises the window. Empty when there is no window.
    static void SetMinimizeWindow(std::function<void()> minimize);

    // Sends the application to the background: minimises the window when there is one. Always true.
    bool moveTaskToBack(bool nonRoot);
    // The focused view: the activity's content view.
    std::shared_ptr<DesktopView> getCurrentFocus();

    int moveTaskToBackCount() const { return m_moveTaskToBackCount; }
    const std::shared_ptr<DesktopView>& contentView() const { return m_contentView; }

private:
    std::atomic<int> m_moveTaskToBackCount{0};
    std::shared_ptr<DesktopView> m_contentView;
};

} // namespace Services::Java
