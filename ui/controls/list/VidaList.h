#pragma once
// The toolkit's vertical scrolling list. It keeps an ordered collection of items and shows only those
// inside its visible band, each through a view of the item's preferredView type; views are created on
// demand, pooled per view type (first in, first out) and never destroyed, so the number of live views
// follows the list's height, not its length. It scrolls by dragging with inertia, turns a short
// stationary press into a tap and a long one into a hold on the item under the pointer, keeps a
// selection in one of three modes, and draws an optional two-part scrollbar.
//
// Layout is deferred: changes mark the list dirty and it lays itself out once, in LateUpdate, after
// every Update of the frame; a layout ends with a forced canvas rebuild. Views are anchored at the
// list's top-left corner, y upward, so a view's anchored y is zero or negative.
//
// Lifecycle (on top of UIInteractable's):
//   Awake       selectionMode = selectionModeAtStart
//   Start       preloaded views (pooled), items and preselection from the style registry under the
//               list's id; the scrollbar unless Never; marks the layout dirty
//   Update      inertia
//   LateUpdate  delayed view updates, then the layout when dirty or when the transform changed; a
//               new size of the list (a resized window) first gives every view the new width and
//               syncs the items shown into their views again

#include "ui/controls/list/ItemBase.h"
#include "ui/controls/list/ViewBase.h"
#include "ui/core/Frame.h"
#include "ui/core/UIInteractable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Halcyra::UI::List {

// An item that orders itself among others (Sort); negative when it goes before `other`.
class IComparableItem {
public:
    virtual ~IComparableItem() = default;
    virtual int CompareTo(const ItemBase& other) const = 0;
};

class VidaList : public UIInteractable {
public:
    enum class SelectionMode : int32_t { SingleSelect = 0, MultiSelect = 1, Combo = 2 };
    enum class Scrollbar : int32_t { Automatic = 0, Never = 1, Always = 2 };
    enum class ScrollbarPosition : int32_t {
        InsideLeft = 0,
        InsideRight = 1,
        OutsideLeft = 2,
        OutsideRight = 3
    };

    // Screen pixels; divided by the canvas scale factor wherever it is used.
    static constexpr float SCROLLBAR_THICKNESS = 16;
    // Screen pixels one notch of the mouse wheel scrolls the list under the pointer, as a drag would.
    static constexpr float WHEEL_NOTCH_PIXELS = 120;
    // The add-component menu entry and the settings' tooltips, for authoring tools.
    static constexpr const char* ADD_COMPONENT_MENU = "Vida UI/List";
    static const std::map<std::string_view, std::string_view>& Tooltips();

    using Items = std::vector<std::shared_ptr<ItemBase>>;
    using Comparer = std::function<int(const ItemBase&, const ItemBase&)>;

    // ---- settings (stored) ----------------------------------------------------------------------------
    SelectionMode selectionModeAtStart = SelectionMode::SingleSelect;
    bool allowEmptySelection = true; // false: the first item added is selected, the last one stays
    bool hideSelected = false;       // selected items take no space in the layout
    float longPressSeconds = 0.5f;   // a stationary press longer than this holds the item
    float pointerDeadzone = 32;      // screen pixels from the press origin
    Frame margin;                    // inset of the visible band and of the clipping
    Frame padding;                   // inset of the item column
    float itemSpacing = 0;
    Scrollbar scrollbar = Scrollbar::Automatic;
    ScrollbarPosition scrollbarPosition = ScrollbarPosition::InsideRight;
    float scrollSpeedMultiplier = 1;

    // The selection after each change, oldest first (a new array).
    Host::Event<const Items&> OnSelectionChanged;

    VidaList();
    ~VidaList() override;

    SelectionMode selectionMode() const { return m_selectionMode; }
    // The largest scroll position, as of the last layout.
    float scrollMax() const { return m_scrollMax; }
    // Scroll offset in canvas units, 0..scrollMax.
    float scrollPosition() const { return m_scrollPosition; }
    // Inertia in screen pixels per frame.
    float scrollMomentum() const { return m_scrollMomentum; }
    int count() const { return static_cast<int>(m_items.size()); }
    bool layoutPending() const { return m_refreshLayout; }

    // ---- content ----------------------------------------------------------------------------------------
    // The item at `index`; std::out_of_range outside 0..count-1.
    std::shared_ptr<ItemBase> operator[](int index) const;
    // Replaces the entry in place: no view is linked or released, no event subscribed.
    void Set(int index, std::shared_ptr<ItemBase> item);
    // The first item with that identifier, or none.
    std::shared_ptr<ItemBase> operator[](std::string_view identifier) const;
    // Replaces in place every entry with that identifier.
    void Set(std::string_view identifier, const std::shared_ptr<ItemBase>& item);

