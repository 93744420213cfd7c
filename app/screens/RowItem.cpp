/*
 * Binds a row of element data to the views that display it. SyncTo fills a view cell by cell
 * through ShowCell or ClearCell, then derives the row's size from the view's width. Press walks
 * the attached views and hands the element under the pointer to the atom manager. Cells are
 * resolved through ElementAt, whose null covers both a cell past the end and an element that has
 * gone. Attaching a view registers a language listener, and detaching the last one removes it.
 */
#include "app/screens/RowItem.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/AtomUtils.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/ui/RectTransformUtility.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>
#include <array>

namespace {

using Halcyra::UI::List::ViewBase;
using Kivenar::AtomUtils;

// A cell is hidden by painting its parts transparent, not by deactivating them, so filling it
// again must set each part back to kShown.
constexpr Host::Color kShown{1, 1, 1, 1};
constexpr Host::Color kClear{0, 0, 0, 0};

// Callers pick entries by the AtomUtils INDEX constants rather than by literal positions.
std::array<std::string, 4> ElementTexts(int atomicNumber) {
    std::array<std::string, 4> info;
    AtomUtils::GetLocalizedAtomInfo(atomicNumber, info);
    return info;
}

// The element texts come through the right-to-left fix: already in display order.
void SetCellText(Halcyra::UI::List::VidaListText* text, const std::string& value) {
    if (!text) return;
    using Services::Localization::LocalizationManager;
    // Set on each call, since the text may still carry the flag of an earlier language, and before
    // SetText so that the flag is in place when the new value arrives.
    text->visualOrder = LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode());
    text->SetText(value);
}

void SetColor(Host::Graphic* graphic, const Host::Color& color) {
    if (graphic) graphic->color = color;
}

} // namespace

RowItem::RowItem(std::string identifier, float height) : ItemBase(std::move(identifier), height) {}

RowItem::~RowItem() {
    // A row dropped while shown must not stay behind as a listener.
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &RowItem::OnLocalize));
}

void RowItem::addAtomItem(AtomItem* atomItem) {
    if (atomCount() >= RowView::CELL_COUNT) {
        Host::Log::Warning("RowItem.addAtomItem(): row '" + identifier() + "' already shows " +
                           std::to_string(RowView::CELL_COUNT) + " elements");
        return;
    }
    AtomItems.emplace_back(atomItem);
}

// Only the upper bound is tested, so cell must not be negative.
AtomItem* RowItem::ElementAt(int cell) const {
    return cell < atomCount() ? AtomItems[cell].get() : nullptr;
}

void RowItem::SyncTo(ViewBase* view) {
    auto* row = dynamic_cast<RowView*>(view);
    if (!row) return;
    // Empty cells are written too, because the view may still show elements from an earlier
    // filling.
    for (int cell = 0; cell < RowView::CELL_COUNT; ++cell) {
        if (ElementAt(cell))
            ShowCell(*row, cell);
        else
            ClearCell(*row, cell);
    }
    float width = row->rectTransform() ? row->rectTransform()->rect().width : 0;
    // Seven spacings are set aside, 2 for the margins and 5 for the gaps between six cells: a view
    // 1528 wide leaves 1528 - 448 = 1080, so atomSize is 180 and the height set below is 244.
    atomSize = (width - 2 * ATOM_SPACING - 5 * ATOM_SPACING) / RowView::CELL_COUNT;
    SetHeight(atomSize + ATOM_SPACING, 0, nullptr, false);
}

