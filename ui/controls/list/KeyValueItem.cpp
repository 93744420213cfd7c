/*
 * Builds the parts of the two-text row view and registers the view and its item for three value
 * types. The item's SyncTo later fills the texts and background made here, and skips a part that
 * is missing.
 */
#include "ui/controls/list/KeyValueItem.h"

#include "host/Reflect.h"
#include "host/render/Material.h"
#include "host/render/RenderJson.h"

namespace Halcyra::UI::List {

void KeyValueView::CreateComponents() {
    m_background = sceneObject()->AddComponent<VidaImage>();
    // The split at 0.5 is only the starting layout. SyncTo moves the key's right anchor and the
    // value's left anchor to the item's division, so 0.7 gives the key 70 percent of the width.
    m_key = CreateListText(*this, "key", {0, 0}, {0.5f, 1}, Services::Text::TextAnchor::MiddleLeft);
    m_value = CreateListText(*this, "value", {0.5f, 0}, {1, 1}, Services::Text::TextAnchor::MiddleRight);
}

} // namespace Halcyra::UI::List

using Halcyra::UI::List::KeyValueItem;
using Halcyra::UI::List::KeyValueView;

HOST_REFLECT(KeyValueView, "Halcyra.UI.List.KeyValueView", Halcyra::UI::List::ViewBase) {}

// Name has to be a string literal, because it is joined to the literals beside it: "int" yields
// "Halcyra.UI.List.KeyValueItem<int>".
#define HALCYRA_REFLECT_KEY_VALUE_ITEM(T, Name)                                                              \
    HOST_REFLECT(KeyValueItem<T>, "Halcyra.UI.List.KeyValueItem<" Name ">", Halcyra::UI::List::ItemBase) {   \
        c.Field("key", &KeyValueItem<T>::key);                                                               \
        c.Field("value", &KeyValueItem<T>::value);                                                           \
        c.Field("keyStyle", &KeyValueItem<T>::keyStyle);                                                     \
        c.Field("valueStyle", &KeyValueItem<T>::valueStyle);                                                 \
        c.Field("backgroundStyle", &KeyValueItem<T>::backgroundStyle);                                       \
        c.Field("padding", &KeyValueItem<T>::padding);                                                       \
        c.Field("division", &KeyValueItem<T>::division);                                                     \
    }
HALCYRA_REFLECT_KEY_VALUE_ITEM(std::string, "string")
HALCYRA_REFLECT_KEY_VALUE_ITEM(int, "int")
HALCYRA_REFLECT_KEY_VALUE_ITEM(float, "float")