    // Appends the item; ignores none and items already in the list. Marks the layout dirty.
    void AddItem(const std::shared_ptr<ItemBase>& item);
    bool HasItem(const std::shared_ptr<ItemBase>& item) const;
    // Some item of exactly that run-time type has that identifier (false for a null type or identifier).
    bool HasItem(const std::type_info* type, std::optional<std::string_view> identifier) const;
    bool HasItem(int32_t id) const;
    // The first item that is a T with that identifier.
    template <class T>
    bool TryGetItem(std::optional<std::string_view> identifier, std::shared_ptr<T>& item) const;
    // Position of the item, or -1.
    int IndexOf(const std::shared_ptr<ItemBase>& item) const;
    // Removes the item and releases its view; it stays alive and selected.
    void RemoveItem(const std::shared_ptr<ItemBase>& item);
    // Removes the first item with that id / identifier, releases its view and destroys it.
    void RemoveItem(int32_t id);
    void RemoveItem(std::string_view identifier);
    // Removes every item, first to last, as RemoveItem(item) does.
    void ClearList();
    // Stable insertion sort by IComparableItem (true), or the general sort (false); an item that
    // cannot be compared there leaves the order as it was (logged).
    void Sort(bool stable);
    void Sort(const Comparer& comparer);
    template <class F>
    requires(std::is_invocable_r_v<int, F, const ItemBase&, const ItemBase&> &&
             !std::is_same_v<std::remove_cvref_t<F>, Comparer>) void Sort(F&& comparer) {
        Sort(Comparer(std::forward<F>(comparer)));
    }

    // ---- selection --------------------------------------------------------------------------------------
    // Toggles the item in the selection (see the mode and allowEmptySelection); ignores none.
    void SelectItem(const std::shared_ptr<ItemBase>& item);
    // SelectItem(items[index]); ignores an index at or past the end, std::out_of_range below 0.
    void SelectItem(int index);
    Items GetSelection() const { return m_selection; }
    void SetSelectionMode(SelectionMode mode);

    // ---- scrolling and layout ---------------------------------------------------------------------------
    // Jumps to `position` (clamped) and marks the layout dirty; the duration and curve are not used.
    void ScrollTo(float position, float seconds = 0,
                  std::shared_ptr<BaseInterpolator> interpolator = nullptr);
    // false: marks the layout dirty. true: lays out now (from inside a layout: marks it dirty).
    void RefreshLayout(bool refreshImmediately);
    // Sets the mode and creates (or, for Never, destroys) the scrollbar's two objects.
    void SetScrollbar(Scrollbar mode);
    void SetScrollbarPosition(ScrollbarPosition position);
    Host::RectTransform* scrollbarBackground() const { return m_scrollbarBackground.get(); }
    Host::RectTransform* scrollbarThumb() const { return m_scrollbarThumb.get(); }
    // Queues the view for UpdateAll in the late step.
    void ScheduleDelayedViewUpdate(ViewBase* view);

    // ---- views ------------------------------------------------------------------------------------------
    // The view currently linked to the item, or none.
    ViewBase* LinkedView(const ItemBase* item) const;
    // Linked item-view pairs, in link order.
    std::vector<std::pair<std::shared_ptr<ItemBase>, ViewBase*>> Links() const;
    // Idle views in the pool of a view type.
    size_t PooledViewCount(std::type_index viewType) const;

    // ---- host and input hooks ---------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

protected:
    // After every change SelectItem makes. Base: nothing.
    virtual void OnSelectItem() {}
    // An item destroyed by its owner leaves the list.
    virtual void OnItemDestroyed(ItemBase* item);
    void OnCulledChanged() override;

    // Gives the item a view / takes it back.
    void Push(const std::shared_ptr<ItemBase>& item);
    void Pop(const std::shared_ptr<ItemBase>& item);
    // A ready view for the item: the oldest idle one of its type, or a new one.
    ViewBase* GetView(const std::shared_ptr<ItemBase>& item);
    // Returns the view to the pool of its type, culled.
    void RecycleView(ViewBase* view);

    // Vertical shift of the whole column (the dropdown sets it).
    float layoutOffset = 0;

private:
    friend struct VidaListFields;
    struct Link {
        std::shared_ptr<ItemBase> item;
        Host::Ref<ViewBase> view;
    };

