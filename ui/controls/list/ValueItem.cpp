/*
 * Builds the single-text row view, provides the two text helpers that the key and value row also
 * uses, and registers the view and its item for three value types. CreateListText makes a text
 * once, when a view creates its components; SetTextOffsets runs on every sync to apply the item's
 * padding.
 */
#include "ui/controls/list/ValueItem.h"

#include "host/Reflect.h"
#include "host/render/Material.h"
#include "host/render/RenderJson.h"

namespace Halcyra::UI::List {

VidaText* CreateListText(ViewBase& view, const std::string& name, Host::Vector2 anchorMin,
                         Host::Vector2 anchorMax, Services::Text::TextAnchor alignment) {
    auto* object = Host::SceneObject::Create(name, view.sceneObject(), true);
    // The cast is unchecked, so the object created above must carry a RectTransform.
    auto* rect = static_cast<Host::RectTransform*>(object->transform());
    rect->setAnchorMin(anchorMin);
    rect->setAnchorMax(anchorMax);
    // Zero offsets make the text fill exactly the area between its anchors until a sync insets it.
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
    auto* text = object->AddComponent<VidaText>();
    text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    text->alignment = alignment;
    return text;
}

// Offsets are measured inward from the anchors, so the right and top insets come in negative: a
// padding of 4 left and 6 right arrives as x = 4 in offsetMin and x = -6 in offsetMax.
void SetTextOffsets(VidaText& text, Host::Vector2 offsetMin, Host::Vector2 offsetMax) {
    if (auto* rect = text.rectTransform()) {
        rect->setOffsetMin(offsetMin);
        rect->setOffsetMax(offsetMax);
    }
}

void ValueView::CreateComponents() {
    m_background = sceneObject()->AddComponent<VidaImage>();
    m_value = CreateListText(*this, "value", {0, 0}, {1, 1}, Services::Text::TextAnchor::MiddleLeft);
}

} // namespace Halcyra::UI::List

using Halcyra::UI::List::ValueItem;
using Halcyra::UI::List::ValueView;

HOST_REFLECT(ValueView, "Halcyra.UI.List.ValueView", Halcyra::UI::List::ViewBase) {}

// The kinds of values scene-stored lists hold (a dropdown's summary item is the string one).
#define HALCYRA_REFLECT_VALUE_ITEM(T, Name)                                                                  \
    HOST_REFLECT(ValueItem<T>, "Halcyra.UI.List.ValueItem<" Name ">", Halcyra::UI::List::ItemBase) {         \
        c.Field("value", &ValueItem<T>::value);                                                              \
        c.Field("valueStyle", &ValueItem<T>::valueStyle);                                                    \
        c.Field("backgroundStyle", &ValueItem<T>::backgroundStyle);                                          \
        c.Field("padding", &ValueItem<T>::padding);                                                          \
    }
// Each value type needs its own line here to be registered under a name.
HALCYRA_REFLECT_VALUE_ITEM(std::string, "string")
HALCYRA_REFLECT_VALUE_ITEM(int, "int")
HALCYRA_REFLECT_VALUE_ITEM(float, "float")
