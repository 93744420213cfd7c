// Time-span formatting for Host::Format: the standard c, g and G layouts and custom formats.
#include "host/FormatNumber.h"

#include <algorithm>

namespace Host::FormatDetail {

namespace {

// Splits a tick count into a sign and nonnegative parts, then writes them by a one-letter standard
// layout or by walking a longer custom format. Both paths build their text in a local string that
// is added to the caller's output only on success, because the custom walk may fail after it has
// written something. Fractions of a second are cut to the requested places, not rounded.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr std::int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr std::int64_t kTicksPerDay = kTicksPerHour * 24;

// The sign stands apart from the magnitudes, so the writers below only ever pad nonnegative
// numbers.
struct Parts {
    bool negative;
    std::int64_t days, hours, minutes, seconds, fraction; // fraction in ticks, 0 to 9999999
};

Parts Split(std::int64_t ticks) {
    // Division truncates toward zero, so for negative input the quotient and remainder are both
    // zero or negative and can be negated separately. Negating `ticks` itself would overflow for
    // the lowest int64_t.
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t time = ticks % kTicksPerDay;
    if (ticks < 0) {
        days = -days;
        time = -time;
    }
    return {ticks < 0,
            days,
            time / kTicksPerHour % 24,
            time / kTicksPerMinute % 60,
            time / kTicksPerSecond % 60,
            time % kTicksPerSecond};
}

// `minDigits` is a minimum width; longer values are written whole.
void AppendDigits(std::int64_t value, int minDigits, std::string& out) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// The fraction with `digits` places, trailing zeros dropped (nothing when it is zero).
void AppendTrimmedFraction(std::int64_t fraction, int digits, std::string& out) {
    // Cuts to the requested places first, so 1230000 ticks at two places leave 12.
    for (int i = digits; i < 7; ++i)
        fraction /= 10;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    // `digits` has shrunk with the zeros, so the padding restores the leading ones: 500000 ticks
    // become 5 with two places, "05".
    if (digits > 0) AppendDigits(fraction, digits, out);
}

// Length of the UTF-8 sequence a byte starts (1 for stray continuation bytes).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::size_t RepeatCount(std::string_view format, std::size_t at) {
    std::size_t end = at;
    while (end < format.size() && format[end] == format[at])
        ++end;
    return end - at;
}

// Letters become parts, and other text must be quoted or escaped. The sign is not written, so a
// custom format shows a negative span like a positive one. On false, `out` may already hold
// partial text.
bool AppendCustom(const Parts& p, std::string_view format, std::string& out) {
    std::size_t i = 0;
    while (i < format.size()) {
        char ch = format[i];
        std::size_t length = 1;
        switch (ch) {
        case 'h':
        case 'm':
        case 's': {
            length = RepeatCount(format, i);
            // A longer run fails the whole format instead of being padded.
            if (length > 2) return false;
            AppendDigits(ch == 'h'   ? p.hours
                         : ch == 'm' ? p.minutes
                                     : p.seconds,
                         static_cast<int>(length), out);
            break;
        }
        case 'f': {
            length = RepeatCount(format, i);
            if (length > 7) return false;
            std::int64_t fraction = p.fraction;
            for (std::size_t k = length; k < 7; ++k)
                fraction /= 10;
            AppendDigits(fraction, static_cast<int>(length), out);
            break;
        }
        case 'F':
            length = RepeatCount(format, i);
            if (length > 7) return false;
            AppendTrimmedFraction(p.fraction, static_cast<int>(length), out);
            break;
        case 'd':
            length = RepeatCount(format, i);
            if (length > 8) return false;
            AppendDigits(p.days, static_cast<int>(length), out);
            break;
        case '\'':
        case '"': {
            std::size_t k = i + 1;
            bool closed = false;
            while (k < format.size()) {
                char c = format[k++];
                if (c == ch) {
                    closed = true;
                    break;
                }
                // Inside quotes a backslash takes the next character as it is, even the closing
                // quote.
                if (c == '\\') {
                    if (k >= format.size()) return false;
                    c = format[k++];
                }
                out += c;
            }
            if (!closed) return false;
            length = k - i;
            break;
        }
        case '%': {
            // "%h": a one-letter custom format, which alone would read as a standard one.
            if (i + 1 >= format.size() || format[i + 1] == '%') return false;
            // The nested call sees a single character and '%' was ruled out above, so it goes no
            // deeper. A lone quote or backslash fails there.
            if (!AppendCustom(p, format.substr(i + 1, 1), out)) return false;
            length = 2;
            break;
        }
        case '\\': {
            if (i + 1 >= format.size()) return false;
            // Takes the whole UTF-8 character, since its remaining bytes would otherwise reach the
            // default case and fail. The minimum stops at the end of a truncated sequence.
            std::size_t escaped = std::min(SequenceLength(format[i + 1]), format.size() - i - 1);
            out.append(format.substr(i + 1, escaped));
            length = 1 + escaped;
            break;
        }
        default:
            // Plain separators end up here: "hh:mm" is refused, while "hh\:mm" is accepted.
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

bool FormatTimeSpan(std::int64_t ticks, std::string_view spec, std::string& out) {
    Parts p = Split(ticks);
    std::string text;
    // Length alone decides: one character is a standard layout, which is why a custom format of
    // one letter needs the '%' form.
    if (spec.size() > 1) {
        if (!AppendCustom(p, spec, text)) return false;
        out += text;
        return true;
    }
    char letter = spec.empty() ? 'c' : spec[0];
    if (p.negative) text += '-';
    switch (letter) {
    case 'c':
    case 't':
    case 'T': // [-][d.]hh:mm:ss[.fffffff]
        if (p.days != 0) {
            AppendDigits(p.days, 1, text);
            text += '.';
        }
        AppendDigits(p.hours, 2, text);
        break;
    case 'g': // [-][d:]h:mm:ss[.FFFFFFF]
        if (p.days != 0) {
            AppendDigits(p.days, 1, text);
            text += ':';
        }
        AppendDigits(p.hours, 1, text);
        break;
    case 'G': // [-]d:hh:mm:ss.fffffff
        AppendDigits(p.days, 1, text);
        text += ':';
        AppendDigits(p.hours, 2, text);
        break;
    default:
        return false;
    }
    text += ':';
    AppendDigits(p.minutes, 2, text);
    text += ':';
    AppendDigits(p.seconds, 2, text);
    // G shows seven decimals even for zero; c, t and T show all seven or none. Half a second is
    // ".5000000" there and ".5" with g.
    if (letter == 'G' || (letter != 'g' && p.fraction != 0)) {
        text += '.';
        AppendDigits(p.fraction, 7, text);
    } else if (letter == 'g' && p.fraction != 0) {
        text += '.';
        AppendTrimmedFraction(p.fraction, 7, text);
    }
    out += text;
    return true;
}

} // namespace Host::FormatDetail
