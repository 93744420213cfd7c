// The recycling list. Index: 1. content  2. selection  3. sorting  4. views and links  5. layout
//                        6. scrollbar  7. input and inertia  8. lifecycle  9. reflection
#include "ui/controls/list/VidaList.h"

#include "host/input/Input.h"

#include "framework/log/LogManager.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/ui/Canvas.h"
#include "ui/core/Vida.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Halcyra::UI::List {

namespace {
using Log::LogManager;
} // namespace

// The keys are the same names VidaListFields::Describe gives to c.Field, so a renamed or added
// setting has to be changed in both places. The map is a function-local static, built on the first
// call and shared by later ones, and its views point at string literals, which live as long as the
// program.
const std::map<std::string_view, std::string_view>& VidaList::Tooltips() {
    static const std::map<std::string_view, std::string_view> tooltips{
        {"selectionModeAtStart", "The selection mode for this list."},
        {"allowEmptySelection", "If true, the list will allow its selection to be empty."},
        {"hideSelected", "If true, the list will not draw items that are selected."},
        {"longPressSeconds",
         "The number of seconds before a stationary interaction registers a long press on an item."},
        {"pointerDeadzone", "The number of pixels a pointer must move to be considered not stationary."},
        {"margin", "The clipped pixel space between items and the edges of the list."},
        {"padding", "The pixel space between items and the edges of the list."},
        {"itemSpacing", "The pixel space between each item."},
        {"scrollbar", "Describes when the list should display a scrollbar."},
        {"scrollbarPosition", "The scrollbar's position."},
        {"scrollSpeedMultiplier",
         "Coefficient of scrolling speed. 1f represents 1:1 input movement to scroll "
         "ratio. 2f represents 1:2 ratio (scroll speed doubled)."},
    };
    return tooltips;
}

VidaList::VidaList() = default;
VidaList::~VidaList() = default;

// ---- 1. content ------------------------------------------------------------------------------------------

std::shared_ptr<ItemBase> VidaList::operator[](int index) const {
    // The index is checked before the cast to size_t, where a negative value would turn into a
    // huge one. For an empty list no index passes, and the message reads "outside 0..-1".
    if (index < 0 || index >= count())
        throw std::out_of_range("VidaList: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(count() - 1));
    return m_items[static_cast<size_t>(index)];
}

void VidaList::Set(int index, std::shared_ptr<ItemBase> item) {
    if (index < 0 || index >= count())
        throw std::out_of_range("VidaList: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(count() - 1));
    auto& entry = m_items[static_cast<size_t>(index)];
    // The old entry is uncounted before it is overwritten and the new one counted after, so
    // m_itemCounts keeps matching m_items. Track also marks the copied heights stale, which a swap
    // of the same length would not show by size alone. Null entries are allowed on both sides.
    Track(entry.get(), -1);
    entry = std::move(item);
    Track(entry.get(), +1);
}

std::shared_ptr<ItemBase> VidaList::operator[](std::string_view identifier) const {
    for (const auto& item : m_items)
        if (item && item->identifier() == identifier) return item;
    return nullptr;
}

// Replaces each entry whose identifier matches, not just the first, with the same item. Putting
// one item in several places is what m_duplicateItems counts, and Layout then leaves its fast
// path.
void VidaList::Set(std::string_view identifier, const std::shared_ptr<ItemBase>& item) {
    for (auto& entry : m_items) {
        if (!entry || entry->identifier() != identifier) continue;
        Track(entry.get(), -1);
        entry = item;
        Track(entry.get(), +1);
    }
}

// Keeps the number of times each item stands in m_items, so HasItem needs no walk, and the number
// of distinct items that stand there more than once. Adding an item a second time moves n from 1
// to 2 and raises m_duplicateItems; a third time moves it from 2 to 3 and changes nothing; it
// drops again only when n returns to 1. Code that changes m_items has to call this, or reset the
// counts as ClearList does.
void VidaList::Track(ItemBase* item, int delta) {
    m_hotValid = false;
    if (!item) return;
    int& n = m_itemCounts[item];
    const int before = n;
    n += delta;
    if (before <= 1 && n > 1) ++m_duplicateItems;
    if (before > 1 && n <= 1) --m_duplicateItems;
    if (n <= 0) m_itemCounts.erase(item);
}

void VidaList::AddItem(const std::shared_ptr<ItemBase>& item) {
    // A null item or one already in the list is ignored, so this method never creates duplicates;
    // only the Set overloads can.
    if (!item || HasItem(item)) return;
    PoolFor(item->preferredView());
    m_items.push_back(item);
    Track(item.get(), +1);
    // Removing an item leaves its subscription in place, so one that is removed and added again
    // would be subscribed twice. Taking the delegate off first keeps it to one.
    item->OnDestroyed -= Host::Delegate(this, &VidaList::OnItemDestroyed);
    item->OnDestroyed += Host::Delegate(this, &VidaList::OnItemDestroyed);
    // With empty selection forbidden, the item that ends the emptiness of the list becomes the
    // selection. It is already in m_items and tracked here, so the hook and the event raised by
    // SelectItem find it in the list.
    if (!allowEmptySelection && m_items.size() == 1) SelectItem(item);
    RefreshLayout(false);
}

bool VidaList::HasItem(const std::shared_ptr<ItemBase>& item) const {
    return item && m_itemCounts.count(item.get()) > 0;
}

bool VidaList::HasItem(const std::type_info* type, std::optional<std::string_view> identifier) const {
    // ItemBase itself is abstract, so an exact match is always a strict subclass.
    if (!type || !identifier) return false;
    // Compares the exact dynamic type: an item of a class derived from the one asked for does not
    // match. The identifier has to match on the same item.
    for (const auto& item : m_items)
        if (item && typeid(*item) == *type && item->identifier() == *identifier) return true;
    return false;
}

bool VidaList::HasItem(int32_t id) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [id](const auto& item) { return item && item->id() == id; });
}

