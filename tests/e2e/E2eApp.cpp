/*
 * Runs the app's real scenes inside the test process and plays the user. The constructor sets the
 * screen, clock and canned platform answers, then loads three scene files; after that time passes
 * only when a method here runs frames. Input is queued first and reaches the app in the next
 * frame, so each gesture is a series of queue and run steps, aimed by turning a canvas rect into a
 * screen pixel. Flows check loaded(), then call LaunchToHud before using the HUD. Screen, clock
 * and scene are shared by the whole process, so one App should live at a time.
 */
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AtomItem.h"
#include "app/screens/PermissionsLayer.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "app/screens/SplashLayer.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Resources.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/gl/GLContext.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/GLRenderer.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RectTransformUtility.h"
#include "services/browser/Browser.h"
#include "services/java/DesktopActivity.h"
#include "services/java/plugins/FhPermissionsPlugin.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/ImGuiTextBackend.h"
#include "ui/controls/list/VidaList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace E2e {

namespace {

// One GL renderer for the whole test program: contexts are slow to make and outlive the world resets.
Host::Renderer* Gl() {
    static std::unique_ptr<Host::GLRenderer> renderer;
    // Kept apart from the pointer so that a failed attempt is remembered too: later calls return
    // null at once and the warning is logged a single time.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (Host::GLContext::Main()) renderer = Host::GLRenderer::Create();
        if (!renderer)
            Host::Log::Warning("e2e: no OpenGL context (" + Host::GLContext::LastError() +
                               "): the flows run without screenshots");
    }
    return renderer.get();
}

// <build dir>/e2e_screens: the test program lives in <build dir>/tests.
std::filesystem::path PictureRoot() {
    // For build/tests/e2e the first parent_path gives build/tests and the second build, hence
    // build/e2e_screens. When the link cannot be read, the pictures go under the working directory
    // instead.
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path() / "e2e_screens";
    return exe.parent_path().parent_path() / "e2e_screens";
}

// Goes depth first and tests an object before its children, so of several objects with one name
// the earliest in the hierarchy wins. Whether an object is active plays no part.
Host::SceneObject* FindByName(Host::SceneObject* object, const std::string& name) {
    if (object->name() == name) return object;
    for (const auto& child : object->children())
        if (auto* found = FindByName(child.get(), name)) return found;
    return nullptr;
}

void Frame(float seconds) {
    Host::Loop::RunFrame(seconds);
}

} // namespace

// ---- launch -------------------------------------------------------------------------------------------

App::App(std::string flow, Launch launch) : m_flow(std::move(flow)) {
    m_folder = PictureRoot() / m_flow;
    std::error_code ignored;
    // Emptied so that pictures of an earlier, longer run do not mix with the new ones. Two flows
    // given the same name would wipe each other's pictures.
    std::filesystem::remove_all(m_folder, ignored);

    // Set before any scene loads, so whatever reads these values while loading finds this flow's
    // and not those left by the last one. The time scale is among them because a flow may end with
    // the slider moved.
    Host::Screen::width = launch.width;
    Host::Screen::height = launch.height;
    Host::Time::timeScale = 1;
    Host::Time::useVirtualRealtime = true;
    Services::Ar::ARPermissions::SetAnswer(launch.permission);
    Services::Java::FhPermissionsPlugin::SetSettingsPageAnswer(launch.settingsPage);
    Services::Java::FhPermissionsPlugin::SetSettingsPageStay(launch.settingsPageSeconds);
    Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
    Services::Localization::LocalizationManager::SetDeviceLanguageOverride(launch.language);
    // The launcher holds its own share of the page list and not `this`. It stays registered after
    // the App is gone, and a late call then still has a list to write to.
    Services::Browser::InAppBrowser::SetLauncher(
        [opened = m_opened](const std::string&, const std::string& url) {
            opened->push_back(url);
            return true;
        });

    Gl();
    Host::RenderPipeline::Install();
    Host::CanvasDraw::Install();
    Services::Text::ImGuiTextBackend::Install();

    for (const std::string& file : {std::string("scenes/AtomTemplates.json"),
                                    std::string("scenes/NotificationBanner.json"), launch.scene}) {
        auto path = Host::Resources::Find(file);
        if (!path) {
            // A constructor cannot use the ASSERT macros, which return from the function with a
            // value expression, so the failure is recorded and m_loaded stays false for the test
            // to assert on.
            ADD_FAILURE() << "no " << file << " in the content folder";
            return;
        }
        const bool main = file == launch.scene;
        auto result = Host::SceneFile::Load(path->string(), main ? Host::SceneFile::Mode::Single
                                                                 : Host::SceneFile::Mode::Additive);
        if (!result) {
            ADD_FAILURE() << file << ": " << result.errors << " errors";
            return;
        }
    }
    m_loaded = true;
}

