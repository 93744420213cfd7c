/*
 * Registers the Java activity, view, player and haptic constant classes during static
 * initialisation and implements the objects behind them. Reading the static field currentActivity
 * goes through CurrentActivity to the shared State, which creates the activity on first demand;
 * later calls on it or its view arrive through the registered methods. The window hook sits in the
 * same State under the same mutex, so it can be set before or after an activity exists.
 */
#include "services/java/DesktopActivity.h"

#include "host/Log.h"
#include "host/World.h"
#include "services/java/JavaRegistry.h"

#include <mutex>

namespace Services::Java {

namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<DesktopActivity> current;
    std::function<void()> minimize;
};

// Built on the first call, so other static initialisers can use it whatever order the files are
// initialised in.
State& state() {
    static State s;
    return s;
}

// A reset drops the hook as well as the activity, so the hook must be set again afterwards.
// Whoever still holds the old activity keeps it alive, while the next Current() makes a new one
// whose counts start at 0.
Host::WorldReset reset{"Services.Java.DesktopActivity", [] {
                           State& s = state();
                           std::lock_guard lock(s.mutex);
                           s.current.reset();
                           s.minimize = nullptr;
                       }};

std::shared_ptr<DesktopActivity> CurrentActivity() {
    return DesktopActivity::Current();
}
int KeyboardTap() {
    return KEYBOARD_TAP;
}

const JavaClassRegistration activityBase = JavaClassBuilder<JavaInstance>("android.app.Activity").Register();
const JavaClassRegistration view = JavaClassBuilder<DesktopView>(ViewClassName)
                                       .Constructor<>()
                                       .Method("getRootView", &DesktopView::getRootView)
                                       .Method("performHapticFeedback", &DesktopView::performHapticFeedback)
                                       .Register();
// No constructor is registered, so building this class by name ends in NoSuchMethodError; the
// application gets its activity from the static field.
const JavaClassRegistration activity = JavaClassBuilder<DesktopActivity>(ActivityClassName)
                                           .Extends("android.app.Activity")
                                           .Method("moveTaskToBack", &DesktopActivity::moveTaskToBack)
                                           .Method("getCurrentFocus", &DesktopActivity::getCurrentFocus)
                                           .Register();
const JavaClassRegistration player = JavaClassBuilder<JavaInstance>(PlayerClassName)
                                         .StaticField("currentActivity", &CurrentActivity)
                                         .Register();
const JavaClassRegistration haptics = JavaClassBuilder<JavaInstance>(HapticFeedbackConstantsClassName)
                                          .StaticField("KEYBOARD_TAP", &KeyboardTap)
                                          .Register();

} // namespace

std::shared_ptr<DesktopView> DesktopView::getRootView() {
    // Needs the view to be owned by a shared_ptr, as make_shared arranges; otherwise
    // shared_from_this throws std::bad_weak_ptr.
    return std::static_pointer_cast<DesktopView>(shared_from_this());
}

bool DesktopView::performHapticFeedback(int) {
    ++m_hapticCount;
    return true;
}

DesktopActivity::DesktopActivity()
    : JavaInstance(ActivityClassName), m_contentView(std::make_shared<DesktopView>()) {}

std::shared_ptr<DesktopActivity> DesktopActivity::Current() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Test and creation share one lock, so two threads asking at once get the same activity.
    if (!s.current) s.current = std::make_shared<DesktopActivity>();
    return s.current;
}

void DesktopActivity::SetMinimizeWindow(std::function<void()> minimize) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.minimize = std::move(minimize);
}

bool DesktopActivity::moveTaskToBack(bool) {
    ++m_moveTaskToBackCount;
    // The hook is copied under the lock and called after it is released. The mutex is not
    // recursive, so a hook that called Current() or SetMinimizeWindow() with it held would
    // deadlock.
    std::function<void()> minimize;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        minimize = s.minimize;
    }
    if (minimize)
        minimize();
    else
        Host::Log::Info("Java bridge: moveTaskToBack: no window to minimise; the application stays in front");
    return true;
}

std::shared_ptr<DesktopView> DesktopActivity::getCurrentFocus() {
    return m_contentView;
}

} // namespace Services::Java