int VidaList::IndexOf(const std::shared_ptr<ItemBase>& item) const {
    if (!item) return -1;
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

void VidaList::RemoveAt(size_t index) {
    // The local copy keeps the item alive once its entry is gone, as Pop still needs it to detach
    // the view. The callers check the index and ask for the layout themselves.
    std::shared_ptr<ItemBase> item = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    Track(item.get(), -1);
    Pop(item);
}

void VidaList::RemoveItem(const std::shared_ptr<ItemBase>& item) {
    int index = IndexOf(item);
    if (index < 0) return;
    RemoveAt(static_cast<size_t>(index));
    RefreshLayout(false);
}

void VidaList::RemoveItem(int32_t id) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [id](const auto& item) { return item && item->id() == id; });
    if (it == m_items.end()) return;
    std::shared_ptr<ItemBase> item = *it;
    RemoveAt(static_cast<size_t>(it - m_items.begin()));
    // The item has left the list before it is destroyed, so if its destruction raises OnDestroyed,
    // OnItemDestroyed finds no entry and does not remove it a second time. The copy in item keeps
    // the object valid for the call. Unlike this overload, the one taking an item only removes and
    // does not destroy.
    item->Destroy();
    RefreshLayout(false);
}

void VidaList::RemoveItem(std::string_view identifier) {
    auto it = std::find_if(m_items.begin(), m_items.end(), [identifier](const auto& item) {
        return item && item->identifier() == identifier;
    });
    if (it == m_items.end()) return;
    std::shared_ptr<ItemBase> item = *it;
    RemoveAt(static_cast<size_t>(it - m_items.begin()));
    item->Destroy();
    RefreshLayout(false);
}

void VidaList::ClearList() {
    // As RemoveItem(item) on each, first to last, without moving the rest of the list each time.
    Items removed = std::move(m_items);
    // A moved-from vector is only guaranteed to be in a valid state, not an empty one, hence the
    // clear. The list and its counts are empty before the first Pop, so a hook that runs while a
    // view is detached already sees an empty list.
    m_items.clear();
    m_itemCounts.clear();
    m_duplicateItems = 0;
    m_hotValid = false;
    for (const auto& item : removed)
        if (item) Pop(item);
    RefreshLayout(false);
}

// ---- 2. selection ---------------------------------------------------------------------------------------

bool VidaList::IsSelected(const ItemBase* item) const {
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [item](const auto& s) { return s.get() == item; });
}

// Works as a toggle: selecting a selected item deselects it. In single mode a new item replaces
// the old one; otherwise it is appended, so m_selection is in the order of selecting. With A
// selected and empty selection forbidden, selecting A again returns early and raises no event.
void VidaList::SelectItem(const std::shared_ptr<ItemBase>& item) {
    if (!item) return;
    auto it = std::find(m_selection.begin(), m_selection.end(), item);
    if (it != m_selection.end()) {
        if (!allowEmptySelection && m_selection.size() == 1) return;
        m_selection.erase(it);
    } else {
        if (m_selectionMode == SelectionMode::SingleSelect) m_selection.clear();
        m_selection.push_back(item);
    }
    // The virtual hook runs before the event, so a subclass has brought itself up to date, as
    // VidaDropdown does with its row, by the time listeners are told.
    OnSelectItem();
    OnSelectionChanged.Invoke(GetSelection());
}

void VidaList::SelectItem(int index) {
    // The two ends are treated differently: a negative index throws, while one past the end is
    // ignored, so selecting in a list that is still empty does nothing.
    if (index < 0) throw std::out_of_range("VidaList: index " + std::to_string(index) + " is negative");
    if (index >= count()) return;
    SelectItem(m_items[static_cast<size_t>(index)]);
}

void VidaList::SetSelectionMode(SelectionMode mode) {
    if (mode == m_selectionMode) return;
    if (mode == SelectionMode::SingleSelect && m_selection.size() > 1) {
        // Single mode can hold one item at most, so the one selected earliest is kept and the rest
        // dropped. Listeners are told only when something was dropped.
        m_selection.resize(1);
        OnSelectionChanged.Invoke(GetSelection());
    }
    m_selectionMode = mode;
}

// ---- 3. sorting -------------------------------------------------------------------------------------------

void VidaList::Sort(bool stable) {
    m_hotValid = false;
    if (stable) {
        // An insertion sort: each comparable item moves forward past empty entries and past items
        // it compares less than. It stops at an equal one, which keeps equal items in their order.
        // For 3, 1, 2 the steps give 1, 3, 2 and then 1, 2, 3. Items that are not comparable are
        // never picked up, though others may pass them.
        for (size_t i = 0; i < m_items.size(); ++i) {
            auto* comparable = dynamic_cast<const IComparableItem*>(m_items[i].get());
            if (!comparable) continue;
            std::shared_ptr<ItemBase> moving = m_items[i];
            size_t j = i;
            while (j > 0 && (!m_items[j - 1] || comparable->CompareTo(*m_items[j - 1]) < 0)) {
                m_items[j] = std::move(m_items[j - 1]);
                --j;
            }
            m_items[j] = std::move(moving);
        }
    } else {
        // An empty entry counts as incomparable too, since the cast of a null pointer gives null.
        // This check comes first because the comparison below casts to a reference, which throws
        // std::bad_cast on a wrong type. A list of one entry needs no comparison and is let
        // through.
        auto incomparable = std::find_if(m_items.begin(), m_items.end(), [](const auto& item) {
            return !dynamic_cast<const IComparableItem*>(item.get());
        });
        if (incomparable != m_items.end() && m_items.size() > 1) {
            LogManager::LogError(
                "VidaList - Sort - \"{0}\" holds an item that cannot be compared; the order is kept",
                sceneObject()->name());
        } else {
            std::sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
                return dynamic_cast<const IComparableItem&>(*a).CompareTo(*b) < 0;
            });
        }
    }
    RefreshLayout(false);
}

