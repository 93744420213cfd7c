// Index: shaping the whole text once (size-independent) - line breaking at a size - fitting (overflow,
// best fit) - placing lines and glyph quads - public entry points.
#include "services/text/TextLayout.h"

#include "services/text/FontRegistry.h"
#include "services/text/TextBreaks.h"
#include "services/text/TextShaper.h"
#include "services/text/Utf8.h"

#include "host/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Services::Text {

namespace {

// As a line's maximum width this lets every finite width pass, so only mandatory breaks and
// paragraph ends split lines.
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
constexpr char32_t kEllipsis = 0x2026;

// Zero, negative, infinite and NaN extents all count as no limit.
bool Bounded(float extent) {
    return std::isfinite(extent) && extent > 0;
}

// ---- Shaping once ---------------------------------------------------------------------------------

// A paragraph shaped as one line, with what line breaking needs per character.
struct ShapedParagraph {
    Paragraph paragraph;
    std::vector<ShapedRun> runs;    // logical order
    std::vector<float> advance;     // advance of each character's cluster, on its first character
    std::vector<bool> clusterStart; // a glyph cluster starts at the character
    std::vector<BreakKind> breaks;
};

// Holds nothing that depends on the font size, so one instance serves every size that best fit
// tries. primary doesn't own its font; the entry points hold the shared pointer for as long as
// this is used.
struct ShapedText {
    explicit ShapedText(const std::shared_ptr<Font>& font, FontStyle style)
        : chain(font, style), primary(font.get()) {}
    FontChain chain;
    Font* primary;
    std::vector<ShapedParagraph> paragraphs;
};

// Tabs become spaces; other control characters become zero-width spaces so they draw nothing.
char32_t Printable(char32_t c) {
    if (c == '\t') return ' ';
    // Replacing one character by one keeps the text parallel to its offsets.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0x200B;
    return c;
}

// Shapes the paragraph whole and folds glyph advances onto characters, so that widths at any size
// come from sums without shaping again. Two characters drawn by one glyph of advance 20 give
// advances {20, 0} and cluster starts {true, false}. offsets needs one entry more than chars.
ShapedParagraph ShapeParagraph(std::vector<char32_t> chars, std::vector<int> offsets, const FontChain& chain,
                               BaseDirection direction) {
    ShapedParagraph sp;
    sp.paragraph = AnalyseParagraph(std::move(chars), std::move(offsets), chain, direction);
    const int n = static_cast<int>(sp.paragraph.text.size());
    sp.runs = ShapeRange(sp.paragraph, chain, 0, n);
    sp.advance.assign(n, 0.0f);
    sp.clusterStart.assign(n, false);
    for (const auto& run : sp.runs) {
        for (const auto& g : run.glyphs) {
            if (g.cluster < 0 || g.cluster >= n) continue;
            sp.advance[g.cluster] += g.advance;
            sp.clusterStart[g.cluster] = true;
        }
    }
    // The first character counts as a boundary even if no glyph names it as its cluster.
    if (n > 0) sp.clusterStart[0] = true;
    sp.breaks = LineBreaks(sp.paragraph.text);
    return sp;
}

// Splits the text at line feeds, carriage returns (a CR LF pair counts once) and U+2029, and
// shapes each piece as a paragraph. The separators belong to no paragraph.
ShapedText Shape(std::string_view text, const std::shared_ptr<Font>& font, const TextSettings& settings) {
    ShapedText shaped(font, settings.style);
    const auto direction = settings.visualOrder ? BaseDirection::Visual : BaseDirection::Auto;
    const DecodedText decoded = DecodeUtf8(text);
    const auto& chars = decoded.chars;
    std::vector<char32_t> current;
    std::vector<int> offsets;
    auto finish = [&](int endOffset) {
        // The extra entry gives a range ending at the last character an end offset too.
        offsets.push_back(endOffset);
        shaped.paragraphs.push_back(
            ShapeParagraph(std::move(current), std::move(offsets), shaped.chain, direction));
        // Both vectors were moved from; clearing them makes them safe to fill again.
        current.clear();
        offsets.clear();
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == '\n' || c == '\r' || c == 0x2029) {
            finish(decoded.offsets[i]);
            if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
            continue;
        }
        current.push_back(Printable(c));
        offsets.push_back(decoded.offsets[i]);
    }
    // Text ending in a separator gets a last, empty paragraph, so "a\n" has two lines. Empty text
    // has no paragraphs and so no lines.
    if (!chars.empty()) finish(decoded.offsets.back());
    return shaped;
}

