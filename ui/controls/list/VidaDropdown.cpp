// The dropdown. Index: 1. opening and closing  2. the selection row  3. pointer and keyboard
//                     4. lifecycle  5. reflection
#include "ui/controls/list/VidaDropdown.h"

#include "framework/log/LogManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/input/Input.h"
#include "ui/core/Vida.h"

#include <memory>

namespace Halcyra::UI::List {

namespace {
using Log::LogManager;
using Phase = Input::Interaction::Phase;
constexpr auto Vertical = Host::RectTransform::Axis::Vertical;
constexpr auto Horizontal = Host::RectTransform::Axis::Horizontal;
} // namespace

// Built on the first call. The keys and texts are views of string literals, so they stay valid for
// the whole run.
const std::map<std::string_view, std::string_view>& VidaDropdown::Tooltips() {
    static const std::map<std::string_view, std::string_view> tooltips{
        {"emptySelectionText", "The text to display for an empty selection."},
        {"simplifySelection",
         "If true, the dropdown will represent its selection by populating a simple text view."},
    };
    return tooltips;
}

VidaDropdown::VidaDropdown() = default;
VidaDropdown::~VidaDropdown() = default;

// ---- 1. opening and closing -----------------------------------------------------------------------------

void VidaDropdown::Open() {
    if (m_open) return;
    Host::RectTransform* rect = rectTransform();
    // The row's height is the base of the open size, so without a row the dropdown stays closed.
    if (!m_selectionView || !rect) {
        LogManager::LogError("VidaDropdown - Open - \"{0}\" has no selection row to open from",
                             sceneObject()->name());
        return;
    }
    // An empty list is only logged; the dropdown still opens.
    if (count() == 0)
        LogManager::LogError("VidaDropdown - Open - \"{0}\" has no items", sceneObject()->name());
    Host::Log::Info("opening " + sceneObject()->name());
    m_open = true;
    RefreshLayout(true);
    // The open height is worked out from the row, not from the current rectangle. With a row of
    // 30, manual expansion of 0 above and 200 below gives 230, while the automatic way adds the
    // list's scroll range to the 30.
    const float h = m_selectionView->rectTransform()->rect().height;
    if (expansionMethod == Expansion::Manual) {
        rect->SetSizeWithCurrentAnchors(Vertical, h + expansion.top + expansion.bottom);
        // The width grows from its current value, and Close takes the same left and right amounts
        // off again. Changing the expansion settings while open would leave the width different
        // from before.
        rect->SetSizeWithCurrentAnchors(Horizontal, rect->rect().width + expansion.left + expansion.right);
    } else {
        rect->SetSizeWithCurrentAnchors(Vertical, h + scrollMax());
    }
    ShowColumn(true);
    ClipColumn();
    if (m_selectionView->culled()) m_selectionView->SetCulled(false);
    m_selectionView->RecalculateClipping(nullptr, Frame::zero);
    RefreshLayout(true);
    OnOpen.Invoke();
}

void VidaDropdown::Close() {
    if (!m_open) return;
    Host::Log::Info("closing " + sceneObject()->name());
    // Cleared before the event is raised, so a handler that calls Close again returns at once.
    m_open = false;
    // A handler of OnClose may destroy the dropdown, so this reference is checked before any
    // member is touched again.
    const Host::Ref<VidaDropdown> alive(this);
    OnClose.Invoke();
    if (!alive) return;
    Host::RectTransform* rect = rectTransform();
    if (!rect) return;
    if (m_selectionView)
        rect->SetSizeWithCurrentAnchors(Vertical, m_selectionView->rectTransform()->rect().height);
    if (expansionMethod == Expansion::Manual)
        rect->SetSizeWithCurrentAnchors(Horizontal, rect->rect().width - expansion.left - expansion.right);
    ClipColumn();
    ShowColumn(false);
}

// Clips each linked item view to the dropdown's current rectangle, so it has to run after the
// rectangle is resized.
void VidaDropdown::ClipColumn() {
    for (const auto& [item, view] : Links())
        if (view) view->RecalculateClipping(rectTransform(), padding);
}

// Shows or hides the linked item views, touching only those in the wrong state. Showing does
// nothing while the dropdown itself is culled, but hiding goes through regardless.
void VidaDropdown::ShowColumn(bool shown) {
    if (shown && culledInHierarchy()) return;
    for (const auto& [item, view] : Links())
        if (view && view->culled() == shown) view->SetCulled(!shown);
}

// ---- 2. the selection row -------------------------------------------------------------------------------

void VidaDropdown::EnsureAbstractItem() {
    if (m_abstractItem) return;
    std::shared_ptr<ValueItem<std::string>> stored;
    if (Vida::TryGetPreloadedAbstract(id(), stored) && stored) {
        m_abstractItem = stored;
    } else {
        const float height = rectTransform() ? rectTransform()->rect().height : 0;
        m_abstractItem = std::make_shared<ValueItem<std::string>>("", height);
        m_abstractItem->value = emptySelectionText;
    }
    // Kept apart because a simplified selection overwrites the item's value, and the placeholder
    // must come back when the selection is emptied.
    m_placeholderText = m_abstractItem->value;
}

// Makes the row's view fit the item, which must not be null. A view of exactly the preferred type
// is kept; one of another type is recycled first and a new one is fetched. The row may still be
// without a view afterwards, so callers check.
void VidaDropdown::UseRowView(const std::shared_ptr<ItemBase>& item) {
    if (m_selectionView && std::type_index(typeid(*m_selectionView)) != item->preferredView()) {
        RecycleView(m_selectionView.get());
        m_selectionView = nullptr;
    }
    if (!m_selectionView) m_selectionView = GetView(item);
}

void VidaDropdown::OnSelectItem() {
    const Items selection = GetSelection();
    if (selection.size() > 1) return; // the row keeps what it showed
    std::shared_ptr<ItemBase> shown;
    if (selection.empty()) {
        EnsureAbstractItem();
        // Undoes the text that an earlier simplified selection may have written.
        m_abstractItem->value = m_placeholderText;
        UseRowView(m_abstractItem);
        shown = m_abstractItem;
        if (m_selectionView) m_abstractItem->SyncTo(m_selectionView.get());
    } else if (simplifySelection) {
        EnsureAbstractItem();
        m_abstractItem->value = selection[0]->ToString();
        UseRowView(selection[0]);
        shown = m_abstractItem;
        if (m_selectionView) m_abstractItem->SyncTo(m_selectionView.get());
    } else {
        UseRowView(selection[0]);
        shown = selection[0];
        if (m_selectionView) shown->SyncTo(m_selectionView.get());
    }
    PlaceRow(shown);
}

// Puts the row's view at the left padding with the item's height, and sets the layout offset to
// minus that height, so -30 for a row of 30. The layout is refreshed last, once the offset and the
// row are both in place.
void VidaDropdown::PlaceRow(const std::shared_ptr<ItemBase>& item) {
    m_rowItem = item;
    ViewBase* view = m_selectionView.get();
    if (!view) return;
    layoutOffset = -item->height();
    Host::RectTransform* rect = view->rectTransform();
    if (rect->rect().height != item->height()) view->SetHeight(item->height());
    rect->setAnchoredPosition({padding.left, 0});
    // Drawn over the column, so items scrolled up pass beneath it.
    rect->SetAsLastSibling();
    // A row under a culled parent stays hidden here.
    if (view->culled() && !culledInHierarchy()) view->SetCulled(false);
    view->RecalculateClipping(nullptr, Frame::zero);
    RefreshLayout(false);
}

// ---- 3. pointer and keyboard ----------------------------------------------------------------------------

bool VidaDropdown::TakesPointer() {
    return activeInHierarchy() && !culledInHierarchy() && functionalInHierarchy() && selectableInHierarchy();
}

bool VidaDropdown::InRow(Host::Vector2 pixels) {
    return m_selectionView && m_selectionView->ContainsPixelCoordinates(pixels);
}

// Recognises taps in two halves: the start of a contact is stored under its id, and its end is
// judged against that record. A tap on the row toggles the dropdown; a tap that starts and ends
// outside an open one closes it.
void VidaDropdown::OnGlobalInteraction(const Input::Interactions& interactions) {
    const Host::Ref<VidaDropdown> alive(this);
    // Loops over a copy, so handlers run by Open or Close can't disturb the loop if they change
    // the original collection.
    for (const Input::InteractionPtr& interaction : Input::Interactions(interactions)) {
        // Opening or closing for an earlier contact may have destroyed the dropdown.
        if (!alive) return;
        if (!interaction) continue;
        const Host::Vector2 at = interaction->pixelCoordinates;
        if (interaction->phase == Phase::Began) {
            // Nothing is recorded in this case, so the end of the same contact is ignored too.
            if (!TakesPointer()) continue;
            // Only a contact aimed at the dropdown (not at something drawn over it) works the row.
            auto* target = dynamic_cast<UIElement*>(interaction->selection.get());
            const bool aimed = target && target->transform()->IsChildOf(transform());
            // The row flag needs the contact to be aimed at the dropdown, while the list flag is
            // purely about position.
            m_presses[interaction->id] = {aimed && InRow(at), ContainsPixelCoordinates(at)};
            continue;
        }
        if (interaction->phase != Phase::Ended && interaction->phase != Phase::Canceled) continue;
        auto press = m_presses.find(interaction->id);
        if (press == m_presses.end()) continue;
        const Press began = press->second;
        // Removed before the remaining tests, so canceled contacts and drags leave no record
        // behind. The copy above is needed because erasing invalidates the iterator.
        m_presses.erase(press);
        if (interaction->phase != Phase::Ended || !TakesPointer()) continue;
        if (glm::length(interaction->pixelOriginDelta) > pointerDeadzone) continue; // a drag, not a tap
        // Both ends must lie in the row: a press begun elsewhere and released on the row does not
        // toggle.
        if (began.inRow && InRow(at)) {
            if (m_open)
                Close();
            else
                Open();
        } else if (m_open && !began.inList && !ContainsPixelCoordinates(at)) {
            Close();
        }
    }
}

void VidaDropdown::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    // Closed, the column is hidden and nothing in it may be scrolled or picked.
    if (!m_open) return;
    // A press on the row toggles the dropdown; the list must not take it for an item below it.
    const size_t n = contains.size();
    // A plain array, because std::vector<bool> packs its bits and can't be passed on as a span of
    // bool.
    std::unique_ptr<bool[]> flags(new bool[n]);
    // Only the start of a contact in the row is masked; later phases keep their flag. An index
    // with no matching interaction keeps its flag as well.
    for (size_t i = 0; i < n; ++i)
        flags[i] = contains[i] &&
                   !(i < interactions.size() && interactions[i] && interactions[i]->phase == Phase::Began &&
                     InRow(interactions[i]->pixelCoordinates));
    VidaList::OnInteraction(std::span<const bool>(flags.get(), n), interactions);
}