void VidaList::Sort(const Comparer& comparer) {
    m_hotValid = false;
    if (comparer)
        std::sort(m_items.begin(), m_items.end(), [&](const auto& a, const auto& b) {
            // Empty entries come first: null against an item is less, an item against null is not,
            // and two nulls are equal. The comparer must give a consistent strict order, as
            // std::sort requires one. Without a comparer the order stays and only a layout is
            // asked for.
            return a && b ? comparer(*a, *b) < 0 : static_cast<bool>(b);
        });
    RefreshLayout(false);
}

// ---- 4. views and links --------------------------------------------------------------------------------

VidaList::Link* VidaList::FindLink(const ItemBase* item) {
    // m_listLinks counts the links an item has in lists, raised by Push and lowered by Unlink and
    // OnDestroy. Zero means no list shows the item, which spares the search for the many items out
    // of view. The returned pointer goes into m_links and is valid only until that vector changes.
    if (!item || item->m_listLinks == 0) return nullptr;
    for (auto& link : m_links)
        if (link.item.get() == item) return &link;
    return nullptr;
}

ViewBase* VidaList::LinkedView(const ItemBase* item) const {
    Link* link = const_cast<VidaList*>(this)->FindLink(item);
    return link ? link->view.get() : nullptr;
}

// Returns a copy, so callers can loop over it while selecting, pressing or holding an item adds or
// removes links. The shared pointers in it keep the items alive for the length of the loop.
std::vector<std::pair<std::shared_ptr<ItemBase>, ViewBase*>> VidaList::Links() const {
    std::vector<std::pair<std::shared_ptr<ItemBase>, ViewBase*>> out;
    for (const auto& link : m_links)
        out.emplace_back(link.item, link.view.get());
    return out;
}

size_t VidaList::PooledViewCount(std::type_index viewType) const {
    // Counts idle views only; those linked to an item are not in the pool. Looking up with find
    // leaves the pools untouched for a type that has none.
    auto it = m_views.find(viewType);
    return it == m_views.end() ? 0 : it->second.size();
}

void VidaList::Unlink(const ItemBase* item) {
    auto it =
        std::find_if(m_links.begin(), m_links.end(), [item](const Link& l) { return l.item.get() == item; });
    if (it == m_links.end()) return;
    // The count is lowered before the erase, since the link may hold the last reference to the
    // item.
    --it->item->m_listLinks;
    m_links.erase(it);
}

// Makes a view from its registered type as a child object of the list. Returns null, with an error
// logged, when the type is not registered or the component made is not a view; in the second case
// the new object is destroyed again so that nothing stray stays under the list.
ViewBase* VidaList::CreateView(std::type_index viewType) {
    const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(viewType);
    if (!info || !info->addTo) {
        LogManager::LogError(
            "VidaList - GetView - the view type {0} is not a registered component (\"{1}\", {2})",
            info ? info->fullName : std::string(viewType.name()), sceneObject()->name(), ClassName());
        return nullptr;
    }
    auto* object = Host::SceneObject::Create(info->ShortName(), sceneObject(), true);
    auto* view = dynamic_cast<ViewBase*>(info->addTo(object));
    if (!view) {
        LogManager::LogError("VidaList - GetView - {0} is not a view (\"{1}\", {2})", info->fullName,
                             sceneObject()->name(), ClassName());
        Host::DestroyImmediate(object);
        return nullptr;
    }
    view->Setup(this);
    // What CreateComponents added was not there when the view woke: both sides take it in now.
    view->UpdateComponentReferences();
    // The references are refreshed before the hidden and selectable states are passed on, so that
    // those states also reach the components that were just added.
    UpdateComponentReferences();
    // A view made while the list is hidden (a popped layer) is hidden and untouchable with it.
    view->UpdateCulledHierarchy(culledInHierarchy(), true);
    view->UpdateSelectableHierarchy(selectableInHierarchy());
    view->OnBoundsChanged -= Host::Delegate(this, &VidaList::OnViewBoundsChanged);
    view->OnBoundsChanged += Host::Delegate(this, &VidaList::OnViewBoundsChanged);
    return view;
}

// Takes an idle view of the item's preferred type, or makes one when the pool has none left alive.
// The view belongs to the caller afterwards and is in no pool until RecycleView puts it back.
ViewBase* VidaList::GetView(const std::shared_ptr<ItemBase>& item) {
    if (!item) {
        LogManager::LogError("VidaList - GetView - \"item\" argument can't be null! (\"{0}\", {1})",
                             sceneObject()->name(), ClassName());
        return nullptr;
    }
    auto& pool = PoolFor(item->preferredView());
    ViewBase* view = nullptr;
    while (!view && !pool.empty()) { // skip views destroyed by someone else
        view = pool.front().get();
        pool.pop_front();
    }
    if (view) {
        // A pooled view was culled when it was recycled and has to be shown again. While the list
        // itself is hidden it stays culled, and OnCulledChanged shows the linked views once the
        // list returns.
        if (!culledInHierarchy() && view->culledInHierarchy()) view->SetCulled(false);
    } else {
        view = CreateView(item->preferredView());
        if (!view) return nullptr;
    }
    // Pooled or new, the view spans the list less its side padding: a list 320 wide with 10 on
    // each side gives 300. Push attaches the item only after this, so an item that sizes itself by
    // its view's width reads the final one.
    if (auto* rect = rectTransform()) view->SetWidth(rect->rect().width - padding.left - padding.right);
    return view;
}

void VidaList::RecycleView(ViewBase* view) {
    if (!view) {
        LogManager::LogError("VidaList - RecycleView - \"view\" argument can't be null! (\"{0}\", {1})",
                             sceneObject()->name(), ClassName());
        return;
    }
    // The pool is chosen by the view's real type, not the static one, which is the key GetView
    // looks under when a later item prefers that type. Idle views are culled rather than
    // destroyed, which is what makes them cheap to hand out again.
    PoolFor(std::type_index(typeid(*view))).emplace_back(view);
    if (!view->culled()) view->SetCulled(true);
}

