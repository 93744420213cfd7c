/*
 * Turns the graphic's public fields and its rect into a text layout and then into mesh vertices.
 * Drawing goes through layout(), which compares a key of the current inputs with the cached one
 * and calls the text engine only on a difference. The preferred sizes bypass that cached layout
 * and measure anew on each call, sharing just the resolved font.
 */
#include "services/text/TextGraphic.h"

#include "services/localization/LocalizationManager.h"
#include "services/text/TextLayout.h"
#include "services/text/TextMesh.h"

#include <cmath>

namespace Services::Text {

// The last layout and what it was made from.
struct TextGraphic::Cache {
    // Everything the layout depends on; a new layout setting must be added here and in layout(),
    // or changing it would show a stale result. The colour is left out because it only tints
    // vertices.
    struct Key {
        std::string text;
        std::string fontName;
        float fontSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        float lineSpacing = 1;
        bool bestFit = false;
        int minSize = 0, maxSize = 0;
        bool visualOrder = false;
        float width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    Key key;
    bool valid = false;
    TextLayout layout;
    std::string fontName; // the name `font` was resolved for
    std::shared_ptr<Font> font;
};

TextGraphic::TextGraphic() : m_cache(std::make_shared<Cache>()) {
    color = {0, 0, 0, 1};
}

void TextGraphic::SetText(std::string value) {
    // Equal text leaves the geometry unmarked, so setting the same string repeatedly costs no
    // rebuild.
    if (value == text) return;
    text = std::move(value);
    SetVerticesDirty();
}

void TextGraphic::SetTranslation(std::string_view term, bool fixForRTL) {
    using Services::Localization::LocalizationManager;
    SetText(LocalizationManager::GetTranslation(term, fixForRTL));
    visualOrder = fixForRTL && LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode());
}

TextSettings TextGraphic::settings() const {
    Cache& c = *m_cache;
    // The font is looked up again when the name changes, or while the last lookup gave none.
    if (!c.font || c.fontName != font) {
        c.font = FontRegistry::Get(font);
        c.fontName = font;
    }
    TextSettings s;
    s.font = c.font;
    s.fontSize = fontSize;
    s.style = fontStyle;
    s.colour = {1, 1, 1, 1}; // the graphic's colour tints the vertices
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    s.overflow =
        verticalOverflow == VerticalWrapMode::Truncate ? TextOverflow::Truncate : TextOverflow::Overflow;
    s.lineSpacing = lineSpacing;
    s.visualOrder = visualOrder;
    s.autoSize = resizeTextForBestFit;
    s.minFontSize = float(resizeTextMinSize);
    // A maximum below the minimum is raised to it: 20 and 10 give the range 20 to 20.
    s.maxFontSize = float(std::max(resizeTextMaxSize, resizeTextMinSize));
    return s;
}

float TextGraphic::preferredWidth() const {
    return PreferredWidth(text, settings());
}

float TextGraphic::preferredHeight() const {
    // Zero counts as no limit in PreferredHeight, so the text is then measured unwrapped.
    float width = 0;
    if (horizontalOverflow == HorizontalWrapMode::Wrap && rectTransform())
        width = rectTransform()->rect().width;
    return PreferredHeight(text, settings(), width);
}

// The reference points into the cache, so a later call with changed inputs overwrites what it
// refers to.
const TextLayout& TextGraphic::layout() {
    Cache& c = *m_cache;
    Host::Rect r = rectTransform() ? rectTransform()->rect() : Host::Rect{};
    Cache::Key key{text,
                   font,
                   fontSize,
                   fontStyle,
                   alignment,
                   horizontalOverflow,
                   verticalOverflow,
                   lineSpacing,
                   resizeTextForBestFit,
                   resizeTextMinSize,
                   resizeTextMaxSize,
                   visualOrder,
                   r.width,
                   r.height};
    if (!c.valid || !(key == c.key)) {
        // Empty text skips the font lookup and shaping altogether.
        c.layout = text.empty() ? TextLayout{} : Layout(text, settings(), r.width, r.height);
        c.key = std::move(key);
        c.valid = true;
    }
    return c.layout;
}

void TextGraphic::OnPopulateMesh(Host::UIMesh& mesh) {
    if (!rectTransform() || text.empty()) return;
    Host::Rect r = rectTransform()->rect();
    // The layout's origin is the rect's bottom-left corner, so adding the rect's minimum moves it
    // into the rect's own coordinates.
    AppendTextMesh(layout(), r.xMin(), r.yMin(), mesh);
}

std::shared_ptr<Host::Material> TextGraphic::defaultMaterial() const {
    return DefaultTextMaterial();
}

} // namespace Services::Text
