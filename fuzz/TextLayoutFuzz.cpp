// Arbitrary bytes as text, with settings and a rect taken from the first bytes: layout must not crash and
// must hand out quads that point into the atlas and back into the text.
#include "services/text/TextLayout.h"

#include "host/Log.h"
#include "services/text/Font.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Services::Text;

// Takes the settings and the rect from the first four bytes and lays out the rest as text, then
// checks the quads, the lines and the preferred sizes. Bytes are reused for several settings, so
// these vary together.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    if (size < 4 || size > 4096) return 0;
    TextSettings s;
    s.fontSize = 2.0f + data[0] % 80;
    s.alignment = static_cast<TextAnchor>(data[1] % 9);
    s.wrap = data[2] & 1;
    // Bits 1 and 2 hold 0 to 3, and the remainder folds 3 back to 0.
    s.overflow = static_cast<TextOverflow>((data[2] >> 1) % 3);
    s.autoSize = data[2] & 8;
    s.style = static_cast<FontStyle>((data[2] >> 4) & 3);
    s.lineSpacing = (data[3] & 7) * 0.25f;
    // The minimum can exceed the maximum: bytes 15 and 0 give 16 and 4.
    s.minFontSize = 1.0f + (data[0] & 15);
    s.maxFontSize = 4.0f + data[3];
    const float width = (data[3] & 0x40) ? 0.0f : 1.0f + data[1] * 3.0f;
    const float height = (data[3] & 0x80) ? 0.0f : 1.0f + data[0] * 2.0f;
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    const TextLayout layout = Layout(text, s, width, height);
    for (const auto& quad : layout.quads) {
        if (!quad.atlas || quad.page < 0 || quad.page >= quad.atlas->pageCount()) std::abort();
        // A cluster equal to the text size, one past the last byte, is accepted.
        if (quad.cluster < 0 || static_cast<size_t>(quad.cluster) > text.size()) std::abort();
        // Negating the whole test makes a NaN coordinate abort too.
        if (!(quad.x1 >= quad.x0 && quad.y1 >= quad.y0)) std::abort();
    }
    for (const auto& line : layout.lines) {
        if (line.textBegin < 0 || line.textEnd < line.textBegin ||
            static_cast<size_t>(line.textEnd) > text.size())
            std::abort();
        if (line.firstQuad + line.quadCount > static_cast<int>(layout.quads.size())) std::abort();
    }
    if (PreferredWidth(text, s) < 0 || PreferredHeight(text, s, width) < 0) std::abort();
    return 0;
}