void VidaList::Push(const std::shared_ptr<ItemBase>& item) {
    if (!item) {
        LogManager::LogError("VidaList - Push - \"item\" argument can't be null! (\"{0}\", {1})",
                             sceneObject()->name(), ClassName());
        return;
    }
    // An item has at most one view in a list, so a second Push does nothing. If no view can be
    // made the item stays unlinked, and the next layout that finds it in view tries again.
    if (FindLink(item.get())) return;
    ViewBase* view = GetView(item);
    if (!view) return;
    item->AttachView(view);
    // The link is recorded after AttachView, so during that call LinkedView still returns null for
    // this item.
    m_links.push_back({item, view});
    ++item->m_listLinks;
    // A link made outside a layout leaves the marks in m_hot out of date, so they are rebuilt.
    // Inside a layout the mark is set by Layout itself, which avoids reading each height again on
    // every scroll.
    if (!m_inLayout) m_hotValid = false;
}

void VidaList::Pop(const std::shared_ptr<ItemBase>& item) {
    if (!item) {
        LogManager::LogError("VidaList - Pop - \"item\" argument can't be null! (\"{0}\", {1})",
                             sceneObject()->name(), ClassName());
        return;
    }
    Link* link = FindLink(item.get());
    if (!link) return;
    // Copied before Unlink, because erasing the link leaves the pointer to it invalid. The view
    // may have been destroyed elsewhere; then only the link is dropped and nothing goes to the
    // pool.
    Host::Ref<ViewBase> view = link->view;
    Unlink(item.get());
    if (!m_inLayout) m_hotValid = false;
    if (view) {
        item->DetachView(view.get());
        RecycleView(view.get());
    }
}

void VidaList::ScheduleDelayedViewUpdate(ViewBase* view) {
    if (view) m_delayedViewUpdates.emplace_back(view);
}

void VidaList::OnItemDestroyed(ItemBase* item) {
    for (const auto& entry : m_items)
        if (entry.get() == item) {
            std::shared_ptr<ItemBase> keep = entry; // RemoveItem may release the last reference
            RemoveItem(keep);
            // RemoveItem has changed m_items, so the loop must not go on with its iterator.
            return;
        }
}

// ---- 5. layout -------------------------------------------------------------------------------------------

void VidaList::RefreshLayout(bool refreshImmediately) {
    // Asked from inside a layout (an item's or a view's hook): the late step lays out once more.
    if (!refreshImmediately || m_inLayout) {
        m_refreshLayout = true;
        return;
    }
    Layout();
}

// Walks the items from the top, gives views to those that came into the band, takes them from
// those that left and moves the rest. Positions have y pointing up with the list's top at 0. With
// no padding, height 300, items of 50, spacing 10 and scroll 120, entry 2 has its top at 0 and is
// in view, entry 1 ends at 10 and is not, and entry 7, whose top is at -300, still counts.
void VidaList::Layout() {
    Host::RectTransform* own = rectTransform();
    if (!own) {
        m_refreshLayout = false;
        return;
    }
    // Cleared before the work, so a change to the rect made during the layout is seen by the next
    // LateUpdate.
    own->hasChanged = false;
    const Host::Rect rect = own->rect();
    FollowOwnSize(rect);
    // Comes after FollowOwnSize, because items that sync there may ask for a layout, and the pass
    // that follows already answers that request.
    m_refreshLayout = false;
    const float H = rect.height;
    const float bandTop = layoutOffset - padding.top - margin.top;
    const float bandBottom = padding.bottom + margin.bottom - H;
    float cursor = margin.top + padding.top;

    // One pass in display order. Items entering the band get their views after the pass, once
    // every item that left it has given its view back, so the pools never hold more views than
    // were in view at once, whichever way the list scrolls.
    RefreshHot();
    m_inLayout = true;
    m_entering.clear();
    // The fast path relies on one link mark and one running position per entry. Hidden selected
    // items take no space, which would shift the stored positions; an item standing twice shares
    // one link between its entries; an empty entry takes no spacing. Each of these goes through
    // the plain walk below.
    if (!hideSelected && m_duplicateItems == 0 && !m_hotHasEmpty) {
        // The common case reads only the copied heights and link marks; the items in view or
        // linked are handled after the walk, in the same order.
        m_touched.clear();
        cursor = PrepareCursors(cursor);
        // Negative heights or spacing would let positions run backwards, and the binary searches
        // need them ordered. Then the whole copy is checked instead.
        if (m_hotMonotonic && itemSpacing >= 0) {
            // Linked entries outside the band lie in the range that was in view at the last layout:
            // only that range and the new one are walked, in display order, so a frame costs the
            // entries in view, not the list's length.
            const auto [first, last] = VisibleRange(bandTop, bandBottom);
            const size_t linkedFirst = m_linkedFirst, linkedLast = m_linkedLast;
            // Entries that scrolled out above the new range are handled first, then the range
            // itself, then those that dropped out below it. If entries 2 to 7 were in view and 5
            // to 10 are now, this touches 2 to 4 and the next call 5 to 10. The bounds are half
            // open, so no entry is touched twice.
            if (linkedFirst < linkedLast && linkedFirst < first)
                Touch(linkedFirst, std::min(linkedLast, first), bandTop, bandBottom);
            Touch(first, last, bandTop, bandBottom);
            if (linkedFirst < linkedLast && linkedLast > last)
                Touch(std::max(linkedFirst, last), linkedLast, bandTop, bandBottom);
            m_linkedFirst = first;
            m_linkedLast = last;
        } else {
            Touch(0, m_hot.size(), bandTop, bandBottom);
            m_linkedFirst = 0;
            m_linkedLast = m_hot.size();
        }
        for (const Touched& t : m_touched)
            Visit(t.index, t.top, t.bottom, t.inView, bandTop, bandBottom);
    } else {
        for (size_t i = 0; i < m_items.size(); ++i) {
            ItemBase* item = m_items[i].get();
            if (!item) continue;
            if (hideSelected && IsSelected(item)) continue;
            // A view hook run by Visit can make the copied heights stale in the middle of the
            // walk; the item is then asked directly.
            const float h = m_hotValid && i < m_hot.size() ? m_hot[i].height : item->height();
            const float top = m_scrollPosition - cursor;
            const float bottom = top - h;
            Visit(i, top, bottom, bottom <= bandTop && top >= bandBottom, bandTop, bandBottom);
            cursor += h + itemSpacing;
        }
        m_linkedFirst = 0;
        m_linkedLast = m_items.size();
    }
    for (const Entering& entering : m_entering) {
        // The hook in Push may have changed the content, so the link is looked up again, and the
        // mark is set only if the same item still stands at that index.
        Push(entering.item);
        Link* link = FindLink(entering.item.get());
        if (m_hotValid && entering.index < m_hot.size() && m_items[entering.index] == entering.item)
            m_hot[entering.index].linked = link != nullptr;
        if (link) Place(link->view.get(), entering.top, entering.bottom, bandTop, bandBottom);
    }
    m_entering.clear();
    m_inLayout = false;

    // The walk adds spacing after the last entry too, and it is taken off here. Ten items of 50
    // with spacing 10 and no padding leave the cursor at 600, so the extent is 590, and a list 300
    // high can scroll by 290. Content that fits gives a scroll range of 0.
    m_contentExtent = cursor - itemSpacing + padding.bottom;
    m_scrollMax = std::max(0.0f, m_contentExtent - H - layoutOffset);
    UpdateScrollbar(H, m_contentExtent);
    Host::Canvas::ForceUpdateCanvases();
}