// ---- 4. lifecycle ---------------------------------------------------------------------------------------

void VidaDropdown::Awake() {
    VidaList::Awake();
    // Removing the handler before adding it keeps a single subscription even if Awake runs more
    // than once.
    Input::HalcyraInputManager::OnInteraction -= Host::Delegate(this, &VidaDropdown::OnGlobalInteraction);
    Input::HalcyraInputManager::OnInteraction += Host::Delegate(this, &VidaDropdown::OnGlobalInteraction);
}

void VidaDropdown::Start() {
    VidaList::Start();
    if (!GetSelection().empty()) return; // the row was built as the selection was made
    // A list that has no items and allows neither case gets no row here, and Open refuses until a
    // selection builds one.
    if (allowEmptySelection || simplifySelection)
        OnSelectItem(); // the placeholder row
    else if (count() > 0)
        SelectItem(0);
}

void VidaDropdown::Update() {
    VidaList::Update();
    // Only a dropdown on screen and switched on answers the key.
    if (Host::Input::GetKeyDown(Host::KeyCode::O) && !culledInHierarchy() && functionalInHierarchy()) {
        if (m_open)
            Close();
        else
            Open();
    }
}

void VidaDropdown::LateUpdate() {
    VidaList::LateUpdate();
    // Runs after the base update, so views linked during it are hidden in the same pass.
    if (!m_open) ShowColumn(false); // views that entered the band while closed
}

