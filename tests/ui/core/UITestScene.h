#pragma once
// A small UI scene for the toolkit's tests: an input manager, and an 800x600 overlay canvas with a
// VidaCanvas whose tree is built inactive and then activated, as a loaded scene is.
#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaCanvas.h"

#include <string>

struct UITestScene {
    Halcyra::Input::HalcyraInputManager* manager = nullptr;
    Host::SceneObject* canvasObject = nullptr;
    Halcyra::UI::VidaCanvas* vidaCanvas = nullptr;

    explicit UITestScene(bool withManager = true) {
        Host::Screen::width = 800;
        Host::Screen::height = 600;
        if (withManager) {
            manager =
                Host::SceneObject::Create("Engine")->AddComponent<Halcyra::Input::HalcyraInputManager>();
            manager->InitializeModule();
        }
        canvasObject = Host::SceneObject::Create("Canvas", nullptr, true);
        canvasObject->SetActive(false);
        canvasObject->AddComponent<Host::Canvas>();
        vidaCanvas = canvasObject->AddComponent<Halcyra::UI::VidaCanvas>();
    }
    ~UITestScene() {
        Host::Screen::width = 1280;
        Host::Screen::height = 720;
    }

    // A rect object under `parent` (the canvas when null) covering `pixels` of the parent's rect,
    // measured from the parent's bottom-left corner.
    Host::SceneObject* Panel(const std::string& name, Host::Rect pixels,
                             Host::SceneObject* parent = nullptr) {
        auto* object = Host::SceneObject::Create(name, parent ? parent : canvasObject, true);
        auto* rect = static_cast<Host::RectTransform*>(object->transform());
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({0, 0});
        rect->setPivot({0, 0});
        rect->setAnchoredPosition({pixels.x, pixels.y});
        rect->setSizeDelta({pixels.width, pixels.height});
        return object;
    }
    // A panel carrying an Image (a graphic with its canvas renderer).
    Host::SceneObject* ImagePanel(const std::string& name, Host::Rect pixels,
                                  Host::SceneObject* parent = nullptr) {
        auto* object = Panel(name, pixels, parent);
        object->AddComponent<Host::Image>();
        if (!object->GetComponent<Host::CanvasRenderer>()) object->AddComponent<Host::CanvasRenderer>();
        return object;
    }

    // Activates the canvas tree: Awake parent first, then Start in the next frame.
    void Activate() {
        canvasObject->SetActive(true);
        Frame();
    }
    static void Frame() { Host::Loop::RunFrame(1.0f / 60.0f); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    static void Tap(Host::Vector2 at, int finger = 0) {
        Host::Input::QueueTouch(finger, Host::TouchPhase::Began, at);
        Frame();
        Host::Input::QueueTouch(finger, Host::TouchPhase::Ended, at);
        Frame();
        Frame();
    }
};