void VidaList::FollowOwnSize(const Host::Rect& rect) {
    const float scale = CanvasScale();
    if (rect.width == m_laidOutSize.x && rect.height == m_laidOutSize.y && scale == m_laidOutScale) return;
    // CanvasScale never returns zero, so a stored scale of 0 can only mean that no layout has run
    // yet. The new size is stored before any view is touched, so a layout started from a Sync
    // below returns early here instead of resizing again.
    const bool first = m_laidOutScale == 0;
    m_laidOutSize = {rect.width, rect.height};
    m_laidOutScale = scale;
    if (first) return; // views and scrollbar were made for this size
    // The window or the layout around the list changed its size: every view, in use or pooled, spans
    // the new width, and the scrollbar runs along the new edge.
    const float width = rect.width - padding.left - padding.right;
    for (auto& [type, pool] : m_views)
        for (const Host::Ref<ViewBase>& view : pool)
            if (view) view->SetWidth(width);
    // Items shown now write themselves into their views again: one that sizes itself by its view's
    // width (a picker row) takes its new height, as the rows that get a view later will.
    const std::vector<Link> links = m_links;
    // All widths are set before the first item syncs. The loops run on a copy, since an item's
    // Sync may change the links.
    for (const Link& link : links)
        if (link.view) link.view->SetWidth(width);
    for (const Link& link : links)
        if (link.view && link.item) link.item->Sync();
    if (m_scrollbarBackground && m_scrollbarThumb) {
        const float thickness = SCROLLBAR_THICKNESS / scale;
        m_scrollbarBackground->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, thickness);
        m_scrollbarBackground->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, rect.height);
        m_scrollbarThumb->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, thickness);
        SetScrollbarPosition(scrollbarPosition);
    }
}

void VidaList::Visit(size_t index, float top, float bottom, bool inView, float bandTop, float bandBottom) {
    // Indexes were collected before earlier visits ran their hooks, so an entry may be gone by
    // now.
    if (index >= m_items.size() || !m_items[index]) return; // a hook changed the content meanwhile
    ItemBase* item = m_items[index].get();
    Link* link = FindLink(item);
    if (inView && !link) {
        m_entering.push_back({m_items[index], index, top, bottom});
    } else if (!inView && link) {
        // Popping detaches the view, and a hook in there may change m_items; the copy keeps the
        // item alive and the reference passed to Pop valid.
        std::shared_ptr<ItemBase> keep = m_items[index];
        Pop(keep);
        if (m_hotValid && index < m_hot.size()) m_hot[index].linked = false;
    } else if (link) {
        Place(link->view.get(), top, bottom, bandTop, bandBottom);
    }
}

std::pair<size_t, size_t> VidaList::VisibleRange(float bandTop, float bandBottom) const {
    // An entry is in view when its bottom is at or below the band's top and its top at or above the
    // band's bottom. Both edges move down the list monotonically (heights and spacing are not
    // negative), so the entries in view form one run found by two binary searches.
    const float scroll = m_scrollPosition;
    const auto begin = m_hot.begin(), end = m_hot.end();
    // The test is written with the same operations in the same order as in Touch, so rounding
    // cannot make the two disagree about an entry on the edge. The second search starts at the
    // first result, so the range never runs backwards.
    auto first = std::partition_point(
        begin, end, [&](const Hot& h) { return !((scroll - h.cursor) - h.height <= bandTop); });
    auto last =
        std::partition_point(first, end, [&](const Hot& h) { return scroll - h.cursor >= bandBottom; });
    return {static_cast<size_t>(first - begin), static_cast<size_t>(last - begin)};
}

void VidaList::Touch(size_t from, size_t to, float bandTop, float bandBottom) {
    const float scroll = m_scrollPosition;
    // Only collects; views are changed later in Visit. That way the walk over m_hot is finished
    // before any hook can cause it to change. Entries out of view without a link need nothing and
    // are left out.
    for (size_t i = from; i < to && i < m_hot.size(); ++i) {
        const Hot& h = m_hot[i];
        const float top = scroll - h.cursor;
        const float bottom = top - h.height;
        const bool inView = bottom <= bandTop && top >= bandBottom;
        if (inView || h.linked) m_touched.push_back({i, top, bottom, inView});
    }
}