// ---- Line breaking --------------------------------------------------------------------------------

struct LineRange {
    int paragraph = 0;
    int begin = 0, end = 0; // characters, trailing spaces left out
    int next = 0;           // where the next line starts
    float width = 0;        // base-size pixels, from the paragraph's advances
};

// A cluster's whole advance sits on its first character, so a range that starts inside a cluster
// leaves that cluster's width out.
float RangeWidth(const ShapedParagraph& sp, int begin, int end) {
    float width = 0;
    for (int i = begin; i < end; ++i)
        width += sp.advance[i];
    return width;
}

int TrimEnd(const ShapedParagraph& sp, int begin, int end) {
    // A range of nothing but spaces shrinks to begin and measures zero.
    while (end > begin && IsHangingSpace(sp.paragraph.text[end - 1]))
        --end;
    return end;
}

// The spaces between end and next belong to this line but have no part in its width: "ab cd"
// broken before 'c' gives end 2 and next 3.
LineRange MakeLine(const ShapedParagraph& sp, int index, int begin, int next) {
    const int end = TrimEnd(sp, begin, next);
    return {index, begin, end, next, RangeWidth(sp, begin, end)};
}

// Greedy: each line takes as much as fits in maxWidth, breaking at the last opportunity, or inside a word
// (at a cluster boundary) when the word alone is too wide. A line holds at least one cluster.
void BreakParagraph(const ShapedParagraph& sp, int index, float maxWidth, std::vector<LineRange>& lines) {
    const int n = static_cast<int>(sp.paragraph.text.size());
    // An empty paragraph still yields a line, which keeps blank lines at full height.
    if (n == 0) {
        lines.push_back({index, 0, 0, 0, 0});
        return;
    }
    int start = 0;
    while (start < n) {
        // width counts spaces, while inkWidth stops at the last character that isn't one, so
        // trailing spaces can't overflow a line. With advances of 10 and a maximum of 25, "ab cd"
        // has ink width 20 after its space and 40 at 'c', so it breaks before 'c'.
        float width = 0, inkWidth = 0;
        int lastBreak = -1, breakAt = n;
        for (int i = start; i < n; ++i) {
            // A mandatory break at start is the one that began this line; taking it again would
            // give an empty line and no progress.
            if (i > start && sp.breaks[i] == BreakKind::Mandatory) {
                breakAt = i;
                break;
            }
            if (i > start && sp.breaks[i] == BreakKind::Allowed) lastBreak = i;
            width += sp.advance[i];
            if (!IsHangingSpace(sp.paragraph.text[i])) inkWidth = width;
            // The slack absorbs rounding, so that text still fits in a width measured from itself.
            if (inkWidth <= maxWidth + 1e-3f) continue;
            if (lastBreak > start) {
                breakAt = lastBreak;
            } else {
                // No opportunity on this line, so the word is cut before the cluster that
                // overflowed: with advances of 10 and a maximum of 25, "abcd" becomes "ab" and
                // "cd".
                int at = i;
                while (at > start && !sp.clusterStart[at])
                    --at;
                if (at == start) { // the first cluster alone is too wide: it takes the line
                    at = i + 1;
                    while (at < n && !sp.clusterStart[at])
                        ++at;
                }
                breakAt = at;
            }
            break;
        }
        // Spaces after a break hang at the end of the line instead of starting the next one.
        while (breakAt < n && IsHangingSpace(sp.paragraph.text[breakAt]) &&
               sp.breaks[breakAt] != BreakKind::Mandatory)
            ++breakAt;
        // breakAt lies beyond start on every path above, which is what ends the outer loop.
        lines.push_back(MakeLine(sp, index, start, breakAt));
        start = breakAt;
    }
}

