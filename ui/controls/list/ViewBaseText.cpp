// Text truncation for list views: cut plain texts that are wider than their rects.
#include "services/text/TextGraphic.h"
#include "services/text/Utf8.h"
#include "ui/controls/list/ViewBase.h"

namespace Halcyra::UI::List {

namespace {
// The first `characters` characters of `text` (whole UTF-8 sequences).
std::string Head(const std::string& text, const Services::Text::DecodedText& decoded, size_t characters) {
    return text.substr(0, static_cast<size_t>(decoded.offsets[characters]));
}
} // namespace

void ViewBase::TruncateText(bool ellipse, std::initializer_list<Services::Text::TextGraphic*> texts) {
    for (Services::Text::TextGraphic* text : texts)
        TruncateText(text, ellipse);
}

void ViewBase::TruncateText(Services::Text::TextGraphic* text, bool ellipse) {
    if (!text || !text->rectTransform()) return;
    const float width = text->rectTransform()->rect().width;
    if (text->preferredWidth() <= width) return;
    while (text->preferredWidth() > width && !text->text.empty()) {
        auto decoded = Services::Text::DecodeUtf8(text->text);
        size_t keep = decoded.chars.size() > 2 ? decoded.chars.size() - 2 : 0;
        text->SetText(Head(text->text, decoded, keep));
    }
    if (!ellipse) return;
    auto decoded = Services::Text::DecodeUtf8(text->text);
    if (decoded.chars.size() >= 4)
        text->SetText(Head(text->text, decoded, decoded.chars.size() - 4) + " ...");
}

} // namespace Halcyra::UI::List