float VidaList::PrepareCursors(float start) {
    // The same additions in the same order as a walk over the items, so positions are identical.
    if (!m_cursorsValid || m_cursorStart != start || m_cursorSpacing != itemSpacing) {
        float cursor = start;
        for (Hot& entry : m_hot) {
            entry.cursor = cursor;
            cursor += entry.height + itemSpacing;
        }
        m_cursorEnd = cursor;
        m_cursorStart = start;
        m_cursorSpacing = itemSpacing;
        m_cursorsValid = true;
    }
    return m_cursorEnd;
}

void VidaList::RefreshHot() {
    // The copy holds as long as no entry or link changed, the height revision is the same and the
    // length matches. The revision is read from ItemBase rather than from this list, so a height
    // change is noticed without asking each item.
    if (m_hotValid && m_hotRevision == ItemBase::heightRevision() && m_hot.size() == m_items.size()) return;
    m_hot.resize(m_items.size());
    m_cursorsValid = false;
    m_hotHasEmpty = false;
    m_hotMonotonic = true;
    // Starts as an empty range, first behind last, which Layout takes as no linked entries. The
    // loop widens it to run from the first linked entry to just past the last one.
    m_linkedFirst = m_items.size();
    m_linkedLast = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const ItemBase* item = m_items[i].get();
        m_hot[i] = {item ? item->height() : 0, 0, item && FindLink(item)};
        m_hotHasEmpty |= item == nullptr;
        m_hotMonotonic &= m_hot[i].height >= 0;
        if (m_hot[i].linked) {
            m_linkedFirst = std::min(m_linkedFirst, i);
            m_linkedLast = i + 1;
        }
    }
    m_hotValid = true;
    m_hotRevision = ItemBase::heightRevision();
}

void VidaList::Place(ViewBase* view, float top, float bottom, float bandTop, float bandBottom) {
    if (!view) return;
    view->rectTransform()->setAnchoredPosition({padding.left, top + layoutOffset});
    // Only a view that crosses an edge of the band is clipped against the list. The call is made
    // in the other case as well, because the view may have crossed an edge at the last layout or
    // served another entry then.
    if (top > bandTop || bottom < bandBottom)
        view->RecalculateClipping(rectTransform(), margin);
    else
        view->RecalculateClipping(nullptr, Frame::zero);
}

// ---- 6. scrollbar ----------------------------------------------------------------------------------------

float VidaList::CanvasScale() const {
    // Pixel amounts are divided by this value, so a missing canvas or a scale that is not positive
    // falls back to 1 instead of dividing by zero.
    Host::Canvas* c = canvas();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

void VidaList::UpdateScrollbar(float height, float extent) {
    bool shown = scrollbar == Scrollbar::Always || (scrollbar == Scrollbar::Automatic && m_scrollMax > 0);
    if (!shown) {
        if (m_scrollbarBackground) m_scrollbarBackground->sceneObject()->SetActive(false);
        if (m_scrollbarThumb) m_scrollbarThumb->sceneObject()->SetActive(false);
        return;
    }
    if (!m_scrollbarBackground || !m_scrollbarThumb) return;
    m_scrollbarBackground->sceneObject()->SetActive(true);
    m_scrollbarThumb->sceneObject()->SetActive(true);
    PlaceThumb(height, extent);
    // Views made during scrolling become later children of the list, so both parts are moved to
    // the end at each layout to be drawn above them, the thumb last so that it lies on the track.
    m_scrollbarBackground->SetAsLastSibling();
    m_scrollbarThumb->SetAsLastSibling();
}

void VidaList::PlaceThumb(float height, float extent) {
    if (!m_scrollbarBackground || !m_scrollbarThumb) return;
    // An empty list has no extent: the thumb then fills the track.
    float thumbHeight = extent > 0 ? height * (height / extent) : height;
    float offset = m_scrollMax <= 0 ? 0 : -(height - thumbHeight) * (m_scrollPosition / m_scrollMax);
    m_scrollbarThumb->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, thumbHeight);
    m_scrollbarThumb->setAnchoredPosition(m_scrollbarBackground->anchoredPosition() +
                                          Host::Vector2(0, offset));
}

namespace {
Host::RectTransform* ScrollbarPart(Host::SceneObject* list, const std::string& name, float width) {
    auto* object = Host::SceneObject::Create(name, list, true);
    object->AddComponent<Host::Image>();
    if (!object->GetComponent<Host::CanvasRenderer>()) object->AddComponent<Host::CanvasRenderer>();
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    // Pivot and anchors sit at the list's top left corner, so positions are plain offsets from
    // there: x to the right and negative y downwards, as PlaceThumb and SetScrollbarPosition use
    // them.
    rect->setPivot({0, 1});
    rect->setAnchorMin({0, 1});
    rect->setAnchorMax({0, 1});
    rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, width);
    return rect;
}
} // namespace

void VidaList::SetScrollbar(Scrollbar mode) {
    scrollbar = mode;
    if (mode == Scrollbar::Never) {
        if (m_scrollbarBackground) Host::Destroy(m_scrollbarBackground->sceneObject());
        if (m_scrollbarThumb) Host::Destroy(m_scrollbarThumb->sceneObject());
        // The references are cleared at once, so the parts are made anew if a later call turns the
        // scrollbar on again.
        m_scrollbarBackground = nullptr;
        m_scrollbarThumb = nullptr;
        return;
    }
    // The parts are made once; changing between the modes that show a scrollbar keeps them, and
    // UpdateScrollbar decides at each layout whether they are active.
    if (!m_scrollbarBackground) {
        const float width = SCROLLBAR_THICKNESS / CanvasScale();
        const float height = rectTransform() ? rectTransform()->rect().height : 0;
        auto* background = ScrollbarPart(sceneObject(), sceneObject()->name() + " Scrollbar", width);
        background->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, height);
        background->GetComponent<Host::Image>()->color = {1, 1, 1, 0.5f};
        m_scrollbarBackground = background;
        m_scrollbarThumb = ScrollbarPart(sceneObject(), sceneObject()->name() + " Scrollbar Thumb", width);
        // Made while the list may be hidden (a popped layer): drawn only as the list is.
        UpdateComponentReferences();
        UpdateCulledHierarchy(culledInHierarchy(), true);
    }
    SetScrollbarPosition(scrollbarPosition);
}

