// The toolkit gallery. Index: 1. pages  2. contents  3. notifications  4. readouts  5. lifecycle
//                         6. reflection
#include "app/screens/gallery/GalleryManager.h"

#include "framework/log/LogManager.h"
#include "framework/navigation/Backstack.h"
#include "host/Format.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/render/Texture.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/list/ImageItem.h"
#include "ui/controls/list/KeyValueItem.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/notifications/Notification.h"
#include "ui/core/notifications/NotificationLayer.h"

#include <cmath>

namespace {
using Halcyra::Log::LogManager;
using namespace Halcyra::UI::List;

// Builds the text row used by the page menu, the mixed list and the dropdown, and also serves as
// the pattern for the dropdown's placeholder, so a change of look here reaches all four. The font
// size is cut to a whole number.
std::shared_ptr<ValueItem<std::string>> TextEntry(const std::string& identifier, const std::string& text,
                                                  float height, float fontSize) {
    auto item = std::make_shared<ValueItem<std::string>>(identifier, height);
    item->value = text;
    item->valueStyle->fontSize = static_cast<int32_t>(fontSize);
    item->valueStyle->color = {1, 1, 1, 1};
    // With best fit on, the text could be resized away from the font size given above.
    item->valueStyle->resizeTextForBestFit = false;
    item->backgroundStyle->color = {0.16f, 0.2f, 0.27f, 1};
    item->padding = Halcyra::UI::Frame(36, 0);
    return item;
}
} // namespace

// ---- 1. pages -------------------------------------------------------------------------------------------

void GalleryManager::OpenPage(int index) {
    // Covers a negative index, one past the end and an empty slot in pages; each is logged and
    // leaves the screen as it is.
    if (index < 0 || index >= static_cast<int>(pages.size()) || !pages[static_cast<size_t>(index)]) {
        LogManager::LogError("GalleryManager - OpenPage - \"{0}\" has no page {1}", sceneObject()->name(),
                             index);
        return;
    }
    Halcyra::UI::UILayer* page = pages[static_cast<size_t>(index)].get();
    // A page that is shown or on its way in is left alone, so a double press does not push it
    // twice. A page still leaving passes this test and is pushed again.
    if (page->state() == Halcyra::UI::UILayer::State::Pushed ||
        page->state() == Halcyra::UI::UILayer::State::Pushing)
        return;
    // The page asks for a back-stack entry, while home is always pushed without one. Home returns
    // through Update instead, once no page is open.
    page->Push(true, true);
    if (home && home->state() != Halcyra::UI::UILayer::State::Popped) home->Pop(false);
}

void GalleryManager::OnPagePicked(ItemBase* item, const Halcyra::Input::InteractionPtr&) {
    // Finds the entry by pointer identity. Its position is also the page's index, because Start
    // adds exactly one entry per slot of pages, in the same order.
    for (size_t i = 0; i < m_pageItems.size(); ++i)
        if (m_pageItems[i].get() == item) {
            // The list is a menu: nothing stays selected.
            if (pageList) pageList->SelectItem(m_pageItems[i]);
            OpenPage(static_cast<int>(i));
            return;
        }
}

// ---- 2. contents ----------------------------------------------------------------------------------------

void GalleryManager::FillMixedList() {
    if (!mixedList) return;
    // Atomic number, then name. Both also form the texture path of the image rows, so a changed
    // spelling or number there needs a texture to match.
    static const char* const ELEMENTS[][2] = {{"1", "Hydrogen"}, {"2", "Helium"}, {"6", "Carbon"},
                                              {"8", "Oxygen"},   {"26", "Iron"},  {"29", "Copper"},
                                              {"47", "Silver"},  {"79", "Gold"},  {"92", "Uranium"}};
    int n = 0;
    for (const auto& element : ELEMENTS) {
        const std::string name = element[1];
        // Deals the elements out to three kinds of row in turn: Hydrogen becomes a text row,
        // Helium a key with its number, Carbon an image, Oxygen a text row again. Nine elements
        // make three rows of each kind. Inserting one shifts every later element to another kind,
        // and so changes which textures are loaded.
        switch (n++ % 3) {
        case 0:
            mixedList->AddItem(TextEntry(name, name, 120, 48));
            break;
        case 1: {
            auto item = std::make_shared<KeyValueItem<int>>(name, 120);
            item->key = name;
            // std::stoi throws on text that does not start with a number, so the first column must
            // stay numeric.
            item->value = std::stoi(element[0]);
            for (auto* style : {item->keyStyle.get(), item->valueStyle.get()}) {
                style->fontSize = 48;
                style->color = {1, 1, 1, 1};
                style->resizeTextForBestFit = false;
            }
            item->backgroundStyle->color = {0.2f, 0.26f, 0.36f, 1};
            item->padding = Halcyra::UI::Frame(36, 0);
            mixedList->AddItem(item);
            break;
        }
        default: {
            auto item = std::make_shared<ImageItem>(name, 200);
            // For Carbon this loads "elements/6-Carbon".
            item->imageStyle->sprite = Host::Sprite::Create(
                Host::Texture2D::Load("elements/" + std::string(element[0]) + "-" + name));
            item->imageStyle->preserveAspect = true;
            mixedList->AddItem(item);
            break;
        }
        }
    }
}

