#include "services/localization/RtlFix.h"

#include <fribidi.h>
#include <unicode/unistr.h>

#include <vector>

namespace Services::Localization {

namespace {

// UTF-8 in and out through ICU: it replaces ill-formed input, which FriBidi's own decoder does not check.
std::u32string ToUtf32(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), utf8.size()));
    std::u32string out(text.countChar32(), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    text.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
    return out;
}

std::string ToUtf8(const std::u32string& utf32) {
    std::string out;
    icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(utf32.data()),
                                  static_cast<int32_t>(utf32.size()))
        .toUTF8String(out);
    return out;
}

bool HasRightToLeftLetter(const std::u32string& line) {
    for (char32_t c : line) {
        FriBidiCharType type = fribidi_get_bidi_type(c);
        if (FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_RTL(type)) return true;
    }
    return false;
}

std::u32string VisualLine(const std::u32string& logical) {
    if (!HasRightToLeftLetter(logical)) return logical;
    std::vector<FriBidiChar> in(logical.begin(), logical.end());
    std::vector<FriBidiChar> visual(in.size() + 1, 0);
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, visual.data(), nullptr,
                         nullptr, nullptr)) {
        return logical; // only on allocation failure inside FriBidi
    }
    // Embedding and isolate controls have done their work once the line is in display order; a
    // renderer that draws left to right would only show them as stray glyphs.
    std::u32string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        FriBidiCharType type = fribidi_get_bidi_type(visual[i]);
        if (!FRIBIDI_IS_EXPLICIT(type) && !FRIBIDI_IS_ISOLATE(type)) out += static_cast<char32_t>(visual[i]);
    }
    return out;
}

} // namespace

std::string ApplyRightToLeftFix(std::string_view text) {
    std::u32string logical = ToUtf32(text);
    std::u32string out;
    out.reserve(logical.size());
    size_t start = 0;
    for (;;) {
        size_t end = logical.find(U'\n', start);
        std::u32string line =
            logical.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        out += VisualLine(line);
        if (end == std::u32string::npos) break;
        out += U'\n';
        start = end + 1;
    }
    return ToUtf8(out);
}

} // namespace Services::Localization
