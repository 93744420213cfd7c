#pragma once
// A recycling list that collapses to one row, the selection row, and opens to show its items below
// it. The row is a view of its own (selectionView), not one of the column's: it shows the selected
// item through the item's own view, or in simplified mode as plain text through the placeholder item,
// and the placeholder while nothing is selected. Opening and closing resize the list's rect at once;
// scrolling, tapping and selecting work as in any list while it is open. While closed the column's
// views are hidden and take no contacts, so nothing below a closed dropdown can be picked by accident.
//
// Pointer: a tap on the row (press and release inside it without leaving the dead zone) toggles; a
// tap outside an open dropdown closes it. Keyboard: O toggles.
//
// Lifecycle (on top of VidaList's):
//   Awake       subscribes to the input manager's global interaction event
//   Start       the list's start; then the placeholder row when empty selection or simplified mode
//               allows it, else the first item selected
//   Update      inertia, then the O key
//   LateUpdate  the list's late step, then the column hidden again while closed
//   OnDestroy   unsubscribes

#include "ui/controls/list/ValueItem.h"
#include "ui/controls/list/VidaList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Halcyra::UI::List {

class VidaDropdown : public VidaList {
public:
    enum class Expansion : int32_t { Automatic = 0, Manual = 1 };

    static constexpr const char* ADD_COMPONENT_MENU = "Vida UI/Dropdown";
    static const std::map<std::string_view, std::string_view>& Tooltips();

    // Raised at the end of Open / by Close before the list shrinks.
    Host::Event<> OnOpen;
    Host::Event<> OnClose;

    // ---- settings (stored) ----------------------------------------------------------------------------
    Expansion expansionMethod = Expansion::Automatic;
    Frame expansion; // Manual: top and bottom add height, left and right add width
    std::string emptySelectionText = "None";
    bool simplifySelection = false;

    VidaDropdown();
    ~VidaDropdown() override;

    // The placeholder item behind the row (the empty selection, and the simplified text).
    const std::shared_ptr<ValueItem<std::string>>& abstractItem() const { return m_abstractItem; }
    ViewBase* selectionView() const { return m_selectionView.get(); }
    bool open() const { return m_open; }
    // The item the row shows now: the selected item, or the placeholder (none before the first row).
    ItemBase* rowItem() const { return m_rowItem.get(); }

    // Grows the rect by the expansion rule; nothing when open. Needs a selection row (logged).
    void Open();
    // Shrinks the rect back to the row; nothing when closed.
    void Close();
    // Builds the row again from the selection (after the shown item or the placeholder changed).
    void RefreshSelectionRow() { OnSelectItem(); }
    void SetExpansionToAutomatic() { expansionMethod = Expansion::Automatic; }
    void SetExpansionToManual(Frame frame) {
        expansion = frame;
        expansionMethod = Expansion::Manual;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

protected:
    // Rebuilds the selection row after every change of the selection.
    void OnSelectItem() override;
    void OnCulledChanged() override;

private:
    friend struct VidaDropdownFields;
    struct Press {
        bool inRow = false;
        bool inList = false;
    };
    void OnGlobalInteraction(const Input::Interactions& interactions);
    bool TakesPointer();
    bool InRow(Host::Vector2 pixels);
    void EnsureAbstractItem();
    // Puts a view of `item`'s preferred type in the row, reusing the one there when it is of that type.
    void UseRowView(const std::shared_ptr<ItemBase>& item);
    void PlaceRow(const std::shared_ptr<ItemBase>& rowItem);
    void ClipColumn();
    // Culls (closed) or shows (open) the column's views.
    void ShowColumn(bool shown);

    std::shared_ptr<ValueItem<std::string>> m_abstractItem;
    std::string m_placeholderText; // what the placeholder says while nothing is selected
    Host::Ref<ViewBase> m_selectionView;
    std::shared_ptr<ItemBase> m_rowItem;
    std::unordered_map<int, Press> m_presses;
    bool m_open = false;
};

} // namespace Halcyra::UI::List
