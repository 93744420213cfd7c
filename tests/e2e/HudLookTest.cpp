// The main screen on a wide window (960 x 540): the controls keep clear of each other, the time meter
// runs most of the screen's height, and turning the window upright and back lays it out again.
#include "E2eApp.h"
#include "host/Screen.h"
#include "host/render/GoldenImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(HudLook, OnAWideScreenTheTimeMeterRunsTheHeightBesideTheToggle) {
    E2e::App app("hud-landscape", {.width = 960, .height = 540});
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.Frames(2);
    const char* controls[] = {"TimeSlider", "AtomicModelToggle", "AboutButton",
                              "AddButton",  "RemoveAllButton",   "TutorialButton"};
    auto expectLaidOut = [&](float shortestTrack) {
        const Host::Rect track = E2e::App::ScreenRect(app.Find("Canvas/TimeSlider"));
        EXPECT_GE(track.height, shortestTrack) << "the 0 to 3 range needs room to travel";
        for (size_t a = 0; a < std::size(controls); ++a)
            for (size_t b = a + 1; b < std::size(controls); ++b)
                EXPECT_FALSE(
                    E2e::App::ScreenRect(app.Find(std::string("Canvas/") + controls[a]))
                        .Overlaps(E2e::App::ScreenRect(app.Find(std::string("Canvas/") + controls[b]))))
                    << controls[a] << " and " << controls[b] << " overlap";
    };
    expectLaidOut(0.6f * 540);
    if (auto frame = app.Picture()) {
        EXPECT_TRUE(MatchesGoldenIn("e2e/LookGLTestFiles", *frame, "hud-landscape"));
    }

    // Turned upright, the upright layout; and back.
    Host::Screen::width = 540;
    Host::Screen::height = 960;
    app.Frames(2);
    expectLaidOut(0.25f * 960);
    Host::Screen::width = 960;
    Host::Screen::height = 540;
    app.Frames(2);
    expectLaidOut(0.6f * 540);
}

} // namespace
