/*
 * Keeps a list item's height and passes height and content on to its attached views. AttachView
 * fills a view, sizes it and links it back to the item. SetHeight only queues a target and
 * subscribes AnimateStep to the update event; the steps then move the height, resize the views and
 * unsubscribe once the queue is empty. Loops over the views run on a copy, so the list may change
 * while a view is being called.
 */
#include "ui/controls/list/ItemBase.h"

#include "framework/core/HalcyraLifecycle.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/World.h"
#include "ui/controls/list/ViewBase.h"
#include "ui/core/Vida.h"

#include <algorithm>

namespace Halcyra::UI::List {

namespace {
// Shared by all items and raised on each animated height step, so a caller can compare it with a
// remembered number to learn whether some height has moved.
uint64_t revision = 0;
Host::WorldReset reset{"Halcyra.UI.List.ItemBase", [] { revision = 0; }};
} // namespace

uint64_t ItemBase::heightRevision() {
    return revision;
}

ItemBase::ItemBase(std::string identifier, float height)
    : m_height(height), m_identifier(std::move(identifier)), m_id(Vida::GetID()) {}

ItemBase::~ItemBase() {
    // The tick and the views hold plain pointers to the item: let go of both.
    while (m_subscriptions > 0)
        Unsubscribe();
    for (const auto& view : std::vector<Host::Ref<ViewBase>>(m_views))
        if (view && view->item() == this) view->DetachItem();
}

void ItemBase::Press(const Input::InteractionPtr& interaction) {
    OnPressed.Invoke(this, interaction);
}

void ItemBase::Hold(const Input::InteractionPtr& interaction) {
    OnHeld.Invoke(this, interaction);
}

// Frees nothing itself; listeners of OnDestroyed decide what happens to the item.
void ItemBase::Destroy() {
    Unsubscribe();
    OnDestroyed.Invoke(this);
}

void ItemBase::Sync() {
    for (const auto& view : std::vector<Host::Ref<ViewBase>>(m_views))
        if (view) SyncTo(view.get());
}

// ---- views ----------------------------------------------------------------------------------------------

void ItemBase::AttachView(ViewBase* view) {
    // The type must match exactly: a class derived from the preferred view is refused, and so is a
    // view already attached.
    if (!view || std::type_index(typeid(*view)) != preferredView()) return;
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
    std::erase_if(m_views, [](const Host::Ref<ViewBase>& v) { return !v; }); // destroyed views
    m_views.emplace_back(view);
    // Syncing and resizing may destroy the view, hence the test after each.
    Host::Ref<ViewBase> alive(view);
    SyncTo(view);
    if (!alive) return;
    view->SetHeight(m_height);
    if (!alive) return;
    view->AttachItem(this);
    OnViewAttached();
    if (m_views.size() == 1 && alive)
        for (const auto& graphic : view->graphics())
            if (graphic) graphic->SetMaterialDirty();
}

void ItemBase::DetachView(ViewBase* view) {
    if (!view) return;
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end()) return;
    // Runs while the view is still listed and linked; the link and the list entry go afterwards.
    OnViewDetached();
    Host::Ref<ViewBase> alive(view);
    if (alive) view->DetachItem();
    std::erase(m_views, view);
}

// ---- height changes
// ----------------------------------------------------------------------------------------

void ItemBase::SetHeight(float height, float seconds, std::shared_ptr<BaseInterpolator> interpolator,
                         bool supplant) {
    // Drops the waiting targets and the running one. The height stays where it is: supplanting a
    // move from 0 to 100 at 40 starts the new one from 40.
    if (supplant) {
        m_queue.clear();
        m_target.reset();
    }
    m_queue.emplace_back(height, std::move(interpolator), seconds);
    Subscribe();
}

// The count lets the destructor remove every subscription, and makes Unsubscribe do nothing on an
// idle item.
void ItemBase::Subscribe() {
    HalcyraLifecycle::Update += Host::Delegate(this, &ItemBase::AnimateStep);
    ++m_subscriptions;
}

void ItemBase::Unsubscribe() {
    if (m_subscriptions == 0) return;
    HalcyraLifecycle::Update -= Host::Delegate(this, &ItemBase::AnimateStep);
    --m_subscriptions;
}

void ItemBase::AnimateStep() {
    // Taking up a target uses a step of its own: it records the starting height and clears the
    // timer, and movement begins with the next call.
    if (!m_target) {
        if (m_queue.empty()) {
            Unsubscribe();
            return;
        }
        m_target = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        m_reference = m_height;
        m_timer = 0;
        return;
    }
    m_timer += Host::Time::unscaledDeltaTime;
    const Target& target = *m_target;
    // A duration of zero or less finishes at once and avoids the division.
    float linear = target.seconds > 0 ? std::min(m_timer / target.seconds, 1.0f) : 1.0f;
    float lerp = target.interpolator ? target.interpolator->Interpolate(linear) : linear;
    // From 100 to 200 in 0.5 seconds without an interpolator, 0.125 seconds give 0.25 and a height
    // of 125. An interpolator's overshoot is cut here, but OnAnimateHeightChange gets the uncut
    // factor.
    m_height = m_reference + (target.height - m_reference) * std::clamp(lerp, 0.0f, 1.0f);
    ++revision;
    for (const auto& view : std::vector<Host::Ref<ViewBase>>(m_views))
        if (view) view->SetHeight(m_height);
    OnAnimateHeightChange(lerp, linear);
    // The exact comparison works because both the cap and the zero-duration case yield exactly 1.
    if (linear == 1.0f) m_target.reset();
}

} // namespace Halcyra::UI::List

namespace Halcyra::UI::List {
struct ItemBaseFields {
    // Registers stored state and two callable methods; the queue and running target are left out.
    static void Describe(Host::Reflect::ClassBuilder<ItemBase>& c) {
        c.Field("identifier", &ItemBase::m_identifier);
        c.Field("height", &ItemBase::m_height);
        c.Field("id", &ItemBase::m_id);
        c.Field("itemSequence", &ItemBase::itemSequence);
        c.Method("Sync", &ItemBase::Sync);
        c.Method("Destroy", &ItemBase::Destroy);
    }
};
} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::ItemBase, "Halcyra.UI.List.ItemBase", void) {
    Halcyra::UI::List::ItemBaseFields::Describe(c);
}
