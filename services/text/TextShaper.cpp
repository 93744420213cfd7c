/*
 * Takes a paragraph from characters to glyph runs in drawing order. Analysis gives each character
 * a level, a script and a face, held in arrays parallel to the text. Shaping cuts a range wherever
 * one of the three changes and hands the pieces to HarfBuzz, and a last step reorders whole runs.
 * Faces are stored as indexes, so a paragraph must be shaped with the chain it was analysed with.
 */
#include "services/text/TextShaper.h"

#include "host/Log.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace Services::Text {

// ---- Font chain -----------------------------------------------------------------------------------

namespace {

// The face for a style: the variant itself, else a partial variant with the rest synthesised.
FontFace FaceFor(Font* font, FontStyle style, std::shared_ptr<Font>& owner) {
    // The early and final returns leave owner alone, so the caller must set it to the font itself
    // beforehand. The other paths point it at the variant that the returned raw pointer needs kept
    // alive.
    if (style == FontStyle::Normal) return {font, FontStyle::Normal};
    if (auto variant = font->StyleVariant(style)) {
        owner = variant;
        return {variant.get(), FontStyle::Normal};
    }
    // A real bold with a synthetic slant is tried before a real italic with synthetic weight. With
    // neither, both parts are synthesised on the plain font.
    if (style == FontStyle::BoldItalic) {
        if (auto bold = font->StyleVariant(FontStyle::Bold)) {
            owner = bold;
            return {bold.get(), FontStyle::Italic};
        }
        if (auto italic = font->StyleVariant(FontStyle::Italic)) {
            owner = italic;
            return {italic.get(), FontStyle::Bold};
        }
    }
    return {font, style};
}

void Flatten(const std::shared_ptr<Font>& font, std::vector<std::shared_ptr<Font>>& out,
             std::unordered_set<const Font*>& seen) {
    // A failed insert means the font was met before. Stopping here keeps duplicates out and ends
    // the recursion when fallbacks refer back to each other.
    if (!font || !seen.insert(font.get()).second) return;
    out.push_back(font);
    for (const auto& fallback : font->fallbacks())
        Flatten(fallback, out, seen);
}

} // namespace

FontChain::FontChain(const std::shared_ptr<Font>& primary, FontStyle style) {
    std::vector<std::shared_ptr<Font>> fonts;
    std::unordered_set<const Font*> seen;
    Flatten(primary, fonts, seen);
    for (const auto& font : fonts) {
        // Both vectors get one entry per font, so a face index also finds its owner in m_fonts.
        std::shared_ptr<Font> owner = font;
        m_faces.push_back(FaceFor(font.get(), style, owner));
        m_fonts.push_back(owner);
    }
}

int FontChain::FirstWith(char32_t c) const {
    for (size_t i = 0; i < m_faces.size(); ++i)
        if (m_faces[i].font->HasGlyph(c)) return static_cast<int>(i);
    return -1;
}

// ---- Paragraph analysis ---------------------------------------------------------------------------

namespace {

bool IsNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

std::vector<uint8_t> BidiLevels(const std::vector<char32_t>& text, BaseDirection direction,
                                bool& rightToLeft) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    // These uniform levels are also the result for Visual text and after a failed analysis: 1
    // throughout for a right-to-left base, otherwise 0, which leaves the runs in the order given.
    std::vector<uint8_t> levels(text.size(), direction == BaseDirection::RightToLeft ? 1 : 0);
    rightToLeft = direction == BaseDirection::RightToLeft;
    if (text.empty() || direction == BaseDirection::Visual) return levels;
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> resolved(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    fribidi_get_bidi_types(chars, length, types.data());
    // Bracket lookup takes the character types as input, so the types must be filled in first.
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // FRIBIDI_PAR_ON asks for the direction of the first strong character. The call below writes
    // the resolved direction back into base, which is why rightToLeft is read from it afterwards.
    FriBidiParType base = direction == BaseDirection::Auto          ? FRIBIDI_PAR_ON
                          : direction == BaseDirection::RightToLeft ? FRIBIDI_PAR_RTL
                                                                    : FRIBIDI_PAR_LTR;
    // FriBidi returns the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, resolved.data()) ==
        0) {
        Host::Log::Warning("TextShaper: bidirectional analysis failed; laying the paragraph out as given");
        return levels;
    }
    rightToLeft = FRIBIDI_IS_RTL(base);
    std::copy(resolved.begin(), resolved.end(), levels.begin());
    return levels;
}

// Neutral characters (spaces, digits, punctuation, marks) take the script around them.
std::vector<uint32_t> ResolveScripts(const std::vector<char32_t>& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<uint32_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_COMMON;
    size_t firstStrong = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        hb_script_t script = hb_unicode_script(unicode, text[i]);
        if (!IsNeutralScript(script)) {
            last = script;
            firstStrong = std::min(firstStrong, i);
        }
        scripts[i] = last;
    }
    // Leading neutrals were passed before a script was known, so they take the first strong one:
    // in "12 ab" the digits and the space become Latin. Text with no strong character skips this
    // and stays HB_SCRIPT_COMMON.
    for (size_t i = 0; i < firstStrong && firstStrong < text.size(); ++i)
        scripts[i] = scripts[firstStrong];
    return scripts;
}

