// The window on a bare X server (a virtual one, no window manager): fullscreen covers the display and
// comes back, and the size the window reports for drawing is always the size it really has, so a frame
// is never drawn for a screen the window does not cover. Skipped where no virtual X server exists.
#include "host/gl/WindowContext.h"

#include <gtest/gtest.h>

#include "host/window/WindowManager.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
// Last: the X headers' macros (None, Bool, Status) clash with names in the headers above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

extern char** environ;

namespace {

// An X server of its own on a free display number, for as long as the test runs.
class VirtualXServer {
public:
    VirtualXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                              "1366x768x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const bool started =
            posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!started) {
            m_pid = -1;
            close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~VirtualXServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::optional<std::string>& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::optional<std::string> m_display;
};

// Points SDL at the server for the test and back afterwards.
class UseDisplay {
public:
    explicit UseDisplay(const std::string& display) {
        Save("DISPLAY", m_display);
        Save("SDL_VIDEODRIVER", m_driver);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~UseDisplay() {
        Restore("DISPLAY", m_display);
        Restore("SDL_VIDEODRIVER", m_driver);
    }

private:
    static void Save(const char* name, std::optional<std::string>& into) {
        if (const char* v = std::getenv(name)) into = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_display, m_driver;
};

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

// The window's size as the X server has it.
Size RealSize(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

Size DrawnSize(const Host::WindowContext& window) {
    Size s;
    window.DrawableSize(s.w, s.h);
    return s;
}

// Handles the window's events until the window is `wanted` large, both as drawn and really; at most
// 20 s (the server answers in milliseconds: the limit only ends a broken run).
bool SettlesAt(Host::WindowContext& window, Size wanted) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        SDL_PumpEvents();
        if (RealSize(window.window()) == wanted && DrawnSize(window) == wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(WindowContextTest, FullscreenWithoutAWindowManagerCoversTheDisplayAndComesBack) {
#if defined(__SANITIZE_ADDRESS__)
    // SDL's display connection loads D-Bus, whose allocations stay behind once SDL unloads it.
    GTEST_SKIP() << "the display connection's libraries are not leak-free under LeakSanitizer";
#endif
    VirtualXServer server;
    if (!server.display()) GTEST_SKIP() << "no virtual X server (Xvfb)";
    UseDisplay use(*server.display());
    std::string error;
    auto window = Host::WindowContext::Open("fullscreen test", 366, 652, error);
    if (!window) GTEST_SKIP() << "no OpenGL window on the virtual X server: " << error;
    EXPECT_FALSE(Host::WindowManagerRuns(window->window()));
    ASSERT_TRUE(SettlesAt(*window, {366, 652}));

    window->SetFullscreen(true);
    EXPECT_TRUE(window->fullscreen());
    EXPECT_TRUE(SettlesAt(*window, {1366, 768}))
        << "drawn " << DrawnSize(*window).w << "x" << DrawnSize(*window).h << ", really "
        << RealSize(window->window()).w << "x" << RealSize(window->window()).h;
    int x = -1, y = -1;
    SDL_GetWindowPosition(window->window(), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    window->SetFullscreen(false);
    EXPECT_FALSE(window->fullscreen());
    EXPECT_TRUE(SettlesAt(*window, {366, 652}))
        << "drawn " << DrawnSize(*window).w << "x" << DrawnSize(*window).h;
}

} // namespace
