#pragma once
// A list scene for the list tests: an 800 x 600 overlay canvas (one canvas unit per pixel) holding a
// 300 x 600 list at its left edge, items of a test kind shown by a test view with one image child,
// and a driver of the framework's per-frame tick.
#include "framework/core/HalcyraLifecycle.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Reflect.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/VidaList.h"
#include "ui/controls/list/ViewBase.h"
#include "ui/core/UITestScene.h"

#include <memory>
#include <string>
#include <vector>

namespace ListTest {

using Halcyra::UI::List::ItemBase;
using Halcyra::UI::List::VidaList;
using Halcyra::UI::List::ViewBase;

// A view with one image child ("Image") and a count of its hooks.
class TestView : public ViewBase {
public:
    Host::Image* image = nullptr;
    std::string shown;
    int created = 0, attached = 0, detached = 0;

protected:
    void CreateComponents() override {
        ++created;
        auto* child = Host::SceneObject::Create("Image", sceneObject(), true);
        auto* rect = static_cast<Host::RectTransform*>(child->transform());
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        image = child->AddComponent<Host::Image>();
    }
    void OnItemAttached() override { ++attached; }
    void OnItemDetached() override { ++detached; }
};

// A second kind of view, for items that want another pool.
class OtherView : public TestView {};

class TestItem : public ItemBase {
public:
    TestItem(std::string identifier, float height) : ItemBase(std::move(identifier), height) {}
    std::string text;
    int syncs = 0;
    std::type_index preferredView() const override { return typeid(TestView); }
    void SyncTo(ViewBase* view) override {
        auto* v = dynamic_cast<TestView*>(view);
        if (!v || typeid(*v) != typeid(TestView)) return;
        ++syncs;
        v->shown = text.empty() ? identifier() : text;
    }
};

class OtherItem : public ItemBase {
public:
    OtherItem(std::string identifier, float height) : ItemBase(std::move(identifier), height) {}
    std::type_index preferredView() const override { return typeid(OtherView); }
    void SyncTo(ViewBase* view) override {
        if (auto* v = dynamic_cast<OtherView*>(view)) v->shown = identifier();
    }
};

// Opens the list's protected members to the tests.
class OpenList : public VidaList {
public:
    using VidaList::GetView;
    using VidaList::layoutOffset;
    using VidaList::Pop;
    using VidaList::Push;
    using VidaList::RecycleView;
    int selectHooks = 0;

protected:
    void OnSelectItem() override { ++selectHooks; }
};

inline std::shared_ptr<TestItem> Item(const std::string& identifier, float height = 100) {
    return std::make_shared<TestItem>(identifier, height);
}

struct ListScene {
    UITestScene scene;
    Host::SceneObject* listObject = nullptr;
    OpenList* list = nullptr;
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();

    // `configure` runs on the list before it wakes (its stored settings).
    template <class F> explicit ListScene(F configure, Host::Rect pixels = {0, 0, 300, 600}) {
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        Host::SceneObject::Create("Tick")->AddComponent<Halcyra::HalcyraUpdate>();
        listObject = scene.Panel("List", pixels);
        list = listObject->AddComponent<OpenList>();
        configure(*list);
        scene.Activate();
    }
    ListScene() : ListScene([](VidaList&) {}) {}
    ~ListScene() { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }

    static void Frame() { UITestScene::Frame(); }
    // Items of `height` named "0", "1", ... added to the list, laid out in the next frame.
    std::vector<std::shared_ptr<TestItem>> Fill(int n, float height = 100) {
        std::vector<std::shared_ptr<TestItem>> items;
        for (int i = 0; i < n; ++i) {
            items.push_back(Item(std::to_string(i), height));
            list->AddItem(items.back());
        }
        Frame();
        return items;
    }
    // The view showing `item`, or nullptr.
    TestView* ViewOf(const std::shared_ptr<TestItem>& item) const {
        return dynamic_cast<TestView*>(list->LinkedView(item.get()));
    }
    // Every view object the list made (linked or pooled).
    std::vector<ViewBase*> AllViews() const { return listObject->GetComponentsInChildren<ViewBase>(true); }
    // Screen point of a spot `fromTop` canvas units below the list's top edge, 50 in from its left.
    Host::Vector2 Below(float fromTop) const { return {50, 600 - fromTop}; }
};

// The view a list shows `item` in, as a V (none when unshown or of another type).
template <class V> V* Shown(ListScene& s, const std::shared_ptr<Halcyra::UI::List::ItemBase>& item) {
    return dynamic_cast<V*>(s.list->LinkedView(item.get()));
}

} // namespace ListTest
