// Arbitrary bytes as GUI label markup: parsing must not crash, must give the text a label shows (what
// StripMarkup leaves) and colour spans that are ordered, non-empty and inside that text.
#include "services/text/RichText.h"

#include "host/gui/ImGui.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    const Services::Text::RichText rich = Services::Text::ParseColorMarkup(markup);
    if (rich.text != Host::Gui::StripMarkup(markup)) std::abort();
    int previousEnd = 0;
    for (const auto& span : rich.spans) {
        if (span.begin < previousEnd || span.end <= span.begin || span.end > int(rich.text.size()))
            std::abort();
        previousEnd = span.end;
    }
    return 0;
}