// Lines come out in text order, each with the index of its paragraph. maxWidth is in base-size
// pixels, not layout pixels.
std::vector<LineRange> BreakLines(const ShapedText& shaped, float maxWidth) {
    std::vector<LineRange> lines;
    for (size_t p = 0; p < shaped.paragraphs.size(); ++p)
        BreakParagraph(shaped.paragraphs[p], static_cast<int>(p), maxWidth, lines);
    return lines;
}

// ---- Fitting --------------------------------------------------------------------------------------

struct VerticalMetrics {
    // The descender is signed and y points up, so it is added to a baseline to reach the line's
    // lower edge.
    float ascender, descender, lineAdvance;
    float BlockHeight(size_t lines) const {
        return lines == 0 ? 0.0f : ascender - descender + static_cast<float>(lines - 1) * lineAdvance;
    }
};

// Taken from the primary font alone, so glyphs from other faces of the chain don't change the line
// spacing. A negative lineSpacing counts as 0, which puts all lines on one baseline.
VerticalMetrics Metrics(const ShapedText& shaped, const TextSettings& settings, float size) {
    const Font& font = *shaped.primary;
    return {font.Ascender(size), font.Descender(size),
            font.LineHeight(size) * std::max(0.0f, settings.lineSpacing)};
}

float WrapWidth(const TextSettings& settings, float rectWidth, float size) {
    // Instead of scaling every advance to the size, the rect is scaled back to base size: at half
    // the base size a rect 100 wide holds 200 base-size pixels.
    return settings.wrap && Bounded(rectWidth) ? rectWidth / (size / kSdfBaseSize) : kUnbounded;
}

// How many of `count` lines fit in the rect's height.
size_t FittingLines(const VerticalMetrics& m, size_t count, float rectHeight) {
    if (!Bounded(rectHeight)) return count;
    // The result can be 0 when the rect is lower than a single line.
    size_t fit = 0;
    while (fit < count && m.BlockHeight(fit + 1) <= rectHeight + 1e-3f)
        ++fit;
    return fit;
}

bool Fits(const ShapedText& shaped, const TextSettings& settings, float size, float rectWidth,
          float rectHeight) {
    // Only the breaking is redone for each size; the shaped advances are reused.
    const auto lines = BreakLines(shaped, WrapWidth(settings, rectWidth, size));
    const float scale = size / kSdfBaseSize;
    // Matters even with wrapping on, since a single cluster wider than the rect still takes a
    // line.
    if (Bounded(rectWidth))
        for (const auto& line : lines)
            if (line.width * scale > rectWidth + 1e-3f) return false;
    const auto m = Metrics(shaped, settings, size);
    return FittingLines(m, lines.size(), rectHeight) == lines.size();
}