void VidaList::SetScrollbarPosition(ScrollbarPosition position) {
    // Stored even when no scrollbar exists, as SetScrollbar applies it once the parts are made.
    // The thickness is a pixel size turned into canvas units, so the bar looks equally wide at any
    // scale. Moving the track moves the thumb too, since PlaceThumb sets it relative to the track.
    scrollbarPosition = position;
    if (scrollbar == Scrollbar::Never || !m_scrollbarBackground) return;
    const float t = SCROLLBAR_THICKNESS / CanvasScale();
    const Host::Rect rect = rectTransform() ? rectTransform()->rect() : Host::Rect{};
    float x = 0;
    switch (position) {
    case ScrollbarPosition::InsideLeft:
        x = 0;
        break;
    case ScrollbarPosition::InsideRight:
        x = rect.width - t;
        break;
    case ScrollbarPosition::OutsideLeft:
        x = -t;
        break;
    case ScrollbarPosition::OutsideRight:
        x = rect.width;
        break;
    }
    m_scrollbarBackground->setAnchoredPosition({x, 0});
    PlaceThumb(rect.height, m_contentExtent);
}

// ---- 7. input and inertia --------------------------------------------------------------------------------

void VidaList::ScrollTo(float position, float, std::shared_ptr<BaseInterpolator>) {
    // The range comes from the last layout, so items added since then can be scrolled to only
    // after the next one.
    m_scrollPosition = std::clamp(position, 0.0f, m_scrollMax);
    RefreshLayout(false);
}

// Turns pixels into canvas units before the multiplier: 30 pixels at scale 2 with a multiplier of
// 1.5 scroll by 22.5. A positive amount moves the content up, towards later items. The layout is
// left to LateUpdate, so several drags in one frame cost one pass.
void VidaList::Drag(float pixels) {
    m_scrollPosition =
        std::clamp(m_scrollPosition + pixels / CanvasScale() * scrollSpeedMultiplier, 0.0f, m_scrollMax);
    RefreshLayout(false);
}

// A pointer counts as the list's when its target is the list or an element below it. Being inside
// the rect is not enough, since something else may lie on top and have taken the press.
bool VidaList::Claims(const Input::Interaction& interaction) const {
    Input::IInteractionTarget* target = interaction.selection.get();
    if (!target) return false;
    if (target == static_cast<const Input::IInteractionTarget*>(this)) return true;
    auto* element = dynamic_cast<UIElement*>(target);
    return element && element->transform()->IsChildOf(transform());
}

void VidaList::Tap(const Input::InteractionPtr& interaction, bool& handled) {
    for (const auto& [item, view] : Links()) {
        if (!view || !view->ContainsPixelCoordinates(interaction->pixelCoordinates)) continue;
        // The selection changes before the item's own press handler runs, so that handler can
        // already read the new state.
        SelectItem(item);
        item->Press(interaction);
        handled = true;
        return;
    }
    m_interactionID = -1;
}

void VidaList::TryHold(const Input::InteractionPtr& interaction) {
    for (const auto& [item, view] : Links()) {
        if (!view || !view->ContainsPixelCoordinates(interaction->pixelCoordinates)) continue;
        item->Hold(interaction);
        // Letting go of the pointer here makes the rest of its phases pass by, so the release
        // after a long press is not taken as a tap.
        m_interactionID = -1;
    }
}

void VidaList::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    if (!functionalInHierarchy() || culledInHierarchy()) return;
    using Phase = Input::Interaction::Phase;
    // Item handlers run inside this loop and may destroy the list. The reference turns empty then,
    // and it is checked before a member is read again.
    const Host::Ref<VidaList> alive(this);
    for (size_t i = 0; i < interactions.size() && alive; ++i) {
        const Input::InteractionPtr interaction = interactions[i];
        if (!interaction) continue;
        // Only one pointer is followed at a time, the last that began on the list; others are
        // skipped by the id check below. The entries of contains belong to the interactions with
        // the same index.
        if (i < contains.size() && contains[i] && interaction->phase == Phase::Began && Claims(*interaction))
            m_interactionID = interaction->id;
        if (interaction->id != m_interactionID) continue;

        switch (interaction->phase) {
        case Phase::Began:
            m_pointerStartTimeSeconds = Host::Time::unscaledTime;
            m_pointerStationary = true;
            m_scrollMomentum = 0;
            break;
        case Phase::Moved:
            // Scrolling starts with the first move, also within the dead zone. The dead zone only
            // decides whether the release counts as a tap or as a fling.
            Drag(interaction->pixelFrameDelta.y);
            break;
        case Phase::Ended:
            if (m_pointerStationary) {
                bool tapped = false;
                Tap(interaction, tapped);
                if (tapped) return; // the tap ends the whole call
            } else {
                // The movement of the last frame, in pixels, becomes the speed with which Update
                // scrolls on.
                m_scrollMomentum = interaction->pixelFrameDelta.y;
                m_interactionID = -1;
            }
            break;
        case Phase::Canceled:
            m_interactionID = -1;
            break;
        default:
            break;
        }
        if (!alive) return;

        if (m_pointerStationary) {
            // The time is tested before the distance. Once the pointer has left the dead zone it
            // stays marked as moving, even if it returns to where it began, so neither a hold nor
            // a tap can follow.
            if (Host::Time::unscaledTime - m_pointerStartTimeSeconds > longPressSeconds)
                TryHold(interaction);
            else if (glm::length(interaction->pixelOriginDelta) > pointerDeadzone)
                m_pointerStationary = false;
        }
    }
}