App::~App() {
    // Taken down in the reverse of the order in which the constructor installed them.
    Services::Text::ImGuiTextBackend::Uninstall();
    Host::CanvasDraw::Uninstall();
    Host::RenderPipeline::Uninstall();
    Host::Renderer::SetActive(nullptr);
    // Components end while the GL context still exists (the electron computer releases its buffers).
    Host::Scene::Clear();
    // Later tests in the same program would otherwise inherit the phone's size.
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}

// ---- time ---------------------------------------------------------------------------------------------

void App::Frames(int count) {
    // The renderer is chosen on each call and dropped afterwards, so frames are drawn only while
    // Drawn is on. Without a GL context the choice is null and the frames run undrawn.
    Host::Renderer::SetActive(m_drawn ? Gl() : nullptr);
    for (int i = 0; i < count; ++i)
        Frame(kStep);
    Host::Renderer::SetActive(nullptr);
}

void App::Seconds(float seconds) {
    int frames = static_cast<int>(seconds / kStep);
    // Rounds up so the whole span is covered: 0.3 s gives 4 frames, which is only 0.25 s, so a
    // fifth is added; 0.5 s is exactly 8 and gets none.
    if (frames * kStep < seconds) ++frames;
    Frames(frames);
}

bool App::LaunchToHud() {
    Host::Scene& scene = Host::Scene::Active();
    auto gone = [&] {
        return !scene.FindObjectOfType<PermissionsLayer>(true) && !scene.FindObjectOfType<SplashLayer>(true);
    };
    if (!Until([&] { return !scene.FindObjectOfType<PermissionsLayer>(true); }, 6)) return false;
    if (auto* splash = scene.FindObjectOfType<SplashLayer>(true)) {
        // The result is ignored on purpose of flow: the tap is sent even if the splash never
        // reports Pushed, and the last wait decides whether the launch succeeded.
        Until([&] { return splash->state() == Halcyra::UI::UILayer::State::Pushed; }, 2);
        TapAt({Host::Screen::width / 2.0f, Host::Screen::height / 2.0f});
    }
    return Until(gone, 4);
}

// ---- finding ------------------------------------------------------------------------------------------

Host::SceneObject* App::Find(const std::string& nameOrPath) const {
    Host::Scene& scene = Host::Scene::Active();
    if (auto* object = scene.Find(nameOrPath)) return object;
    for (const auto& root : scene.roots())
        if (auto* object = FindByName(root.get(), nameOrPath)) return object;
    return nullptr;
}

std::optional<Host::Vector2> App::ScreenPoint(const Host::SceneObject* object, Host::Vector2 at) {
    if (!object) return std::nullopt;
    auto* rect = dynamic_cast<Host::RectTransform*>(object->transform());
    if (!rect) return std::nullopt;
    Host::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corner 0 is the bottom left, 1 the top left and 3 the bottom right, so the two differences
    // are the rect's width and height edges in the world. With corners (0,0), (0,100) and (200,0),
    // `at` {0.5, 0.5} gives (100, 50). Following the edges keeps this right for scaled and rotated
    // rects.
    Host::Vector3 world = corners[0] + (corners[3] - corners[0]) * at.x + (corners[1] - corners[0]) * at.y;
    return Host::RectTransformUtility::WorldToScreenPoint(Host::Canvas::PointerCameraOf(object), world);
}

Host::Rect App::ScreenRect(const Host::SceneObject* object) {
    auto a = ScreenPoint(object, {0, 0});
    auto b = ScreenPoint(object, {1, 1});
    if (!a || !b) return {};
    // The projected corners may come out in swapped order, as on a mirrored rect; min and abs keep
    // the size positive.
    return {std::min(a->x, b->x), std::min(a->y, b->y), std::abs(b->x - a->x), std::abs(b->y - a->y)};
}

bool App::OnScreen(const Host::SceneObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    auto point = ScreenPoint(object);
    // The far edges are excluded: on a screen 540 wide, x = 539.9 is on it and 540 is not. Only
    // the centre is tested, so an object covered by another still passes.
    return point && point->x >= 0 && point->y >= 0 && point->x < Host::Screen::width &&
           point->y < Host::Screen::height;
}

// ---- input ----------------------------------------------------------------------------------------------

void App::Tap(const std::string& nameOrPath, int settle) {
    Tap(Find(nameOrPath), nameOrPath, settle);
}

