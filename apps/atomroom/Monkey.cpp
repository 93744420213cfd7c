#include "Monkey.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/Transform.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "services/localization/LocalizationManager.h"
#include "ui/core/UIInteractable.h"

#include <algorithm>

namespace AtomRoom {

using Services::Localization::LocalizationManager;

namespace {

const Host::Camera* CanvasCamera(const Host::SceneObject* object) {
    Host::Canvas* canvas = nullptr;
    for (const Host::SceneObject* o = object; o && !canvas; o = o->parent())
        canvas = o->GetComponent<Host::Canvas>();
    if (!canvas) return nullptr;
    const Host::Camera* camera = canvas->eventCamera();
    if (!camera && canvas->rootCanvas()->renderMode == Host::RenderMode::WorldSpace)
        camera = Host::Camera::main();
    return camera;
}

bool OnScreen(const Host::Vector2& p) {
    return p.x >= 0 && p.y >= 0 && p.x < Host::Screen::width && p.y < Host::Screen::height;
}

} // namespace

Monkey::Monkey(std::uint32_t seed)
    : m_random(seed), m_languages(LocalizationManager::GetAllLanguagesCodes()) {}

float Monkey::Between(float low, float high) {
    return low + (high - low) * static_cast<float>(m_random() % 10001u) / 10000.0f;
}

void Monkey::Step() {
    if (m_backHeld) {
        Host::Input::QueueKey(Host::KeyCode::Escape, false);
        m_backHeld = false;
    }
    if (m_framesLeft > 0) {
        --m_framesLeft;
        if (m_gesture != Gesture::None) ContinueGesture();
        return;
    }
    if (m_paused) { // a pause (with or without a language change) ends in a resume
        Host::Loop::SetPaused(false);
        m_paused = false;
        return;
    }
    StartSomething();
}

// A point on a control that can take input now, or on a standing atom; none when nothing is there.
std::optional<Host::Vector2> Monkey::Target() {
    if (!AtomManager::atoms.empty() && Below(5) == 0) {
        const auto& atom = AtomManager::atoms[Below(static_cast<int>(AtomManager::atoms.size()))];
        if (atom && Host::Camera::main()) {
            Host::Vector3 p = Host::Camera::main()->WorldToScreenPoint(atom->transform()->position());
            if (p.z > 0 && OnScreen({p.x, p.y})) return Host::Vector2(p.x, p.y);
        }
    }
    std::vector<Host::RectTransform*> controls;
    for (auto* element : Halcyra::UI::UIElement::AllElements()) {
        auto* control = dynamic_cast<Halcyra::UI::UIInteractable*>(element);
        if (!control || !control->activeInHierarchy() || !control->selectableInHierarchy()) continue;
        if (auto* rect = dynamic_cast<Host::RectTransform*>(control->transform())) controls.push_back(rect);
    }
    if (controls.empty()) return std::nullopt;
    Host::RectTransform* rect = controls[Below(static_cast<int>(controls.size()))];
    Host::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float u = Between(0.1f, 0.9f), v = Between(0.1f, 0.9f);
    Host::Vector3 world = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
    Host::Vector2 p =
        Host::RectTransformUtility::WorldToScreenPoint(CanvasCamera(rect->sceneObject()), world);
    if (!OnScreen(p)) return std::nullopt;
    return p;
}

void Monkey::StartSomething() {
    const float w = static_cast<float>(Host::Screen::width), h = static_cast<float>(Host::Screen::height);
    // Half the touches aim at something that takes input, the rest land anywhere.
    m_x = Between(0, w);
    m_y = Between(0, h);
    if (Below(2))
        if (auto target = Target()) {
            m_x = target->x;
            m_y = target->y;
        }
    int roll = Below(100);
    if (roll < 40) {
        m_gesture = Gesture::Tap;
        m_framesLeft = 1 + Below(3);
        ++m_taps;
    } else if (roll < 60) {
        m_gesture = Gesture::Drag;
        m_framesLeft = 5 + Below(30);
        m_dx = Between(-w, w) / static_cast<float>(m_framesLeft);
        m_dy = Between(-h, h) / static_cast<float>(m_framesLeft);
        ++m_drags;
    } else if (roll < 66) {
        m_gesture = Gesture::Hold;
        m_framesLeft = 30 + Below(90);
        ++m_holds;
    } else if (roll < 76) {
        Host::Input::QueueKey(Host::KeyCode::Escape, true);
        m_backHeld = true;
        m_framesLeft = 1 + Below(20);
        m_gesture = Gesture::None;
        ++m_backs;
        return;
    } else if (roll < 80 && !m_languages.empty()) {
        // The app reads the device language again when it comes back to the foreground.
        LocalizationManager::SetDeviceLanguageOverride(
            m_languages[Below(static_cast<int>(m_languages.size()))]);
        Host::Loop::SetPaused(true);
        m_paused = true;
        m_framesLeft = 1 + Below(10);
        ++m_languageChanges;
        return;
    } else if (roll < 84) {
        Host::Loop::SetPaused(true);
        m_paused = true;
        m_framesLeft = 1 + Below(30);
        ++m_pauses;
        return;
    } else {
        m_framesLeft = Below(30); // idle
        return;
    }
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, {m_x, m_y});
}

void Monkey::ContinueGesture() {
    if (m_gesture == Gesture::Drag) {
        m_x += m_dx;
        m_y += m_dy;
        Host::Input::QueueTouch(0, Host::TouchPhase::Moved, {m_x, m_y});
    }
    if (m_framesLeft > 0) return; // a finger that does not move stays down on its own
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, {m_x, m_y});
    m_gesture = Gesture::None;
}

std::string Monkey::Summary() const {
    return std::to_string(m_taps) + " taps, " + std::to_string(m_drags) + " drags, " +
           std::to_string(m_holds) + " holds, " + std::to_string(m_backs) + " back presses, " +
           std::to_string(m_languageChanges) + " language changes, " + std::to_string(m_pauses) + " pauses";
}

} // namespace AtomRoom
