/*
 * Rewrites ASCII digits in another script by taking that script's zero from the first character of
 * a sample and adding each digit's value to it; other bytes are copied through.
 */
#include "services/localization/Digits.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace Services::Localization {

std::string InDigitsOf(std::string_view text, std::string_view sample) {
    UChar32 first = 0;
    int32_t at = 0;
    if (!sample.empty())
        U8_NEXT(reinterpret_cast<const uint8_t*>(sample.data()), at, static_cast<int32_t>(sample.size()),
                first);
    // An empty sample leaves 0 here and ill-formed UTF-8 gives a negative value, so both return
    // the text unchanged.
    if (first <= 0 || u_charType(first) != U_DECIMAL_DIGIT_NUMBER) return std::string(text);
    // Unicode lays out each set of decimal digits in ascending order: U+0662 has value 2, so zero
    // is U+0660 and '7' becomes U+0667.
    const UChar32 zero = first - u_charDigitValue(first);
    if (zero == '0') return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (c < '0' || c > '9') {
            out += c;
            continue;
        }
        uint8_t bytes[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(bytes, length, zero + (c - '0')); // a decimal digit: always a valid code point
        out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }
    return out;
}

} // namespace Services::Localization