void GalleryManager::FillDropdown() {
    if (!dropdown) return;
    for (const char* name : {"Bohr model", "Quantum model", "Both models", "Nucleus only", "Shells only"})
        dropdown->AddItem(TextEntry(name, name, 120, 48));
}

// ---- 3. notifications -----------------------------------------------------------------------------------

void GalleryManager::ShowNotification(int type) {
    // Indexed by the same number that is cast to Notification::Type below, so the order must
    // follow that enum, and the range check must grow with the table.
    static const char* const TEXTS[] = {"Status: the room is tracked", "Tip: tap an atom to make it pulse",
                                        "Warning: the room is too dark",
                                        "Immediate: camera access is needed"};
    const Host::SceneObject* original = Host::Templates::Find(bannerTemplate);
    // Checked before anything is created, so a refused call leaves no banner behind.
    if (!notifications || !original || type < 0 || type > 3) {
        LogManager::LogError("GalleryManager - ShowNotification - \"{0}\" cannot show a banner of type {1}",
                             sceneObject()->name(), type);
        return;
    }
    Host::SceneObject* banner = Host::Instantiate(original, notifications->sceneObject());
    // A template without a text component still gives a banner, just without the message.
    if (auto* text = banner->GetComponentInChildren<Halcyra::UI::VidaText>()) text->SetText(TEXTS[type]);
    auto* notification = banner->GetComponent<Notification>();
    if (!notification) {
        // The copy already exists under the notification layer; without this it would stay there,
        // never handed over to be shown and removed.
        Host::Destroy(banner);
        return;
    }
    // Type and lifespan are set before the handover, so the layer receives a complete
    // notification.
    notification->type = static_cast<Notification::Type>(type);
    notification->lifespan = 3;
    notifications->AddNotification(notification);
}

void GalleryManager::Report(std::string text) {
    // Only stored here; the next Update writes it to the buttons readout.
    m_lastReport = std::move(text);
}

// ---- 4. readouts ----------------------------------------------------------------------------------------

void GalleryManager::Write(Services::Text::TextGraphic* text, const std::string& value) {
    // Update calls this every frame for every readout, so the text is set only when it differs. A
    // null text is skipped, which lets any readout be left unassigned.
    if (text && text->text != value) text->SetText(value);
}

