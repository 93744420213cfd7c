#include "app/screens/RowView.h"

#include "app/screens/SpriteAsset.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "services/text/FontRegistry.h"

namespace {

using Halcyra::UI::VidaImage;
using Halcyra::UI::List::VidaListText;
using Services::Text::TextAnchor;

Host::WorldReset reset{"RowView", [] {
                           RowView::roboto = nullptr;
                           RowView::itemBorder = nullptr;
                       }};

// A child rect of the view over the part (x0, y0)..(x1, y1) of cell `cell`, in fractions of the cell's
// width and of the row's height (y up).
Host::RectTransform* CellChild(Host::SceneObject* parent, const char* name, int cell, Host::Vector2 from,
                               Host::Vector2 to) {
    auto* object = Host::SceneObject::Create(name, parent, true);
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    const float left = static_cast<float>(cell) / RowView::CELL_COUNT;
    const float width = 1.0f / RowView::CELL_COUNT;
    rect->setAnchorMin({left + from.x * width, from.y});
    rect->setAnchorMax({left + to.x * width, to.y});
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
    return rect;
}

VidaImage* CellImage(Host::RectTransform* rect) {
    auto* image = rect->sceneObject()->AddComponent<VidaImage>();
    image->raycastTarget = false;
    return image;
}

// Sized by its box alone: the largest size that fits, however large the cell is drawn.
VidaListText* CellText(Host::RectTransform* rect, TextAnchor alignment) {
    auto* text = rect->sceneObject()->AddComponent<VidaListText>();
    text->raycastTarget = false;
    text->font = RowView::roboto ? RowView::roboto->name() : RowView::FONT_RESOURCE;
    text->resizeTextForBestFit = true;
    text->resizeTextMaxSize = 400;
    text->alignment = alignment;
    return text;
}

} // namespace

void RowView::CreateComponents() {
    if (!roboto) {
        roboto = Services::Text::FontRegistry::Get(FONT_RESOURCE);
        itemBorder = LoadSpriteAsset(ITEM_BORDER_RESOURCE);
    }
    for (int cell = 0; cell < CELL_COUNT; ++cell)
        CreateCell(cell);
}

// A row is about as tall as a cell is wide, so the tile in the middle stays square. The number and
// the symbol are written inside the tile, clear of its rounded edge; the name goes below it.
void RowView::CreateCell(int i) {
    Host::SceneObject* row = sceneObject();

    Host::RectTransform* background = CellChild(row, "background", i, {0, 0}, {1, 1});
    background->setOffsetMin({BACKGROUND_INSET, BACKGROUND_INSET});
    background->setOffsetMax({-BACKGROUND_INSET, -BACKGROUND_INSET});
    borders[i] = CellImage(background);
    borders[i]->sprite = itemBorder;
    borders[i]->type = Host::Image::Type::Sliced;

    Host::RectTransform* icon = CellChild(row, "icon", i, {0.21f, 0.29f}, {0.79f, 0.89f});
    icons[i] = CellImage(icon);
    // Square element tiles stay square should the row be drawn wider than tall.
    icons[i]->preserveAspect = true;

    Host::RectTransform* name = CellChild(row, "label", i, {0.1f, 0.06f}, {0.9f, 0.29f});
    labels[i] = CellText(name, TextAnchor::MiddleCenter);

    Host::RectTransform* number = CellChild(row, "atomic number", i, {0.26f, 0.6f}, {0.75f, 0.875f});
    atomicNumbers[i] = CellText(number, TextAnchor::UpperRight);

    Host::RectTransform* symbol = CellChild(row, "atomic symbol", i, {0.22f, 0.3f}, {0.78f, 0.72f});
    atomSymbols[i] = CellText(symbol, TextAnchor::MiddleCenter);
}

HOST_REFLECT(RowView, "RowView", Halcyra::UI::List::ViewBase) {}