// The largest whole size in [min, max] that fits, by bisection; the minimum when none does.
float BestFitSize(const ShapedText& shaped, const TextSettings& settings, float rectWidth, float rectHeight) {
    // Fractional limits round inwards, so 9.5 to 12.8 searches 10 to 12. The lower limit is at
    // least 1, and the upper never falls below the lower.
    int low = static_cast<int>(std::ceil(std::max(1.0f, settings.minFontSize)));
    int high = std::max(low, static_cast<int>(std::floor(settings.maxFontSize)));
    if (!Fits(shaped, settings, static_cast<float>(low), rectWidth, rectHeight))
        return static_cast<float>(low);
    // low always fits and sizes above high are ruled out, taking it that any size below a fitting
    // one fits too. If 17 is the largest fit in 10 to 40, the sizes tried are 25, 17, 21, 19 and
    // 18.
    while (low < high) {
        // Rounding up is needed for progress: with low 10 and high 11, rounding down would try 10
        // forever.
        const int mid = low + (high - low + 1) / 2;
        if (Fits(shaped, settings, static_cast<float>(mid), rectWidth, rectHeight))
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<float>(low);
}

// ---- Placing lines --------------------------------------------------------------------------------

// A line ready to draw: runs in visual order over a paragraph of its own or of the text.
struct VisualLine {
    std::vector<ShapedRun> runs;
    // Null means ownParagraph is the one to use. A pointer to it would dangle once the line is
    // moved into a vector. Otherwise it points into the ShapedText, which must outlive the line.
    const Paragraph* paragraph = nullptr;
    Paragraph ownParagraph; // for ellipsised lines
    int textBegin = 0, textEnd = 0;
    float width = 0; // base-size pixels
};

// Measures the runs that will be drawn, as a line shaped on its own can differ in width from the
// sum of the paragraph's advances.
void Finish(VisualLine& line) {
    ToVisualOrder(line.runs);
    line.width = 0;
    for (const auto& run : line.runs)
        line.width += run.Width();
}

VisualLine ShapeLine(const ShapedText& shaped, const LineRange& range) {
    const ShapedParagraph& sp = shaped.paragraphs[range.paragraph];
    VisualLine line;
    line.paragraph = &sp.paragraph;
    line.textBegin = sp.paragraph.offsets[range.begin];
    line.textEnd = sp.paragraph.offsets[range.end];
    const int n = static_cast<int>(sp.paragraph.text.size());
    // A line holding the whole paragraph reuses its runs. A part is shaped again, because
    // ligatures and joined letter forms can change at the cut.
    if (range.begin == 0 && range.end == n)
        line.runs = sp.runs;
    else
        line.runs = ShapeRange(sp.paragraph, shaped.chain, range.begin, range.end);
    Finish(line);
    return line;
}

// The line cut at the last cluster boundary where it still fits with an ellipsis after it.
VisualLine EllipsisLine(const ShapedText& shaped, const LineRange& range, float maxWidth) {
    const ShapedParagraph& sp = shaped.paragraphs[range.paragraph];
    const bool hasEllipsis = shaped.chain.FirstWith(kEllipsis) >= 0;
    // Three full stops stand in when no face of the chain has the ellipsis character.
    const std::vector<char32_t> mark =
        hasEllipsis ? std::vector<char32_t>{kEllipsis} : std::vector<char32_t>(3, '.');
    // The paragraph's direction is passed on rather than detected again, since the shortened text
    // alone could give a different one.
    const auto direction = sp.paragraph.visualOrder   ? BaseDirection::Visual
                           : sp.paragraph.rightToLeft ? BaseDirection::RightToLeft
                                                      : BaseDirection::LeftToRight;

    // Analysed only to measure the mark; the zero offsets are placeholders that reach no quad.
    Paragraph markOnly =
        AnalyseParagraph(mark, std::vector<int>(mark.size() + 1, 0), shaped.chain, direction);
    float markWidth = 0;
    for (const auto& run : ShapeRange(markOnly, shaped.chain, 0, static_cast<int>(mark.size())))
        markWidth += run.Width();

    // Drops whole clusters from the end until the rest and the mark fit. With five clusters of 10,
    // a mark of 10 and a maximum of 35, cut goes from 5 to 2, giving 20 + 10. If not even the mark
    // fits, it stands alone.
    int cut = range.end;
    while (cut > range.begin &&
           RangeWidth(sp, range.begin, TrimEnd(sp, range.begin, cut)) + markWidth > maxWidth + 1e-3f) {
        --cut;
        while (cut > range.begin && !sp.clusterStart[cut])
            --cut;
    }
    // Spaces before the cut go too, so the mark follows the last word directly.
    const int kept = TrimEnd(sp, range.begin, cut);
    std::vector<char32_t> text(sp.paragraph.text.begin() + range.begin, sp.paragraph.text.begin() + kept);
    std::vector<int> offsets(sp.paragraph.offsets.begin() + range.begin, sp.paragraph.offsets.begin() + kept);
    text.insert(text.end(), mark.begin(), mark.end());
    // One entry for each mark character and one for the end, all at the cut, so the mark's quads
    // refer to the place where the text was cut.
    offsets.insert(offsets.end(), mark.size() + 1, sp.paragraph.offsets[cut]);

    VisualLine line;
    line.ownParagraph = AnalyseParagraph(std::move(text), std::move(offsets), shaped.chain, direction);
    line.textBegin = sp.paragraph.offsets[range.begin];
    line.textEnd = sp.paragraph.offsets[cut];
    line.runs =
        ShapeRange(line.ownParagraph, shaped.chain, 0, static_cast<int>(line.ownParagraph.text.size()));
    Finish(line);
    return line;
}

float AlignX(TextAnchor anchor, float rectWidth, float lineWidth) {
    const float width = Bounded(rectWidth) ? rectWidth : 0.0f;
    // Anchors are numbered row by row, three to a row: the remainder gives the column and the
    // quotient the row, so 5 is the right end of the middle row.
    switch (static_cast<int>(anchor) % 3) {
    case 0:
        return 0;
    case 1:
        return (width - lineWidth) / 2;
    default:
        return width - lineWidth;
    }
}

// y of the block's top edge.
float AlignTop(TextAnchor anchor, float rectHeight, float blockHeight) {
    // Without a bounded height the block is placed about y = 0. In a rect 100 high, a centred
    // block of 40 has its top at 70 and its bottom at 30.
    const float height = Bounded(rectHeight) ? rectHeight : 0.0f;
    switch (static_cast<int>(anchor) / 3) {
    case 0:
        return height;
    case 1:
        return (height + blockHeight) / 2;
    default:
        return blockHeight;
    }
}

// Walks the runs from left to right, starting at metrics.left, which must be set before the call.
// Fills in the quad range of metrics and appends to out.
void EmitQuads(const ShapedText& shaped, VisualLine& line, const TextSettings& settings, float scale,
               float baseline, LineMetrics& metrics, TextLayout& out) {
    const Paragraph& paragraph = line.paragraph ? *line.paragraph : line.ownParagraph;
    float pen = metrics.left;
    metrics.firstQuad = static_cast<int>(out.quads.size());
    for (const auto& run : line.runs) {
        const FontFace& face = shaped.chain.faces()[run.face];
        // faces() and fonts() are read with the same index, so the two lists must stay parallel.
        const auto& owner = shaped.chain.fonts()[run.face];
        if (std::find(out.fonts.begin(), out.fonts.end(), owner) == out.fonts.end())
            out.fonts.push_back(owner);
        const float pageSize = static_cast<float>(face.font->atlas().pageSize());
        for (const auto& g : run.glyphs) {
            const AtlasGlyph& glyph = face.font->Glyph(g.glyph, face.synthetic);
            if (!glyph.blank) {
                GlyphQuad q;
                q.x0 = pen + (g.xOffset + glyph.left) * scale;
                // Glyphs hang from their top edge: baseline 50, top 30, height 40 and scale 0.5
                // give y1 = 65 and y0 = 45.
                q.y1 = baseline + (g.yOffset + glyph.top) * scale;
                q.x1 = q.x0 + glyph.region.width * scale;
                q.y0 = q.y1 - glyph.region.height * scale;
                q.u0 = glyph.region.x / pageSize;
                q.u1 = (glyph.region.x + glyph.region.width) / pageSize;
                // Atlas rows count downwards while y points up, so the quad's top edge takes the
                // smaller v. A region at row 256, 64 high on a page of 1024, has v1 = 0.25 and v0
                // = 0.3125.
                q.v1 = glyph.region.y / pageSize;
                q.v0 = (glyph.region.y + glyph.region.height) / pageSize;
                q.colour = settings.colour;
                q.atlas = &face.font->atlas();
                q.page = glyph.region.page;
                q.scale = scale;
                q.glyph = g.glyph;
                // The text size itself is a valid index here, as offsets has one entry more than
                // text.
                const int cluster = std::clamp(g.cluster, 0, static_cast<int>(paragraph.text.size()));
                q.cluster = paragraph.offsets[cluster];
                out.quads.push_back(q);
            }
            // Blank glyphs such as spaces give no quad but still move the pen.
            pen += g.advance * scale;
        }
    }
    metrics.quadCount = static_cast<int>(out.quads.size()) - metrics.firstQuad;
}

TextLayout LayoutAt(const ShapedText& shaped, const TextSettings& settings, float size, float rectWidth,
                    float rectHeight) {
    TextLayout out;
    out.fontSize = size;
    const float scale = size / kSdfBaseSize;
    const auto ranges = BreakLines(shaped, WrapWidth(settings, rectWidth, size));
    const auto m = Metrics(shaped, settings, size);
    // TextOverflow::Overflow keeps every line; the other modes drop those below the rect.
    const size_t kept = settings.overflow == TextOverflow::Overflow
                            ? ranges.size()
                            : FittingLines(m, ranges.size(), rectHeight);
    out.truncated = kept < ranges.size();

    std::vector<VisualLine> lines;
    lines.reserve(kept);
    // In base-size pixels whatever the wrap setting, unlike WrapWidth, because unwrapped lines
    // need it for the ellipsis test.
    const float maxWidth = Bounded(rectWidth) ? rectWidth / scale : kUnbounded;
    for (size_t i = 0; i < kept; ++i) {
        const bool cutOff = out.truncated && i + 1 == kept;
        const bool tooWide = !settings.wrap && ranges[i].width > maxWidth + 1e-3f;
        if (settings.overflow == TextOverflow::Ellipsis && (cutOff || tooWide)) {
            lines.push_back(EllipsisLine(shaped, ranges[i], maxWidth));
            out.truncated = true;
        } else {
            lines.push_back(ShapeLine(shaped, ranges[i]));
        }
    }

    out.height = m.BlockHeight(lines.size());
    const float top = AlignTop(settings.alignment, rectHeight, out.height);
    for (size_t i = 0; i < lines.size(); ++i) {
        VisualLine& line = lines[i];
        LineMetrics metrics;
        // With top 100, ascender 8 and advance 12, the baselines are 92, 80 and 68.
        metrics.baseline = top - m.ascender - static_cast<float>(i) * m.lineAdvance;
        metrics.ascender = metrics.baseline + m.ascender;
        metrics.descender = metrics.baseline + m.descender;
        metrics.width = line.width * scale;
        // Each line is aligned by its own drawn width, not by the block's.
        metrics.left = AlignX(settings.alignment, rectWidth, metrics.width);
        metrics.textBegin = line.textBegin;
        metrics.textEnd = line.textEnd;
        metrics.rightToLeft = shaped.paragraphs[ranges[i].paragraph].paragraph.rightToLeft;
        // Must come before metrics is copied into out.lines, as it sets firstQuad and quadCount.
        EmitQuads(shaped, line, settings, scale, metrics.baseline, metrics, out);
        out.width = std::max(out.width, metrics.width);
        out.lines.push_back(metrics);
    }
    return out;
}

// ---- Entry points ---------------------------------------------------------------------------------

std::shared_ptr<Font> FontOf(const TextSettings& settings) {
    if (settings.font) return settings.font;
    return FontRegistry::Default();
}

bool UsableSize(float size) {
    return std::isfinite(size) && size > 0;
}

} // namespace

