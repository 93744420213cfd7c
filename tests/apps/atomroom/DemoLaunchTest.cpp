#include "DemoLaunch.h"

#include "app/scene/AtomManager.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/input/InputScript.h"
#include "services/ar/ARSession.h"

#include <gtest/gtest.h>

namespace {

// The demo spends frames getting past the launch screens; a script given with it still starts at its
// own frame 0 once the demo atoms stand.
TEST(DemoLaunch, TheScriptClockStartsAfterTheDemoAtomsArePlaced) {
    Host::Screen::width = 360;
    Host::Screen::height = 640;
    Services::Ar::ARPermissions::SetAnswer(Services::Ar::PermissionAnswer::Granted);
    for (const char* file : {"scenes/AtomTemplates.json", "scenes/Main.json"}) {
        auto path = Host::Resources::Find(file);
        ASSERT_TRUE(path) << file;
        ASSERT_TRUE(Host::SceneFile::Load(path->string(), std::string(file) == "scenes/Main.json"
                                                              ? Host::SceneFile::Mode::Single
                                                              : Host::SceneFile::Mode::Additive));
    }
    auto script = Host::InputScript::Parse("0 key escape\n2 key space\n", "clock.txt");
    ASSERT_TRUE(script);

    AtomRoom::BeginRun(1, &*script);
    EXPECT_EQ(AtomManager::atoms.size(), 1u);
    EXPECT_TRUE(Host::InputScript::Playing()); // nothing of it was spent on the launch screens
    Host::Loop::RunFrame(1.0f / 60);
    Host::Loop::RunFrame(1.0f / 60);
    EXPECT_TRUE(Host::InputScript::Playing());
    Host::Loop::RunFrame(1.0f / 60);
    Host::Loop::RunFrame(1.0f / 60);
    EXPECT_FALSE(Host::InputScript::Playing()); // the step of frame 2 went out (key up at frame 3)
}

} // namespace
