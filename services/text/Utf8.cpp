/*
 * Decodes bytes one sequence at a time and records where each character began. A sequence that
 * fails its check costs a single byte, and decoding resumes at the byte after it.
 */
#include "services/text/Utf8.h"

namespace Services::Text {

namespace {

// Length of a well-formed sequence starting at `i` and its character, or 0 when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
int Sequence(std::string_view text, size_t i, char32_t& out) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    int length = 0;
    char32_t value = 0, minimum = 0;
    if ((b0 & 0xE0) == 0xC0)
        length = 2, value = b0 & 0x1F, minimum = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        length = 3, value = b0 & 0x0F, minimum = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        length = 4, value = b0 & 0x07, minimum = 0x10000;
    else
        return 0;
    // This check comes before the continuation bytes are read, so a sequence cut off by the end of
    // the text is not read past it.
    if (i + length > text.size()) return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum of 0x80, and are rejected as
    // overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

} // namespace

DecodedText DecodeUtf8(std::string_view text) {
    DecodedText result;
    result.chars.reserve(text.size());
    result.offsets.reserve(text.size() + 1);
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        int length = Sequence(text, i, c);
        // A truncated E2 82 therefore gives two U+FFFD, one for each byte.
        if (length == 0) c = 0xFFFD, length = 1;
        result.chars.push_back(c);
        result.offsets.push_back(static_cast<int>(i));
        i += length;
    }
    // With this last entry, character i covers the bytes from offsets[i] up to offsets[i + 1], the
    // final one included.
    result.offsets.push_back(static_cast<int>(text.size()));
    return result;
}

} // namespace Services::Text