TextLayout Layout(std::string_view text, const TextSettings& settings, float rectWidth, float rectHeight) {
    auto font = FontOf(settings);
    if (!font) return {}; // the registry has logged that no font loads
    // Shaping is the costly step, so it is done once, before the size is chosen.
    const ShapedText shaped = Shape(text, font, settings);
    const float size =
        settings.autoSize ? BestFitSize(shaped, settings, rectWidth, rectHeight) : settings.fontSize;
    // An unusable size gives a layout without lines or quads, and a negative or non-finite one is
    // reported as 0.
    if (!UsableSize(size)) {
        TextLayout empty;
        empty.fontSize = std::isfinite(size) ? std::max(0.0f, size) : 0.0f;
        return empty;
    }
    return LayoutAt(shaped, settings, size, rectWidth, rectHeight);
}

float PreferredWidth(std::string_view text, const TextSettings& settings) {
    auto font = FontOf(settings);
    if (!font || !UsableSize(settings.fontSize)) return 0;
    const ShapedText shaped = Shape(text, font, settings);
    float width = 0;
    // Without a width limit only the text's own line ends split it, so this is the widest of those
    // lines. Best fit is ignored and fontSize is used as given.
    for (const auto& line : BreakLines(shaped, kUnbounded))
        width = std::max(width, line.width);
    return width * settings.fontSize / kSdfBaseSize;
}

float PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
    auto font = FontOf(settings);
    if (!font || !UsableSize(settings.fontSize)) return 0;
    const ShapedText shaped = Shape(text, font, settings);
    // A width of 0 means no wrapping. Empty text has no lines and so a height of 0.
    const auto lines = BreakLines(shaped, WrapWidth(settings, width, settings.fontSize));
    return Metrics(shaped, settings, settings.fontSize).BlockHeight(lines.size());
}

} // namespace Services::Text
