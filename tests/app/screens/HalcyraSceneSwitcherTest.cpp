// Switching scenes: at the end of the frame, in the background, and refused names.
#include "app/screens/HalcyraSceneSwitcher.h"

#include "app/AppTestSupport.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// Writes a small scene file into a scratch content folder, so a switch to Other really loads from
// disk. The starting scene holds the switcher itself, which therefore goes away with a successful
// switch.
struct HalcyraSceneSwitcherTest : ::testing::Test {
    AppTest::ScratchPrefs scratch; // its folder serves as the content folder
    HalcyraSceneSwitcher* switcher = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(scratch.dir / "scenes");
        std::ofstream(scratch.dir / "scenes" / "Other.json")
            << R"({"name": "Other", "objects": [{"name": "Welcome"}]})";
        Host::Resources::SetContentRoot(scratch.dir);
        switcher = Host::SceneObject::Create("Switcher")->AddComponent<HalcyraSceneSwitcher>();
    }
    // Checks the name and an object from the file, so a scene that has the name without its
    // content does not pass.
    static bool InOtherScene() {
        return Host::Scene::Active().name() == "Other" && Host::Scene::Active().Find("Welcome");
    }
};

TEST_F(HalcyraSceneSwitcherTest, SwitchToReplacesTheSceneAtTheEndOfTheFrame) {
    // Asked from inside a frame, as a button's sequence asks.
    struct Asker : Host::Component {
        HalcyraSceneSwitcher* switcher = nullptr;
        // The switch is requested while this component is still running its Update, so the scene
        // that owns it has to survive until the frame ends.
        void Update() override { switcher->SwitchTo("Other"); }
    };
    auto* asker = Host::SceneObject::Create("Asker")->AddComponent<Asker>();
    asker->switcher = switcher;
    // The reference turns false when its object is destroyed; the raw pointers asker and switcher
    // must not be used after the frame.
    Host::Ref<Asker> ref(asker);
    Host::Loop::RunFrame(1.0f / 60);
    EXPECT_TRUE(InOtherScene());
    EXPECT_FALSE(ref) << "the old scene is gone";
    EXPECT_FALSE(HalcyraSceneSwitcher::switchPending());
}

TEST_F(HalcyraSceneSwitcherTest, SwitchToAsyncTakesOverOnceTheFileIsRead) {
    switcher->SwitchToAsync("Other");
    EXPECT_TRUE(HalcyraSceneSwitcher::switchPending());
    EXPECT_FALSE(InOtherScene()) << "never inside the call";
    // Frames go on while the worker reads (headless frames take no wall time: wait a little in each).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline turns a load that never finishes into a failed expectation instead of a test
    // that hangs.
    while (HalcyraSceneSwitcher::switchPending() && std::chrono::steady_clock::now() < deadline) {
        Host::Loop::RunFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(InOtherScene());
}

TEST_F(HalcyraSceneSwitcherTest, UnknownAndEscapingNamesAreLoggedAndTheSceneStays) {
    // The second name leads back to the existing Other.json if joined to the scenes folder, so it
    // has to be refused for its form, not for a missing file.
    for (const char* name : {"Missing", "../scenes/Other", ""}) {
        SCOPED_TRACE(name);
        // A fresh capture per name keeps an error logged for one name from satisfying the check
        // for the next.
        AppTest::LogCapture log;
        switcher->SwitchTo(name);
        switcher->SwitchToAsync(name);
        Host::Loop::RunFrame(1.0f / 60);
        EXPECT_FALSE(HalcyraSceneSwitcher::switchPending());
        EXPECT_NE(Host::Scene::Active().Find("Switcher"), nullptr);
        EXPECT_FALSE(log.Errors().empty());
    }
}

} // namespace
