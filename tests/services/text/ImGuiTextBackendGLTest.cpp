/*
 * Runs one frame of a small scene whose component draws coloured log labels through the
 * immediate-mode GUI, then compares the pixels read back with a stored picture. The pipeline and
 * the text backend must be installed before RunFrame, because it is the frame that calls OnGUI and
 * turns the labels into pixels. Nothing else is placed in the scene, so the picture shows the text
 * over the camera's clear colour.
 */
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "host/Loop.h"
#include "services/text/ImGuiTextBackend.h"

#include <gtest/gtest.h>

using namespace Services::Text;
namespace Gui = Host::Gui;

namespace {

// Log lines as the screen log shows them: monospaced, coloured by level, wrapped to the screen.
struct LogLines : Host::Component {
    void OnGUI() override {
        Gui::GUIStyle style;
        style.font = "CONSOLA";
        style.fontSize = 12;
        style.wordWrap = true;
        style.textColor = {0.5f, 0.5f, 0.5f, 1};
        const char* lines[] = {"<color=white>Info: </color>Atom Room started",
                               "<color=yellow>Warning: </color>no camera permission yet",
                               "<color=red>Error: </color>font \"Missing\" not found, using the default one"};
        float y = 2, width = float(Gui::ScreenWidth());
        for (const char* line : lines) {
            Gui::Label({2, y, width - 4, 60}, line, style);
            // The measured height moves the next label down, so a message that wraps to two lines
            // does not run into the one after it.
            y += style.CalcHeight(line, width - 4) + 3;
        }
    }
};

class ImGuiTextBackendGLTest : public RenderGLFixture {};

TEST_F(ImGuiTextBackendGLTest, LogLinesOverTheScene) {
    Host::Screen::width = 192;
    Host::Screen::height = 96;
    AddCamera({0, 0, -3}, {0, 0, 0}, {0.05f, 0.06f, 0.1f, 1});
    Host::RenderPipeline::Install();
    ImGuiTextBackend::Install();
    Host::SceneObject::Create("Log")->AddComponent<LogLines>();
    Host::Loop::RunFrame(1.0f / 60);
    auto frame = renderer().ReadPixels();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(MatchesGoldenIn("services/text/ImGuiTextBackendGLTestFiles", *frame, "LogLines", 48, 0.5));
    ImGuiTextBackend::Uninstall();
}

} // namespace
