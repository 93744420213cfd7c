#pragma once
// One row of the element picker: up to six elements in picker order. It fills a RowView with their
// icons and localized texts, sizes itself from the list's width, and turns a press on a cell into the
// placement of that element. While a view is attached it listens for language changes and relabels
// the view's names and numbers.

#include "app/screens/AtomItem.h"
#include "app/screens/RowView.h"
#include "host/Object.h"
#include "ui/controls/list/ItemBase.h"

#include <string>
#include <vector>

class RowItem : public Halcyra::UI::List::ItemBase {
public:
    // Margin and gap unit of a row, in canvas pixels.
    static constexpr float ATOM_SPACING = 64;

    RowItem(std::string identifier = {}, float height = 0);
    ~RowItem() override;

    // Current cell content size, from the last SyncTo.
    float atomSize = 128;
    // The row's elements, at most six, in picker order.
    std::vector<Host::Ref<AtomItem>> AtomItems;

    // Appends an element; a seventh is refused (logged): a row shows six.
    void addAtomItem(AtomItem* atomItem);
    int atomCount() const { return static_cast<int>(AtomItems.size()); }

    std::type_index preferredView() const override { return typeid(RowView); }
    // Shows the elements in a RowView (cells past atomCount fully transparent), sets atomSize from the
    // view's width and the row's height to atomSize + ATOM_SPACING at once. Other views: nothing.
    void SyncTo(Halcyra::UI::List::ViewBase* view) override;
    // After the item's own handling: places the element whose cell background holds the press.
    void Press(const Halcyra::Input::InteractionPtr& interaction) override;
    // Refreshes the names and numbers in every attached view (symbols wait for the next SyncTo).
    void OnLocalize();

protected:
    void OnViewAttached() override;
    void OnViewDetached() override;

private:
    void ShowCell(RowView& view, int cell);
    static void ClearCell(RowView& view, int cell);
    // The element of a cell, or none for an empty or vanished one.
    AtomItem* ElementAt(int cell) const;
};
