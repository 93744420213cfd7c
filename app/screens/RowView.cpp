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

// A child rect of the view spanning `anchorMin`..`anchorMax` of the row.
Host::RectTransform* CellChild(Host::SceneObject* parent, const char* name, Host::Vector2 anchorMin,
                               Host::Vector2 anchorMax) {
    auto* object = Host::SceneObject::Create(name, parent, true);
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    rect->setAnchorMin(anchorMin);
    rect->setAnchorMax(anchorMax);
    return rect;
}

VidaImage* CellImage(Host::RectTransform* rect) {
    auto* image = rect->sceneObject()->AddComponent<VidaImage>();
    image->raycastTarget = false;
    return image;
}

VidaListText* CellText(Host::RectTransform* rect, TextAnchor alignment) {
    auto* text = rect->sceneObject()->AddComponent<VidaListText>();
    text->raycastTarget = false;
    text->font = RowView::roboto ? RowView::roboto->name() : RowView::FONT_RESOURCE;
    text->resizeTextForBestFit = true;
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

void RowView::CreateCell(int i) {
    const float left = static_cast<float>(i) / CELL_COUNT;
    const float right = static_cast<float>(i + 1) / CELL_COUNT;
    Host::SceneObject* row = sceneObject();

    Host::RectTransform* background = CellChild(row, "background", {left, 0}, {right, 1});
    background->setOffsetMin({32, 32});
    background->setOffsetMax({-32, -32});
    borders[i] = CellImage(background);
    borders[i]->sprite = itemBorder;
    borders[i]->type = Host::Image::Type::Sliced;

    Host::RectTransform* icon = CellChild(row, "icon", {left, 0}, {right, 1});
    icon->setOffsetMin({48, 96});
    icon->setOffsetMax({-48, -48});
    icons[i] = CellImage(icon);
    // Square element tiles stay square in the cell's wide band.
    icons[i]->preserveAspect = true;

    Host::RectTransform* name = CellChild(row, "label", {left, 0}, {right, 0});
    name->setPivot({0.5f, 0});
    name->setOffsetMin({56, 48});
    name->setOffsetMax({-56, 112});
    labels[i] = CellText(name, TextAnchor::MiddleCenter);

    Host::RectTransform* number = CellChild(row, "atomic number", {right, 1}, {right, 1});
    number->setPivot({1, 1});
    number->setSizeDelta({80, 40});
    number->setAnchoredPosition({-64, -64});
    atomicNumbers[i] = CellText(number, TextAnchor::UpperRight);

    Host::RectTransform* symbol = CellChild(row, "atomic symbol", {left, 1}, {left, 1});
    symbol->setPivot({0, 1});
    symbol->setSizeDelta({40, 40});
    symbol->setAnchoredPosition({64, -64});
    atomSymbols[i] = CellText(symbol, TextAnchor::UpperLeft);
}

HOST_REFLECT(RowView, "RowView", Halcyra::UI::List::ViewBase) {}