void GalleryManager::Update() {
    using State = Halcyra::UI::UILayer::State;
    // Brings the menu back once the last page has gone. A page that is still leaving counts as
    // open, so home waits for its transition to finish; an empty slot never counts.
    if (home && home->state() == State::Popped) {
        bool pageOpen = false;
        for (const auto& page : pages)
            pageOpen |= page && page->state() != State::Popped;
        if (!pageOpen) home->Push(false, false);
    }
    // The dropdown makes its placeholder at its start: it gets the look of the entries once.
    if (dropdown && dropdown->abstractItem() && !m_placeholderStyled) {
        const auto& placeholder = dropdown->abstractItem();
        // A throwaway entry, made only to copy its styles and padding; its empty text and zero
        // height are not used.
        auto look = TextEntry("", "", 0, 48);
        look->valueStyle->CopyTo(*placeholder->valueStyle);
        look->backgroundStyle->CopyTo(*placeholder->backgroundStyle);
        placeholder->padding = look->padding;
        m_placeholderStyled = true;
        // Comes after the copies, so the row is refreshed with the new look.
        dropdown->RefreshSelectionRow();
    }
    Write(buttonsReadout.get(), m_lastReport);
    if (mixedList) {
        const auto selection = mixedList->GetSelection();
        // Names only the first selected item, even if the list holds several.
        Write(listReadout.get(),
              selection.empty() ? "Nothing selected" : "Selected: " + selection[0]->identifier());
    }
    if (dropdown) {
        const auto selection = dropdown->GetSelection();
        Write(dropdownReadout.get(),
              selection.empty() ? "No model chosen" : "Chosen: " + selection[0]->identifier());
    }
    if (quadSlider)
        Write(quadReadout.get(), Host::Format("left {0:0.00}  right {1:0.00}  top {2:0.00}  bottom {3:0.00}",
                                              quadSlider->leftSliderValue(), quadSlider->rightSliderValue(),
                                              quadSlider->topSliderValue(), quadSlider->bottomSliderValue()));
    if (marquee)
        Write(marqueeReadout.get(), Host::Format("min ({0:0}, {1:0})  max ({2:0}, {3:0})", marquee->min().x,
                                                 marquee->min().y, marquee->max().x, marquee->max().y));
    if (scrubCamera) {
        const Host::Vector3 up = scrubCamera->transform()->up();
        // The direction of the camera's up vector in the x-z plane, with the factor turning
        // radians into degrees. An up of (0, 0, 1) reads 0, (1, 0, 0) reads 90 and (-1, 0, 0)
        // reads -90; the result stays between -180 and 180.
        const float degrees = std::atan2(up.x, up.z) * 57.29578f;
        Write(scrubReadout.get(),
              Host::Format("size {0:0.00}  turned {1:0.0} degrees", scrubCamera->orthographicSize, degrees));
    }
}

// ---- 5. lifecycle ---------------------------------------------------------------------------------------

void GalleryManager::Start() {
    Halcyra::Backstack::SetAutoDetectBackButton(true);
    if (pageList) {
        for (const auto& page : pages) {
            // An empty slot still gets an entry, shown as "?", to keep entry and page indices
            // equal. Picking it ends in OpenPage's error message.
            const std::string name = page ? page->sceneObject()->name() : "?";
            auto item = TextEntry(name, name, PAGE_ENTRY_HEIGHT, 60);
            // Removing before adding keeps the handler subscribed once, so one press opens one
            // page.
            item->OnPressed -= Host::Delegate(this, &GalleryManager::OnPagePicked);
            item->OnPressed += Host::Delegate(this, &GalleryManager::OnPagePicked);
            // Kept here as well as in the list: OnPagePicked searches these pointers and OnDestroy
            // unsubscribes through them.
            m_pageItems.push_back(item);
            pageList->AddItem(item);
        }
    }
    FillMixedList();
    FillDropdown();
}

void GalleryManager::OnDestroy() {
    // The entries are shared and may outlive this component; a handler left on one would call into
    // a destroyed object.
    for (const auto& item : m_pageItems)
        item->OnPressed -= Host::Delegate(this, &GalleryManager::OnPagePicked);
}

// ---- 6. reflection --------------------------------------------------------------------------------------

HOST_REFLECT(GalleryManager, "GalleryManager", Host::Component) {
    // m_pageItems, m_lastReport and m_placeholderStyled are absent from this list because they are
    // run-time state that the methods above build up.
    c.Field("home", &GalleryManager::home);
    c.Field("pageList", &GalleryManager::pageList);
    c.Field("pages", &GalleryManager::pages);
    c.Field("mixedList", &GalleryManager::mixedList);
    c.Field("dropdown", &GalleryManager::dropdown);
    c.Field("quadSlider", &GalleryManager::quadSlider);
    c.Field("marquee", &GalleryManager::marquee);
    c.Field("scrubber", &GalleryManager::scrubber);
    c.Field("scrubCamera", &GalleryManager::scrubCamera);
    c.Field("notifications", &GalleryManager::notifications);
    c.Field("bannerTemplate", &GalleryManager::bannerTemplate);
    c.Field("buttonsReadout", &GalleryManager::buttonsReadout);
    c.Field("listReadout", &GalleryManager::listReadout);
    c.Field("dropdownReadout", &GalleryManager::dropdownReadout);
    c.Field("quadReadout", &GalleryManager::quadReadout);
    c.Field("marqueeReadout", &GalleryManager::marqueeReadout);
    c.Field("scrubReadout", &GalleryManager::scrubReadout);
    // OpenPage and ShowNotification take a bare number and check its range themselves, so a caller
    // that reaches them by name needs no check of its own.
    c.Method("OpenPage", &GalleryManager::OpenPage);
    c.Method("ShowNotification", &GalleryManager::ShowNotification);
    c.Method("Report", &GalleryManager::Report);
}