// Strong characters take the first face that has them; neutral ones stay with the face before them
// when it has them, so a word and its spaces and marks shape together.
std::vector<int> PickFaces(const std::vector<char32_t>& text, const FontChain& chain) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<int> faces(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        // At the start of the text there is no face to stay with, so -1 sends even a neutral
        // character through the chain.
        const int previous = i > 0 ? faces[i - 1] : -1;
        const bool neutral = IsNeutralScript(hb_unicode_script(unicode, c));
        if (neutral && previous >= 0 && chain.Has(previous, c)) {
            faces[i] = previous;
            continue;
        }
        const int first = chain.FirstWith(c);
        // When no face has the character, a neutral one stays with its neighbour so the run is not
        // split, and a strong one goes to face 0, whose missing glyph then stands for it.
        faces[i] = first >= 0 ? first : (neutral && previous >= 0 ? previous : 0);
    }
    return faces;
}

} // namespace

Paragraph AnalyseParagraph(std::vector<char32_t> text, std::vector<int> offsets, const FontChain& chain,
                           BaseDirection direction) {
    Paragraph p;
    // The analysis steps read text, so they must come before it is moved into the paragraph.
    p.levels = BidiLevels(text, direction, p.rightToLeft);
    p.visualOrder = direction == BaseDirection::Visual;
    p.scripts = ResolveScripts(text);
    // An empty chain has no face to ask, so the indexes are plain zeros; ShapeRange returns no
    // runs in that case and does not use them.
    p.faces = chain.faces().empty() ? std::vector<int>(text.size(), 0) : PickFaces(text, chain);
    p.text = std::move(text);
    p.offsets = std::move(offsets);
    return p;
}

// ---- Shaping --------------------------------------------------------------------------------------

float ShapedRun::Width() const {
    float width = 0;
    for (const auto& g : glyphs)
        width += g.advance;
    return width;
}

namespace {

void ShapeRun(const Paragraph& p, const FontChain& chain, int rangeBegin, int rangeEnd, ShapedRun& run) {
    // One buffer per thread is kept and reused between runs. Its contents must be cleared before
    // each use, or glyphs of the last run would remain.
    static thread_local std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> owned(hb_buffer_create(),
                                                                                         hb_buffer_destroy);
    hb_buffer_t* buffer = owned.get();
    const FontFace& face = chain.faces()[run.face];
    hb_buffer_clear_contents(buffer);
    // The whole range is passed with the run marked inside it, so HarfBuzz sees the neighbouring
    // characters, which matters for joining scripts such as Arabic. For range 10 to 20 and run 12
    // to 15 the offset is 2 and the length 3; clusters come back as 2 to 4, and adding rangeBegin
    // restores 12 to 14.
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(p.text.data()) + rangeBegin,
                             rangeEnd - rangeBegin, run.begin - rangeBegin, run.end - run.begin);
    hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(p.scripts[run.begin]));
    hb_buffer_set_language(buffer, hb_language_get_default());
    int flags = HB_BUFFER_FLAG_DEFAULT;
    // Only runs touching the ends of the range are flagged as the beginning or end of text; a run
    // in the middle has neighbours on both sides.
    if (run.begin == rangeBegin) flags |= HB_BUFFER_FLAG_BOT;
    if (run.end == rangeEnd) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(face.font->harfBuzzFont(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // The style values work as bits: Bold is 1 and BoldItalic is 3, so the test holds for both and
    // fails for Italic, which is 2.
    const bool bold = static_cast<int>(face.synthetic) & static_cast<int>(FontStyle::Bold);
    const float boldAdvance = bold ? face.font->SyntheticBoldAdvance() : 0.0f;
    run.glyphs.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph& g = run.glyphs[i];
        g.glyph = infos[i].codepoint;
        g.cluster = static_cast<int>(infos[i].cluster) + rangeBegin;
        // HarfBuzz gives whole numbers at 64 units to the pixel, so 1312 becomes 20.5.
        g.advance = positions[i].x_advance / 64.0f;
        // Glyphs without an advance, such as combining marks, get no extra width; otherwise a mark
        // would push the following text away from its base.
        if (g.advance > 0) g.advance += boldAdvance;
        g.xOffset = positions[i].x_offset / 64.0f;
        g.yOffset = positions[i].y_offset / 64.0f;
        g.unsafeToBreak = hb_glyph_info_get_glyph_flags(&infos[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK;
    }
}

} // namespace

std::vector<ShapedRun> ShapeRange(const Paragraph& p, const FontChain& chain, int begin, int end) {
    std::vector<ShapedRun> runs;
    begin = std::clamp(begin, 0, static_cast<int>(p.text.size()));
    // Clamping against begin turns a reversed range into an empty one, which gives no runs.
    end = std::clamp(end, begin, static_cast<int>(p.text.size()));
    if (chain.faces().empty()) return runs;
    for (int i = begin; i < end;) {
        int j = i + 1;
        // A run grows while all three properties match. Levels 0 0 1 1 with one face and script
        // give two runs, [0, 2) and [2, 4).
        while (j < end && p.levels[j] == p.levels[i] && p.faces[j] == p.faces[i] &&
               p.scripts[j] == p.scripts[i])
            ++j;
        ShapedRun run;
        run.begin = i;
        run.end = j;
        run.level = p.levels[i];
        run.face = p.faces[i];
        ShapeRun(p, chain, begin, end, run);
        runs.push_back(std::move(run));
        i = j;
    }
    return runs;
}

// Glyphs inside a right-to-left run already come reversed from HarfBuzz, so moving whole runs is
// enough.
void ToVisualOrder(std::vector<ShapedRun>& runs) {
    if (runs.empty()) return;
    int highest = 0, lowestOdd = 255;
    for (const auto& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level % 2) lowestOdd = std::min(lowestOdd, run.level);
    }
    // Each pass reverses the stretches at or above its level, from the highest down. Runs A B C D
    // E with levels 0 1 2 1 0 keep their order at level 2, where C stands alone, and become A D C
    // B E at level 1. Without an odd level lowestOdd stays 255 and the loop does not run.
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level)
                ++j;
            std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
}

} // namespace Services::Text
