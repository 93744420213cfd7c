/*
 * Feeds mouse and touch input through the frame loop and checks which UI object receives it. Input
 * is queued first and takes effect when Loop::RunFrame runs, where the event system finds the
 * graphic under the pointer and calls the handlers. Handlers and buttons append to one shared log
 * string, so a single comparison shows who was called, how often and in what order. The screen is
 * 400 x 400, which puts the middle of the canvas at pixel (200, 200).
 */
#include "host/ui/EventSystem.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

#include <gtest/gtest.h>

namespace {

// Logs raw presses and releases with the object's name. `log` must be set before the first event,
// since the handlers write through it unchecked.
struct Clicks : Host::Component, Host::IPointerDownHandler, Host::IPointerUpHandler {
    std::string* log = nullptr;
    void OnPointerDown(const Host::PointerEventData&) override {
        *log += "down:" + sceneObject()->name() + " ";
    }
    void OnPointerUp(const Host::PointerEventData&) override { *log += "up:" + sceneObject()->name() + " "; }
};

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host::Screen::width = 400;
        Host::Screen::height = 400;
        auto* events = Host::SceneObject::Create("EventSystem");
        events->AddComponent<Host::EventSystem>();
        events->AddComponent<Host::StandaloneInputModule>();
        canvas = Host::SceneObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Host::Canvas>();
    }
    // Positions count from the middle of the parent: on the fixture's canvas {50, 0} covers pixels
    // 200..300 across and 150..250 up. The Image is the graphic that the pointer can hit; the
    // Button reacts to it.
    Host::Button* AddButton(const char* name, Host::Vector2 at, Host::SceneObject* parent = nullptr) {
        auto* o = Host::SceneObject::Create(name, parent ? parent : canvas, true);
        auto* rt = static_cast<Host::RectTransform*>(o->transform());
        rt->setAnchoredPosition(at);
        rt->setSizeDelta({100, 100});
        o->AddComponent<Host::Image>();
        auto* b = o->AddComponent<Host::Button>();
        // Captures the name as a pointer, so callers must pass a string that outlives the button,
        // such as a literal.
        b->onClick += Host::Delegate<>([this, name] { log += std::string("click:") + name + " "; });
        return b;
    }
    // Press and release go into separate frames, each with its move queued ahead of the button, so
    // both happen at the intended place.
    void Click(Host::Vector2 down, Host::Vector2 up, int button = 0) {
        Host::Input::QueueMouseMove(down);
        Host::Input::QueueMouseButton(button, true);
        Host::Loop::RunFrame(0.016f);
        Host::Input::QueueMouseMove(up);
        Host::Input::QueueMouseButton(button, false);
        Host::Loop::RunFrame(0.016f);
    }
    Host::SceneObject* canvas = nullptr;
    std::string log;
};

TEST_F(EventSystemTest, ClickGoesToTheTopmostGraphicsButton) {
    AddButton("under", {0, 0});
    AddButton("over", {50, 0}); // later sibling: drawn on top
    // The buttons cover 150..250 and 200..300, so 230 lies on both. The release is slightly off
    // the press but on the same button, and still counts as a click.
    Click({230, 200}, {232, 201});
    EXPECT_EQ(log, "click:over ");
    log.clear();
    // At 160 only the lower button is under the pointer.
    Click({160, 200}, {160, 200});
    EXPECT_EQ(log, "click:under ");
}

TEST_F(EventSystemTest, NoClickWhenReleasedElsewhereOrNotInteractableOrCulledOrSecondaryButton) {
    auto* a = AddButton("a", {-100, 0});
    AddButton("b", {100, 0});
    // Pressed on a, released on b: neither may log a click.
    Click({100, 200}, {300, 200});
    a->interactable = false;
    Click({100, 200}, {100, 200});
    // Restored so that the next case can fail only because of the mouse button.
    a->interactable = true;
    Click({100, 200}, {100, 200}, 1);
    a->GetComponent<Host::CanvasRenderer>()->cull = true;
    Click({100, 200}, {100, 200});
    // One check covers all four cases, as a wrong click in any of them would stay in the log.
    EXPECT_EQ(log, "");
}

