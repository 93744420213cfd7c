#include "Monkey.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AddButtonController.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "app/screens/TutorialManager.h"
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/Screen.h"
#include "host/Transform.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "services/localization/LocalizationManager.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/UIInteractable.h"

#include <algorithm>

namespace AtomRoom {

using Services::Localization::LocalizationManager;

namespace {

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

// A point inside `rect` as the screen shows it, a margin off its edges; none when it is off screen.
std::optional<Host::Vector2> Monkey::PointIn(Host::RectTransform* rect) {
    if (!rect) return std::nullopt;
    Host::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float u = Between(0.1f, 0.9f), v = Between(0.1f, 0.9f);
    Host::Vector3 world = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
    Host::Vector2 p = Host::RectTransformUtility::WorldToScreenPoint(
        Host::Canvas::PointerCameraOf(rect->sceneObject()), world);
    if (!OnScreen(p)) return std::nullopt;
    return p;
}

// A tile of the open element picker that holds an element and lies in the list's visible band.
std::optional<Host::Vector2> Monkey::PickerTile() {
    AtomManager* manager = AtomManager::self.get();
    if (!manager || !manager->atomListPanel ||
        manager->atomListPanel->state() != Halcyra::UI::UILayer::State::Pushed)
        return std::nullopt;
    std::vector<std::pair<RowView*, int>> tiles;
    for (auto* element : Halcyra::UI::UIElement::AllElements()) {
        auto* row = dynamic_cast<RowView*>(element);
        if (!row || !row->activeInHierarchy()) continue;
        auto* item = dynamic_cast<RowItem*>(row->item());
        if (!item) continue;
        for (int cell = 0; cell < std::min(item->atomCount(), RowView::CELL_COUNT); ++cell)
            if (row->borders[cell] && row->borders[cell]->rectTransform()) tiles.emplace_back(row, cell);
    }
    if (tiles.empty()) return std::nullopt;
    auto [row, cell] = tiles[Below(static_cast<int>(tiles.size()))];
    auto p = PointIn(row->borders[cell]->rectTransform());
    Halcyra::UI::List::VidaList* list = row->list();
    if (p && list && list->rectTransform() &&
        !Host::RectTransformUtility::RectangleContainsScreenPoint(list->rectTransform(), *p,
                                                                  list->uiCamera()))
        return std::nullopt; // scrolled out of sight: the tap would land on whatever lies there
    return p;
}

// The add button, when it is shown and takes presses (also with the room full: it then explains).
std::optional<Host::Vector2> Monkey::AddButton() {
    auto* add = Host::Scene::Active().FindObjectOfType<AddButtonController>();
    if (!add || !add->button || !add->button->activeInHierarchy() || !add->button->selectableInHierarchy())
        return std::nullopt;
    return PointIn(add->button->rectTransform());
}

// The tutorial's advance button while the tutorial runs: it covers the controls until it ends.
std::optional<Host::Vector2> Monkey::TutorialAdvance() {
    TutorialManager* tutorial = TutorialManager::instance;
    if (!tutorial || !tutorial->ready || !tutorial->advanceTutorialButton ||
        !tutorial->advanceTutorialButton->activeInHierarchy())
        return std::nullopt;
    return PointIn(tutorial->advanceTutorialButton->rectTransform());
}

// A point on a control that can take input now, or on a standing atom; none when nothing is there.
// The way to an atom (past the tutorial, the add button, a picker tile) is favoured, so that atoms
// get placed, removed and the room filled; a placement ends with the next touch anywhere.
std::optional<Host::Vector2> Monkey::Target() {
    if (auto tile = PickerTile(); tile && Below(8) != 0) return tile;
    if (auto advance = TutorialAdvance(); advance && Below(3) != 0) return advance;
    // With the room full the button only explains, so it is pressed less often then.
    const bool full = AtomManager::atoms.size() >= static_cast<size_t>(AtomManager::MAX_ATOMS);
    if (auto add = AddButton(); add && Below(full ? 6 : 2) == 0) return add;
    if (!AtomManager::atoms.empty() && Below(4) == 0) {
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
    return PointIn(controls[Below(static_cast<int>(controls.size()))]);
}

void Monkey::StartSomething() {
    const float w = static_cast<float>(Host::Screen::width), h = static_cast<float>(Host::Screen::height);
    // Two touches in three aim at something that takes input, the rest land anywhere.
    m_x = Between(0, w);
    m_y = Between(0, h);
    if (Below(3) != 0)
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
        m_framesLeft = 30 + Below(60);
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
        m_framesLeft = Below(15); // idle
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