void App::Tap(const Host::SceneObject* object, const std::string& what, int settle) {
    if (!OnScreen(object)) {
        ADD_FAILURE() << "cannot tap " << what << ": " << (object ? "not on screen" : "no such object");
        return;
    }
    // OnScreen has already found a point for this object, so the optional holds a value here.
    TapAt(*ScreenPoint(object), settle);
}

void App::TapAt(Host::Vector2 pixel, int settle, int finger) {
    // Down and up go into separate frames so the app sees the finger held for one of them. With
    // the default settling a tap takes four frames, a quarter of a second.
    Host::Input::QueueTouch(finger, Host::TouchPhase::Began, pixel);
    Frames(1);
    Host::Input::QueueTouch(finger, Host::TouchPhase::Ended, pixel);
    Frames(1 + settle);
}

void App::Press(const std::string& nameOrPath) {
    if (!OnScreen(nameOrPath)) {
        ADD_FAILURE() << "cannot press '" << nameOrPath << "'";
        return;
    }
    // Remembered so that Release lifts the finger at the same pixel even if the object has moved
    // in between.
    m_pressed = *ScreenPoint(nameOrPath);
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, m_pressed);
    Frames(1);
}

void App::Release(int settle) {
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, m_pressed);
    Frames(1 + settle);
}

void App::Drag(Host::Vector2 from, Host::Vector2 to, int moveFrames, int settle) {
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
        // The steps are equal and the last lands exactly on `to`: 600 pixels over 6 frames move
        // 100 a frame. The cast keeps the fraction from becoming an integer division.
        Host::Input::QueueTouch(0, Host::TouchPhase::Moved, from + (to - from) * (float(i) / moveFrames));
        Frames(1);
    }
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, to);
    Frames(1 + settle);
}

void App::Back(int settle) {
    Host::Input::QueueKey(Host::KeyCode::Escape, true);
    Frames(1);
    Host::Input::QueueKey(Host::KeyCode::Escape, false);
    Frames(1 + settle);
}

void App::Pause() {
    Host::Loop::SetPaused(true);
    Frames(1);
}

void App::Resume() {
    Host::Loop::SetPaused(false);
    Frames(1);
}

// ---- the picker and placement ----------------------------------------------------------------------

Host::SceneObject* App::PickerCell(int atomicNumber) {
    if (!AtomManager::self || !AtomManager::self->atomList) return nullptr;
    const Host::SceneObject* list = AtomManager::self->atomList->sceneObject();
    auto inList = [&](const Host::SceneObject* cell) {
        auto* rect = static_cast<Host::RectTransform*>(list->transform());
        // Two opposite points a tenth in from the corners stand for the whole cell. One flush with
        // the list's edge still counts, while one cut by more than that margin does not.
        for (Host::Vector2 corner : {Host::Vector2(0.1f, 0.1f), Host::Vector2(0.9f, 0.9f)}) {
            auto point = ScreenPoint(cell, corner);
            if (!point || !Host::RectTransformUtility::RectangleContainsScreenPoint(
                              rect, *point, Host::Canvas::PointerCameraOf(list)))
                return false;
        }
        return true;
    };
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>()) {
        // Rows holding another kind of item are passed over.
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row) continue;
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            if (!row->AtomItems[cell] || row->AtomItems[cell]->atomicNumberInt != atomicNumber ||
                !view->borders[cell])
                continue;
            Host::SceneObject* object = view->borders[cell]->sceneObject();
            // The first cell with this number settles the answer: if it is partly hidden the
            // result is null, which tells ScrollPickerTo to keep dragging.
            return OnScreen(object) && inList(object) ? object : nullptr;
        }
    }
    return nullptr;
}

// +1 when the element's row lies below the list's middle (the content must move up), -1 above it.
// A row without a view lies beyond the rows that have one, in atomic number order.
float PickerDirection(const Host::SceneObject* list, int atomicNumber) {
    const float middle = App::ScreenPoint(list)->y;
    // Starts above any atomic number. If no row has a view it stays there, and the answer at the
    // end is -1.
    int lowest = 1000;
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>()) {
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row) continue;
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            if (!row->AtomItems[cell] || !view->borders[cell]) continue;
            const int number = row->AtomItems[cell]->atomicNumberInt;
            lowest = std::min(lowest, number);
            // Screen y grows upwards, so a smaller y means the cell is below the middle.
            if (number == atomicNumber)
                return App::ScreenPoint(view->borders[cell]->sceneObject())->y < middle ? 1.0f : -1.0f;
        }
    }
    // Reached when no view shows the element. With elements 11 to 30 in view, 47 is greater than
    // 11 and must lie further down, giving 1; 6 is less and lies above, giving -1.
    return atomicNumber > lowest ? 1.0f : -1.0f;
}