    struct Entering {
        std::shared_ptr<ItemBase> item;
        size_t index;
        float top, bottom;
    };
    // What the layout reads of each entry, copied from the items so a pass over many stays in cache;
    // stale when the content or any item's height changed.
    struct Hot {
        float height;
        float cursor; // distance of its top from the list's top edge before scrolling
        bool linked;
    };
    void RefreshHot();
    // Fills the entries' cursors from `start` when stale; returns the cursor after the last entry.
    float PrepareCursors(float start);
    // The run of entries [first, last) inside the band, by binary search over the cursors.
    std::pair<size_t, size_t> VisibleRange(float bandTop, float bandBottom) const;
    // Queues the entries of [from, to) that are in the band or linked, for Visit.
    void Touch(size_t from, size_t to, float bandTop, float bandBottom);
    struct Touched {
        size_t index;
        float top, bottom;
        bool inView;
    };
    // Pushes, pops or places the entry at `index` as its band test says.
    void Visit(size_t index, float top, float bottom, bool inView, float bandTop, float bandBottom);
    void Layout();
    // Fits the views and the scrollbar to the list's rect when its size or the canvas scale changed
    // since the last layout.
    void FollowOwnSize(const Host::Rect& rect);
    // Positions a linked view and clips it when it crosses an edge of the band.
    void Place(ViewBase* view, float top, float bottom, float bandTop, float bandBottom);
    void UpdateScrollbar(float height, float extent);
    void PlaceThumb(float height, float extent);
    ViewBase* CreateView(std::type_index viewType);
    std::deque<Host::Ref<ViewBase>>& PoolFor(std::type_index viewType) { return m_views[viewType]; }
    Link* FindLink(const ItemBase* item);
    void Unlink(const ItemBase* item);
    void Drag(float pixels);
    void ScrollByWheel();
    bool Claims(const Input::Interaction& interaction) const;
    void Tap(const Input::InteractionPtr& interaction, bool& handled);
    void TryHold(const Input::InteractionPtr& interaction);
    float CanvasScale() const;
    void OnViewBoundsChanged() { RefreshLayout(false); }
    void Track(ItemBase* item, int delta);
    bool IsSelected(const ItemBase* item) const;
    void RemoveAt(size_t index);

    SelectionMode m_selectionMode = SelectionMode::SingleSelect;
    std::unordered_map<std::type_index, std::deque<Host::Ref<ViewBase>>> m_views; // idle views per type
    std::vector<Link> m_links;
    std::vector<Entering> m_entering; // kept between layouts to spare allocations
    std::vector<Hot> m_hot;
    std::vector<Touched> m_touched;
    uint64_t m_hotRevision = 0;
    bool m_hotValid = false;
    bool m_hotHasEmpty = false; // an entry set to none (it takes no space)
    bool m_hotMonotonic = true; // no negative height: the band's entries form one run
    // Every linked entry's index lies in [m_linkedFirst, m_linkedLast) (entries, not items).
    size_t m_linkedFirst = 0, m_linkedLast = 0;
    bool m_cursorsValid = false;
    float m_cursorStart = 0, m_cursorSpacing = 0, m_cursorEnd = 0;
    bool m_inLayout = false;
    int m_duplicateItems = 0; // items held by more than one entry (the setters allow it)
    Items m_items;
    std::unordered_map<const ItemBase*, int> m_itemCounts; // entries per item, for membership
    Items m_selection;
    std::deque<Host::Ref<ViewBase>> m_delayedViewUpdates;
    Host::Ref<Host::RectTransform> m_scrollbarBackground;
    Host::Ref<Host::RectTransform> m_scrollbarThumb;
    float m_scrollMax = 0;
    float m_contentExtent = 0;
    float m_scrollPosition = 0;
    float m_pointerStartTimeSeconds = 0;
    float m_scrollMomentum = 0;
    int m_interactionID = -1;
    bool m_pointerStationary = false;
    bool m_refreshLayout = false;
    Host::Vector2 m_laidOutSize{0, 0};
    float m_laidOutScale = 0; // 0: no layout yet
};

template <class T>
bool VidaList::TryGetItem(std::optional<std::string_view> identifier, std::shared_ptr<T>& item) const {
    item = nullptr;
    if (!identifier) return false;
    for (const auto& entry : m_items)
        if (entry && entry->identifier() == *identifier)
            if (auto typed = std::dynamic_pointer_cast<T>(entry)) {
                item = std::move(typed);
                return true;
            }
    return false;
}

} // namespace Halcyra::UI::List
