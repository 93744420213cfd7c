/*
 * Turns colour tags into plain text plus coloured byte ranges. ParseColorMarkup walks the markup
 * once, asks ParseColor for each opening tag's value and emits a span whenever a coloured run
 * ends. ApplyColorSpans later paints a layout's quads by their source byte, so that layout must be
 * made from the text ParseColorMarkup returned.
 */
#include "services/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Services::Text {

namespace {
struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};
constexpr std::array<NamedColor, 23> kNames{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
}};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::optional<Color> ParseColor(std::string_view value) {
    // The length check keeps a lone quote from serving as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.starts_with('#')) {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        // Alpha stays 1 with six digits: ff8000 gives 1, 128 / 255, 0, 1.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); i += 2) {
            int hi = Hex(value[i]), lo = Hex(value[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            channels[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& named : kNames)
        if (named.name == lower)
            return Color{float((named.rgb >> 16) & 0xff) / 255.0f, float((named.rgb >> 8) & 0xff) / 255.0f,
                         float(named.rgb & 0xff) / 255.0f, 1};
    return std::nullopt;
}

// A red tag around the b of "abc" gives the text "abc" and one red span from 1 to 2. Text under no
// valid colour gets no span.
RichText ParseColorMarkup(std::string_view markup) {
    RichText out;
    out.text.reserve(markup.size());
    // Open tags: the colour they set (none: the value was not a colour) and where their text began.
    std::vector<std::optional<Color>> open;
    // The innermost tag with a valid colour wins. A tag with a bad value still needs its own
    // entry, to pair with its closing tag.
    auto current = [&]() -> std::optional<Color> {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (*it) return *it;
        return std::nullopt;
    };
    int runStart = 0;
    auto closeRun = [&](std::optional<Color> colour) {
        int end = int(out.text.size());
        if (colour && end > runStart) out.spans.push_back({runStart, end, *colour});
        runStart = end;
    };
    size_t pos = 0;
    while (pos < markup.size()) {
        if (markup[pos] == '<') {
            // Without a '>' the tag is empty and matches nothing, so the '<' is copied as text, as
            // are tags other than colour.
            size_t close = markup.find('>', pos);
            std::string_view tag =
                close == std::string_view::npos ? std::string_view() : markup.substr(pos, close - pos + 1);
            if (tag.starts_with("<color=")) {
                closeRun(current());
                open.push_back(ParseColor(tag.substr(7, tag.size() - 8)));
                pos = close + 1;
                continue;
            }
            if (tag == "</color>") {
                closeRun(current());
                // A closing tag with nothing open is dropped from the text and changes nothing
                // else.
                if (!open.empty()) open.pop_back();
                pos = close + 1;
                continue;
            }
        }
        out.text += markup[pos++];
    }
    // A tag left open colours the text up to the end.
    closeRun(current());
    return out;
}

void ApplyColorSpans(TextLayout& layout, const std::vector<ColorSpan>& spans) {
    if (spans.empty()) return;
    for (GlyphQuad& q : layout.quads) {
        // Finds the first span ending after the quad's byte, which works because spans are sorted
        // and do not overlap. With a single span from 1 to 2, byte 1 is coloured and byte 2 is
        // not.
        auto it = std::upper_bound(spans.begin(), spans.end(), q.cluster,
                                   [](int cluster, const ColorSpan& s) { return cluster < s.end; });
        if (it != spans.end() && q.cluster >= it->begin) q.colour = it->colour;
    }
}

} // namespace Services::Text