Host::SceneObject* App::ScrollPickerTo(int atomicNumber) {
    if (!AtomManager::self || !AtomManager::self->atomList) return nullptr;
    const Host::SceneObject* list = AtomManager::self->atomList->sceneObject();
    // The limit ends the search for an element that the list does not hold.
    for (int drag = 0; drag < 16; ++drag) {
        if (auto* cell = PickerCell(atomicNumber)) return cell;
        // Worked out anew for each drag, so a fling that carries the row past the view is answered
        // by a drag the other way.
        const float direction = PickerDirection(list, atomicNumber);
        // For direction 1 the finger goes from 0.3 to 0.7 of the list's height, pulling the
        // content up; for -1 it goes from 0.7 to 0.3.
        auto from = ScreenPoint(list, {0.5f, 0.5f - 0.2f * direction});
        auto to = ScreenPoint(list, {0.5f, 0.5f + 0.2f * direction});
        if (!from || !to) return nullptr;
        Drag(*from, *to, 8, 0);
        // The outcome is not used: the cell may come into view and move on during the fling, so
        // the next pass looks again once the list is at rest.
        Until([&] { return PickerCell(atomicNumber) != nullptr; }, 1);
        Frames(8); // let a fling come to rest before tapping
    }
    return PickerCell(atomicNumber);
}

void App::PlaceAtom(int atomicNumber) {
    using State = Halcyra::UI::UILayer::State;
    const int before = AtomCount();
    Tap("AddButton");
    if (!Until([&] { return LayerState("AtomListLayer") == State::Pushed; }, 2)) {
        ADD_FAILURE() << "the add button did not open the picker";
        return;
    }
    // A null cell makes Tap record the failure and touch nothing; the count check below then ends
    // the placement.
    Tap(ScrollPickerTo(atomicNumber), "the cell of element " + std::to_string(atomicNumber));
    // The new atom counts as soon as its placement starts, and selectedController points to it
    // until it is put down.
    if (AtomCount() != before + 1 || !AtomManager::selectedController) {
        ADD_FAILURE() << "the cell of element " << atomicNumber << " started no placement";
        return;
    }
    if (!Until([&] { return LayerState("PlacementPrompt") == State::Pushed; }, 2)) {
        ADD_FAILURE() << "no placement prompt";
        return;
    }
    TapAt({Host::Screen::width / 2.0f, Host::Screen::height * 0.4f});
    // The placement is over when the selection is cleared, so that is what is waited for and not a
    // change in the count.
    if (!Until([] { return !AtomManager::selectedController; }, 2))
        ADD_FAILURE() << "the tap left no atom standing";
}

// ---- state ----------------------------------------------------------------------------------------------

std::optional<Halcyra::UI::UILayer::State> App::LayerState(const std::string& nameOrPath) const {
    auto* layer = Get<Halcyra::UI::UILayer>(nameOrPath);
    if (!layer) return std::nullopt;
    return layer->state();
}

bool App::Showing(const std::string& nameOrPath) const {
    auto state = LayerState(nameOrPath);
    // An empty state equals neither value, so a missing layer reads as not showing. A mistyped
    // name does too, and would let a check for false pass.
    return state == Halcyra::UI::UILayer::State::Pushed || state == Halcyra::UI::UILayer::State::Pushing;
}

int App::HapticTicks() {
    // A running count that App does not reset; compare it with a value read earlier in the flow.
    return Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
}

int App::BackgroundRequests() {
    return Services::Java::DesktopActivity::Current()->moveTaskToBackCount();
}

int AtomCount() {
    return static_cast<int>(AtomManager::GetAtoms().size());
}

// ---- pictures -----------------------------------------------------------------------------------------

std::optional<Host::Bitmap> App::Picture() {
    // The same zero-length frame with or without GL, so pictures never change a flow's timing.
    Host::Renderer* gl = Gl();
    Host::Renderer::SetActive(gl);
    Frame(0);
    std::optional<Host::Bitmap> picture;
    // Read while the renderer is still active, straight after the frame that drew the picture.
    if (gl) picture = gl->ReadPixels();
    Host::Renderer::SetActive(nullptr);
    return picture;
}

bool App::Shot(const std::string& step) {
    std::optional<Host::Bitmap> picture = Picture();
    // Stored even when empty, so lastShot never hands back the picture of an earlier step.
    m_lastShot = picture;
    if (!picture) return false;
    std::filesystem::create_directories(m_folder);
    char name[16];
    // The number rises only when there is a picture, so the files count up without gaps: the
    // third, for step "cancelled", becomes 03-cancelled.png.
    std::snprintf(name, sizeof name, "%02d-", ++m_shots);
    return picture->WritePng((m_folder / (name + step + ".png")).string());
}

} // namespace E2e