void VidaList::ScrollByWheel() {
    float notches = Host::Input::mouseScrollDelta().y;
    if (notches == 0 || !functionalInHierarchy() || culledInHierarchy()) return;
    if (!ContainsPixelCoordinates(Host::Input::mousePosition())) return;
    // Rolling away from the user brings earlier items into view, as dragging the content down does.
    m_scrollMomentum = 0;
    Drag(-notches * WHEEL_NOTCH_PIXELS);
}

void VidaList::Update() {
    ScrollByWheel();
    if (m_scrollMomentum == 0) return;
    m_scrollPosition = std::clamp(m_scrollPosition + m_scrollMomentum / CanvasScale() * scrollSpeedMultiplier,
                                  0.0f, m_scrollMax);
    RefreshLayout(false);
    // Each frame takes off a twentieth plus one pixel towards zero: 40 becomes 37, then 34.15. The
    // fixed part makes slow scrolling end, and below 3 the rest is dropped, so 3.5 falls to 2.325
    // and stops. The sign test makes it work in both directions.
    m_scrollMomentum -= m_scrollMomentum * 0.05f + (m_scrollMomentum > 0 ? 1.0f : -1.0f);
    if (std::fabs(m_scrollMomentum) < 3) m_scrollMomentum = 0;
}

void VidaList::LateUpdate() {
    // The waiting views are updated before the layout, so it works with their new state. The queue
    // is read until it is empty, which includes views added by an update on the way, and
    // references to destroyed views are skipped.
    while (!m_delayedViewUpdates.empty()) {
        Host::Ref<ViewBase> view = m_delayedViewUpdates.front();
        m_delayedViewUpdates.pop_front();
        if (view) view->UpdateAll();
        RefreshLayout(false);
    }
    Host::RectTransform* own = rectTransform();
    // However many requests came in during the frame, one pass answers them. A change to the
    // list's own rect starts one too, without anybody asking.
    if (m_refreshLayout || (own && own->hasChanged)) Layout();
}

// ---- 8. lifecycle ----------------------------------------------------------------------------------------

void VidaList::Awake() {
    UIInteractable::Awake();
    // The stored setting is copied straight into the working mode; nothing is selected that early,
    // so there is nothing to trim or announce. Later changes go through SetSelectionMode.
    m_selectionMode = selectionModeAtStart;
}

void VidaList::Start() {
    UIInteractable::Start();
    // The order matters: views go into the pools first so the first layout can draw on them, then
    // items are added the usual way, and only then can preselected ids be matched against them.
    const int32_t listId = id();
    std::map<std::type_index, int32_t> preloadedViews;
    if (Vida::TryGetPreloadedViews(listId, preloadedViews))
        for (const auto& [type, number] : preloadedViews) {
            PoolFor(type);
            for (int32_t n = 0; n < number; ++n)
                if (ViewBase* view = CreateView(type)) RecycleView(view); // idle views are culled
        }
    Items preloadedItems;
    if (Vida::TryGetPreloadedItems(listId, preloadedItems))
        for (const auto& item : preloadedItems)
            AddItem(item);
    std::vector<int32_t> preselected;
    if (Vida::TryGetPreselectedItems(listId, preselected))
        for (int32_t itemId : preselected)
            for (const auto& item : m_items)
                if (item && item->id() == itemId) m_selection.push_back(item);
    if (scrollbar != Scrollbar::Never) SetScrollbar(scrollbar);
    RefreshLayout(false);
}

void VidaList::OnCulledChanged() {
    UIInteractable::OnCulledChanged();
    if (culledInHierarchy()) return;
    // Only linked views are shown again; the idle ones in the pools have to stay culled. The loop
    // uses a copy because showing a view may change the links.
    for (const auto& link : std::vector<Link>(m_links))
        if (link.view) link.view->SetCulled(false);
}

void VidaList::OnDestroy() {
    // Items can outlive the list or be shown by another one, so their link counts must not keep
    // this list's share. Their delegates to it are taken off below for the same reason.
    for (auto& link : m_links)
        --link.item->m_listLinks;
    m_links.clear();
    for (const auto& item : m_items)
        if (item) item->OnDestroyed -= Host::Delegate(this, &VidaList::OnItemDestroyed);
    UIInteractable::OnDestroy();
}

// ---- 9. reflection ---------------------------------------------------------------------------------------

struct VidaListFields {
    static void Describe(Host::Reflect::ClassBuilder<VidaList>& c) {
        c.Field("selectionModeAtStart", &VidaList::selectionModeAtStart);
        c.Field("allowEmptySelection", &VidaList::allowEmptySelection);
        c.Field("hideSelected", &VidaList::hideSelected);
        c.Field("longPressSeconds", &VidaList::longPressSeconds);
        c.Field("pointerDeadzone", &VidaList::pointerDeadzone);
        c.Field("margin", &VidaList::margin);
        c.Field("padding", &VidaList::padding);
        c.Field("itemSpacing", &VidaList::itemSpacing);
        c.Field("scrollbar", &VidaList::scrollbar);
        c.Field("scrollbarPosition", &VidaList::scrollbarPosition);
        c.Field("scrollSpeedMultiplier", &VidaList::scrollSpeedMultiplier);
        c.Method("RefreshLayout", &VidaList::RefreshLayout);
        c.Method("ClearList", &VidaList::ClearList);
        c.Method("SetScrollbar", &VidaList::SetScrollbar);
        c.Method("SetScrollbarPosition", &VidaList::SetScrollbarPosition);
        c.Method("SetSelectionMode", &VidaList::SetSelectionMode);
        // SelectItem is overloaded, so the cast names the version that takes an index.
        c.Method("SelectItem", static_cast<void (VidaList::*)(int)>(&VidaList::SelectItem));
    }
};

} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::VidaList, "Halcyra.UI.List.VidaList", Halcyra::UI::UIInteractable) {
    Halcyra::UI::List::VidaListFields::Describe(c);
}
