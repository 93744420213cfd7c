// The styles in the reflection registry: what the style serializer stores of them (host objects
// and the colour are not stored; their paths and colour bytes are).
#include "host/Reflect.h"
#include "host/render/Material.h"
#include "host/render/RenderJson.h"
#include "host/ui/UIJson.h" // the same field forms as every other TU that stores sprites
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

namespace Halcyra::UI {

using Host::Reflect::NotStored;
using Host::Reflect::Private;

// ImageStyle names this struct its friend, so pointers to its private members can be formed here;
// the HOST_REFLECT body below has no such access and calls Describe instead. Members marked
// NotStored come back after a read in another way: OnAfterDeserialize rebuilds the colour from
// colorBytes, LoadResources the sprite and material from their paths.
struct ImageStyleFields {
    static void Describe(Host::Reflect::ClassBuilder<ImageStyle>& c) {
        c.Field("sprite", &ImageStyle::sprite, NotStored);
        c.Field("material", &ImageStyle::material, NotStored);
        c.Field("color", &ImageStyle::color, NotStored);
        c.Field("type", &ImageStyle::type);
        c.Field("preserveAspect", &ImageStyle::preserveAspect);
        c.Field("raycastTarget", &ImageStyle::raycastTarget);
        c.Field("spritePath", &ImageStyle::m_spritePath, Private);
        c.Field("materialPath", &ImageStyle::m_materialPath, Private);
        c.Field("colorBytes", &ImageStyle::m_colorBytes, Private);
    }
};

// The friend of TextStyle, for the same reason. A setting added to TextStyle has to be listed here
// to be stored, and separately in ApplyTo and CopyTo, since neither of them goes through the
// registry.
struct TextStyleFields {
    static void Describe(Host::Reflect::ClassBuilder<TextStyle>& c) {
        c.Field("font", &TextStyle::font, NotStored);
        c.Field("material", &TextStyle::material, NotStored);
        c.Field("color", &TextStyle::color, NotStored);
        c.Field("fontStyle", &TextStyle::fontStyle);
        c.Field("alignment", &TextStyle::alignment);
        c.Field("horizontalOverflow", &TextStyle::horizontalOverflow);
        c.Field("verticalOverflow", &TextStyle::verticalOverflow);
        c.Field("lineSpacing", &TextStyle::lineSpacing);
        c.Field("fontSize", &TextStyle::fontSize);
        c.Field("resizeTextMaxSize", &TextStyle::resizeTextMaxSize);
        c.Field("resizeTextMinSize", &TextStyle::resizeTextMinSize);
        c.Field("alignByGeometry", &TextStyle::alignByGeometry);
        c.Field("resizeTextForBestFit", &TextStyle::resizeTextForBestFit);
        c.Field("fontPath", &TextStyle::m_fontPath, Private);
        c.Field("materialPath", &TextStyle::m_materialPath, Private);
        c.Field("colorBytes", &TextStyle::m_colorBytes, Private);
    }
};

} // namespace Halcyra::UI

// Registered with void because it has no base; both styles below name it as theirs, which is why
// neither Describe lists the name.
HOST_REFLECT(Halcyra::UI::StyleBase, "Halcyra.UI.StyleBase", void) {
    c.Field("name", &Halcyra::UI::StyleBase::name);
}

HOST_REFLECT(Halcyra::UI::TextStyle, "Halcyra.UI.TextStyle", Halcyra::UI::StyleBase) {
    Halcyra::UI::TextStyleFields::Describe(c);
}

HOST_REFLECT(Halcyra::UI::ImageStyle, "Halcyra.UI.ImageStyle", Halcyra::UI::StyleBase) {
    Halcyra::UI::ImageStyleFields::Describe(c);
}