void VidaDropdown::OnCulledChanged() {
    VidaList::OnCulledChanged();
    // The base handler runs first, so whatever it shows is hidden again while the dropdown is
    // closed.
    if (!m_open) ShowColumn(false);
}

void VidaDropdown::OnDestroy() {
    // The input event is static and outlives the dropdown, so the handler must be removed or it
    // would be called on a destroyed object.
    Input::HalcyraInputManager::OnInteraction -= Host::Delegate(this, &VidaDropdown::OnGlobalInteraction);
    VidaList::OnDestroy();
}

// ---- 5. reflection --------------------------------------------------------------------------------------

struct VidaDropdownFields {
    // Describes just what the dropdown adds; the list is named as the base in the registration
    // below.
    static void Describe(Host::Reflect::ClassBuilder<VidaDropdown>& c) {
        c.Field("expansionMethod", &VidaDropdown::expansionMethod);
        c.Field("expansion", &VidaDropdown::expansion);
        c.Field("emptySelectionText", &VidaDropdown::emptySelectionText);
        c.Field("simplifySelection", &VidaDropdown::simplifySelection);
        c.Method("Open", &VidaDropdown::Open);
        c.Method("Close", &VidaDropdown::Close);
        c.Method("SetExpansionToAutomatic", &VidaDropdown::SetExpansionToAutomatic);
    }
};

} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::VidaDropdown, "Halcyra.UI.List.VidaDropdown", Halcyra::UI::List::VidaList) {
    Halcyra::UI::List::VidaDropdownFields::Describe(c);
}