// The cell must have an element: SyncTo checks that first, and it is used here without a test. A
// missing atomTemplate costs only the icon.
void RowItem::ShowCell(RowView& view, int cell) {
    AtomItem* element = ElementAt(cell);
    AtomController* atom = element->atomTemplate.get();
    SetColor(view.borders[cell].get(), kShown);
    SetColor(view.labels[cell].get(), kShown);
    SetColor(view.atomicNumbers[cell].get(), kShown);
    SetColor(view.atomSymbols[cell].get(), kShown);
    if (Halcyra::UI::VidaImage* icon = view.icons[cell].get()) {
        icon->setSprite(atom ? atom->icon : nullptr);
        // Without a picture an image draws a white block; show nothing instead.
        icon->color = icon->sprite ? kShown : kClear;
    }
    std::array<std::string, 4> info = ElementTexts(element->atomicNumberInt);
    SetCellText(view.labels[cell].get(), info[AtomUtils::INDEX_NAME]);
    SetCellText(view.atomSymbols[cell].get(), info[AtomUtils::INDEX_SYMBOL]);
    SetCellText(view.atomicNumbers[cell].get(), info[AtomUtils::INDEX_NUMBER]);
}

// The old sprite and texts stay in place; ShowCell replaces them when the cell is used again.
void RowItem::ClearCell(RowView& view, int cell) {
    SetColor(view.icons[cell].get(), kClear);
    SetColor(view.labels[cell].get(), kClear);
    SetColor(view.atomicNumbers[cell].get(), kClear);
    SetColor(view.borders[cell].get(), kClear);
    SetColor(view.atomSymbols[cell].get(), kClear);
}

// Writes to the attached views directly instead of going through SyncTo, so icons, colors and the
// row height stay untouched.
void RowItem::OnLocalize() {
    for (const Host::Ref<ViewBase>& shown : views()) {
        auto* row = dynamic_cast<RowView*>(shown.get());
        if (!row) continue;
        for (int cell = 0; cell < std::min(atomCount(), RowView::CELL_COUNT); ++cell) {
            AtomItem* element = ElementAt(cell);
            if (!element) continue;
            std::array<std::string, 4> info = ElementTexts(element->atomicNumberInt);
            SetCellText(row->labels[cell].get(), info[AtomUtils::INDEX_NAME]);
            SetCellText(row->atomicNumbers[cell].get(), info[AtomUtils::INDEX_NUMBER]);
        }
    }
}

// The cell is found by geometry: the pointer is tested against the border rect of each filled
// cell, so a press outside all of them places nothing.
void RowItem::Press(const Halcyra::Input::InteractionPtr& interaction) {
    ItemBase::Press(interaction);
    if (!interaction) return;
    // Copies: placing an atom pops the picker, which may change the views while this walks them.
    const std::vector<Host::Ref<ViewBase>> shown = views();
    for (const Host::Ref<ViewBase>& view : shown) {
        auto* row = dynamic_cast<RowView*>(view.get());
        if (!row) continue;
        for (int cell = 0; cell < std::min(atomCount(), RowView::CELL_COUNT); ++cell) {
            AtomItem* element = ElementAt(cell);
            Halcyra::UI::VidaImage* border = row->borders[cell].get();
            if (!element || !border || !border->rectTransform()) continue;
            if (!Host::RectTransformUtility::RectangleContainsScreenPoint(
                    border->rectTransform(), interaction->pixelCoordinates, row->uiCamera()))
                continue;
            if (!AtomManager::self) {
                Host::Log::Warning("RowItem.Press(): no atom manager to place element " +
                                   std::to_string(element->atomicNumberInt));
                return;
            }
            AtomManager::self->Add(element->atomTemplate.get(), element->atomicNumberInt);
        }
    }
}

void RowItem::OnViewAttached() {
    ItemBase::OnViewAttached();
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &RowItem::OnLocalize));
}

// With two views attached the count still reads 2 at the first detach, so the listener stays; at
// the second it reads 1 and the listener goes.
void RowItem::OnViewDetached() {
    ItemBase::OnViewDetached();
    // Another view may still show the row (it is detached after this hook): keep listening for it.
    if (views().size() <= 1)
        AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &RowItem::OnLocalize));
}

HOST_REFLECT(RowItem, "RowItem", Halcyra::UI::List::ItemBase) {
    // Recomputed whenever SyncTo fills a RowView, so a value set from outside lasts only until
    // then.
    c.Field("atomSize", &RowItem::atomSize);
    c.Field("AtomItems", &RowItem::AtomItems);
}