TEST_F(EventSystemTest, DownAndUpReachTheHandlerAboveTheGraphic) {
    auto* panel = Host::SceneObject::Create("panel", canvas, true);
    static_cast<Host::RectTransform*>(panel->transform())->setSizeDelta({200, 200});
    panel->AddComponent<Clicks>()->log = &log;
    auto* icon = Host::SceneObject::Create("icon", panel, true);
    // Only the icon has a graphic; the panel has the handler. The event must therefore climb from
    // the object that was hit to its parent.
    icon->AddComponent<Host::Image>();
    Host::Input::QueueTouch(3, Host::TouchPhase::Began, {200, 200});
    Host::Loop::RunFrame(0.016f);
    // The same finger id as in the Began event ties the release to that press.
    Host::Input::QueueTouch(3, Host::TouchPhase::Ended, {200, 200});
    Host::Loop::RunFrame(0.016f);
    EXPECT_EQ(log, "down:panel up:panel ");
}

// A world-space panel in the room, near the room's camera, under a screen canvas that the later UI
// camera draws over it: the screen canvas's graphic takes the press although it lies farther from its
// camera, so a tap on the screen canvas never reaches a button hidden behind it.
TEST_F(EventSystemTest, AScreenCanvasOfALaterCameraCoversWorldSpaceButtons) {
    auto* room = Host::SceneObject::Create("Room Camera")->AddComponent<Host::Camera>();
    // The tag makes this the main camera, which a world-space canvas without a camera of its own
    // falls back on.
    room->sceneObject()->tag = "MainCamera";
    auto* ui = Host::SceneObject::Create("UI Camera")->AddComponent<Host::Camera>();
    ui->orthographic = true;
    ui->depth = 1;

    auto* label = Host::SceneObject::Create("Label", nullptr, true);
    label->AddComponent<Host::Canvas>()->renderMode = Host::RenderMode::WorldSpace;
    auto* rt = static_cast<Host::RectTransform*>(label->transform());
    rt->setSizeDelta({200, 200});
    rt->setPosition({0, 0, 1});
    // Shrinks the 200-unit canvas to 0.2 world units, so the 100-unit button is 0.1 wide at a
    // distance of 1.
    rt->setLocalScale({0.001f, 0.001f, 0.001f});
    AddButton("remove", {0, 0}, label);

    auto* hud = Host::SceneObject::Create("HUD", nullptr, true);
    auto* hudCanvas = hud->AddComponent<Host::Canvas>();
    hudCanvas->renderMode = Host::RenderMode::ScreenSpaceCamera;
    hudCanvas->worldCamera = ui;
    auto* panel = Host::SceneObject::Create("panel", hud, true);
    static_cast<Host::RectTransform*>(panel->transform())->setSizeDelta({100, 100});
    panel->AddComponent<Host::Image>();
    Host::Canvas::ForceUpdateCanvases(); // the screen canvas fills the UI camera's view

    // What the pointer sees each canvas through: the named camera, else the main one for a world-space
    // canvas; an overlay canvas and an object outside every canvas have none.
    EXPECT_EQ(Host::Canvas::PointerCameraOf(label->children().front().get()), room);
    EXPECT_EQ(Host::Canvas::PointerCameraOf(panel), ui);
    EXPECT_EQ(Host::Canvas::PointerCameraOf(canvas), nullptr);
    EXPECT_EQ(Host::Canvas::PointerCameraOf(room->sceneObject()), nullptr);

    // The middle of the screen lies on both the HUD panel and the button behind it.
    Click({200, 200}, {200, 200});
    EXPECT_EQ(log, "") << "pressed through the screen canvas";
    // With the panel gone the same click reaches the button, which proves that the panel alone had
    // been blocking it.
    panel->SetActive(false);
    Click({200, 200}, {200, 200});
    EXPECT_EQ(log, "click:remove ");
}

} // namespace
