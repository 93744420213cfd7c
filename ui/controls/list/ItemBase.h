#pragma once
// The data of one row of a recycling list: its height, its events and what it shows. A list shows an
// item through a view of the item's preferredView type, reused for other items of that type; the
// item writes its data into the view (SyncTo). Items are shared plain objects (std::shared_ptr).
//
// Height changes animate on the framework's per-frame tick (HalcyraLifecycle::Update): each
// SetHeight call queues one change and adds one subscription of the step; an idle step removes one.

#include "framework/input/Interaction.h"
#include "framework/interpolators/Interpolators.h"
#include "host/Event.h"
#include "ui/core/sequences/ItemFilter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace Halcyra::UI::List {

class ViewBase;
class VidaList;

class ItemBase {
    // What every layout reads of every item, first, so a pass over many items stays in cache.
    float m_height = 0;
    int m_listLinks = 0; // lists linking the item to one of their views (a layout shortcut)

public:
    // One queued height change.
    struct Target {
        Target(float height, std::shared_ptr<BaseInterpolator> interpolator, float seconds)
            : interpolator(std::move(interpolator)), height(height), seconds(seconds) {}
        std::shared_ptr<BaseInterpolator> interpolator; // none: linear
        float height;                                   // the height to reach
        float seconds;                                  // duration
    };

    ItemBase(std::string identifier, float height);
    virtual ~ItemBase();
    ItemBase(const ItemBase&) = delete;
    ItemBase& operator=(const ItemBase&) = delete;

    // Raised by Press and Hold (the list calls them on a tap and a long press).
    Host::Event<ItemBase*, const Input::InteractionPtr&> OnPressed;
    Host::Event<ItemBase*, const Input::InteractionPtr&> OnHeld;
    // Raised by Destroy; the list holding the item removes it.
    Host::Event<ItemBase*> OnDestroyed;
    // The item's event sequence (stored); the list does not raise it.
    Sequences::ItemSequence itemSequence;

    const std::string& identifier() const { return m_identifier; }
    // Current height in canvas units.
    float height() const { return m_height; }
    // Unique, from the toolkit's id counter.
    int32_t id() const { return m_id; }
    bool isAnimatingHeightChange() const { return m_target.has_value(); }
    // Counts every change of any item's height, so lists know when the heights they copied are stale.
    static uint64_t heightRevision();
    // The views showing the item (at most one when only a list shows it).
    const std::vector<Host::Ref<ViewBase>>& views() const { return m_views; }

    // The concrete view type that shows this item.
    virtual std::type_index preferredView() const = 0;
    // Declared for subclasses; the list does not use it. Base: none.
    virtual std::vector<std::type_index> compatibleViews() const { return {}; }
    // Raises OnPressed / OnHeld.
    virtual void Press(const Input::InteractionPtr& interaction);
    virtual void Hold(const Input::InteractionPtr& interaction);
    // Writes the item's data into `view`; ignores a view of another type.
    virtual void SyncTo(ViewBase* view) = 0;
    // The item as one line of text (a dropdown's simplified selection row). Base: the identifier.
    virtual std::string ToString() const { return m_identifier; }
    // Ends the item: drops one animation subscription, then raises OnDestroyed.
    virtual void Destroy();

    // SyncTo every view showing the item, in order (after changing the item's data).
    void Sync();
    // Queues a change to `height` over `seconds` (none for the interpolator: linear). `supplant`
    // first drops the queue and the change in progress, where it stands.
    void SetHeight(float height, float seconds = 0, std::shared_ptr<BaseInterpolator> interpolator = nullptr,
                   bool supplant = false);
    // Binds a live view of exactly the preferredView type that is not bound yet: syncs it, sizes it
    // to the height, and tells both sides. Anything else does nothing.
    void AttachView(ViewBase* view);
    // Unbinds a view bound to the item; anything else does nothing.
    void DetachView(ViewBase* view);

protected:
    // After a view was attached / before one is detached. Base: nothing.
    virtual void OnViewAttached() {}
    virtual void OnViewDetached() {}
    // After each step of a height change: `lerp` the interpolated fraction, `linear` the time fraction.
    virtual void OnAnimateHeightChange(float lerp, float linear) {}
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

private:
    friend class VidaList;
    friend struct ItemBaseFields;
    void AnimateStep();
    void Subscribe();
    void Unsubscribe();

    std::string m_identifier;
    int32_t m_id = 0;
    std::vector<Target> m_queue; // first in, first out; rarely more than a few
    std::optional<Target> m_target;
    float m_reference = 0;
    float m_timer = 0;
    std::vector<Host::Ref<ViewBase>> m_views;
    int m_subscriptions = 0; // steps subscribed to the per-frame tick
};

} // namespace Halcyra::UI::List
