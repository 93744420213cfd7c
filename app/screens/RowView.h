#pragma once
// The view a picker row is drawn into: six cells side by side, each a framed background, the element
// tile, its atomic number and symbol written on the tile and its name below, built once by the view
// itself. The cells are laid out in fractions of their size, so they read alike at every screen size. None of
// the cells' graphics takes pointer hits: the row as a whole is the press target.

#include "host/Object.h"
#include "ui/controls/VidaImage.h"
#include "ui/controls/list/VidaListText.h"
#include "ui/controls/list/ViewBase.h"

#include <array>
#include <memory>

namespace Host {
struct Sprite;
}
namespace Services::Text {
class Font;
}

class RowView : public Halcyra::UI::List::ViewBase {
public:
    static constexpr int CELL_COUNT = 6;
    static constexpr const char* FONT_RESOURCE = "NotoSans-Regular SDF";
    static constexpr const char* ITEM_BORDER_RESOURCE = "item-border";
    // Margin of a cell's framed background inside the cell, in the row's canvas units.
    static constexpr float BACKGROUND_INSET = 24;

    // Loaded once, by the first view built.
    static inline std::shared_ptr<Services::Text::Font> roboto;
    static inline std::shared_ptr<Host::Sprite> itemBorder;

    // Cell backgrounds and element icons, cell 0 leftmost.
    std::array<Host::Ref<Halcyra::UI::VidaImage>, CELL_COUNT> borders;
    std::array<Host::Ref<Halcyra::UI::VidaImage>, CELL_COUNT> icons;
    // Name, atomic number and symbol of each cell.
    std::array<Host::Ref<Halcyra::UI::List::VidaListText>, CELL_COUNT> labels;
    std::array<Host::Ref<Halcyra::UI::List::VidaListText>, CELL_COUNT> atomicNumbers;
    std::array<Host::Ref<Halcyra::UI::List::VidaListText>, CELL_COUNT> atomSymbols;

protected:
    // Builds the six cells: background, icon, name, number, symbol, in that order.
    void CreateComponents() override;

private:
    void CreateCell(int cell);
};
