// Numeric formatting for Host::Format.
//
// Index:
//   Digits     a value as decimal digits and the place of its decimal point, and rounding them
//   Standard   F, N, E, G, P, D, X
//   Custom     0 # . , % ‰ E0 ; 'literal' \x
//   Entry      the two public calls
#include "host/FormatNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <vector>

namespace Host::FormatDetail {

namespace {

// ---- Digits -----------------------------------------------------------------------------------------

// value = 0.d1d2d3... × 10^scale; digits carry no trailing zeros and are empty for zero.
struct Number {
    // Most significant digit first, so 1500 is "15" with scale 4 and 0.05 is "5" with scale -1.
    std::string digits;
    // When positive, the count of integer digits; when negative, the count of zeros between the
    // point and the first digit.
    int scale = 0;
    bool negative = false; // never set on zero: "-0.00" is not shown
};

// ParseSpec reports a standard format with a larger precision as Invalid, and the public calls
// then return false.
constexpr int kMaxPrecision = 99;
// FormatReal also rounds to this many significant digits before it applies a custom format.
constexpr int kDoubleGeneralDigits = 15; // G switches to exponent notation past this many integer digits
constexpr int kFloatGeneralDigits = 7;
// The exact value of a double has at most 767 significant digits.
constexpr int kExactDigits = 767;

// Restores the rule that digits end in a nonzero digit. The scale counts from the left end, so
// dropping zeros on the right leaves it alone: "1500" with scale 4 becomes "15" with scale 4. Zero
// is normalized to empty digits and scale 0.
void TrimZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0')
        n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

Number FromInteger(std::int64_t value, bool isUnsigned) {
    Number n;
    std::uint64_t magnitude;
    if (isUnsigned) {
        magnitude = static_cast<std::uint64_t>(value);
    } else {
        n.negative = value < 0;
        // Negating after the cast to unsigned wraps instead of overflowing, so the lowest int64_t
        // gives its true magnitude, 2^63.
        magnitude = n.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    }
    if (magnitude == 0) {
        n.negative = false;
        return n;
    }
    n.digits = std::to_string(magnitude);
    // Must be taken before TrimZeros, while the text still has one character for each integer
    // digit.
    n.scale = static_cast<int>(n.digits.size());
    TrimZeros(n);
    return n;
}

// Reads the digits out of to_chars' scientific text ("1.25e+03", "5e-01").
Number FromScientificText(const char* text, const char* end, bool negative) {
    Number n;
    n.negative = negative;
    const char* e = std::find(text, end, 'e');
    for (const char* p = text; p < e; ++p)
        if (*p != '.') n.digits += *p;
    int exponent = 0;
    // from_chars accepts a leading '-' but not a '+', so the plus sign is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    // The text has one digit before its point and Number has none, hence the extra one: "1.25e+03"
    // becomes "125" with scale 4, that is 0.125 × 10^4.
    n.scale = exponent + 1;
    TrimZeros(n);
    // The sign bit is also set on -0.0, which has no digits left after trimming.
    if (n.digits.empty()) n.negative = false;
    return n;
}

// Every digit of the binary value, so rounding at any place sees the true remainder.
Number ExactDigits(double value) {
    // The extra space holds the decimal point and the exponent.
    char buffer[kExactDigits + 32];
    // The precision counts digits after the point, so one less than kExactDigits gives
    // kExactDigits in total. The sign is kept out of the text and passed on separately.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, kExactDigits - 1);
    return FromScientificText(buffer, result.ptr, std::signbit(value));
}

// The fewest digits that read back to the same double (or float).
Number ShortestDigits(double value, bool isFloat) {
    char buffer[64];
    // The cast picks the float overload. Without it 0.1f would be spelled out as the double it
    // widens to, 0.10000000149011612, instead of 0.1.
    auto result = isFloat ? std::to_chars(buffer, buffer + sizeof buffer,
                                          std::fabs(static_cast<float>(value)), std::chars_format::scientific)
                          : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::scientific);
    return FromScientificText(buffer, result.ptr, std::signbit(value));
}

// Keeps the first `pos` digits, rounding half away from zero on the digit that follows.
void Round(Number& n, int pos) {
    int count = static_cast<int>(n.digits.size());
    // `pos` may lie outside the digits: past the end nothing changes, and below zero nothing is
    // kept.
    int i = std::clamp(pos, 0, count);
    // With pos 0 the first digit decides alone: "6" with scale -2 (0.006) at two decimals rounds
    // up to 0.01. A negative pos means the value is under a tenth of the last place, so it becomes
    // zero without looking at a digit.
    if (pos >= 0 && i == pos && i < count && n.digits[i] >= '5') {
        // A carry runs through the nines, which become trailing zeros and are cut off by the
        // resize below.
        while (i > 0 && n.digits[i - 1] == '9')
            --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // Every kept digit was a nine, or none was kept, so the result is a single 1 one place
            // further left: "9996" with scale 1, cut to three digits, becomes "1" with scale 2,
            // which is 10.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        // Cutting in the middle can expose zeros at the new end, and digits must not end in one.
        while (i > 0 && n.digits[i - 1] == '0')
            --i;
    }
    n.digits.resize(i);
    // The value rounded away to zero. Callers test `negative` after rounding, so -0.004 at two
    // decimals prints as 0.00.
    if (i == 0) {
        n.negative = false;
        n.scale = 0;
    }
}

// Digit `i` of the number, or '0' past its end.
char DigitAt(const Number& n, std::size_t i) {
    return i < n.digits.size() ? n.digits[i] : '0';
}

// A negative exponent gets its '-' whatever `plusSign` says; `plusSign` only adds '+' to zero and
// positive ones. Exponent 5 with minDigits 3 and a plus sign gives "E+005".
void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool plusSign) {
    out += letter;
    if (exponent < 0) {
        out += '-';
        exponent = -exponent;
    } else if (plusSign) {
        out += '+';
    }
    std::string digits = std::to_string(exponent);
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// ---- Standard ---------------------------------------------------------------------------------------

enum class SpecKind { Standard, Custom, Invalid };

// "F2" → ('F', 2); "G" → ('G', -1); "" → ('G', -1); anything else not a letter and digits is custom.
SpecKind ParseSpec(std::string_view spec, char& letter, int& precision) {
    letter = 'G';
    precision = -1;
    // A leading NUL ends the format just as the end of the view does.
    if (spec.empty() || spec[0] == '\0') return SpecKind::Standard;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return SpecKind::Custom;
    std::size_t i = 1;
    int value = 0;
    while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9') {
        // The cap keeps a long run of digits from overflowing int while staying above
        // kMaxPrecision, so the value is still rejected below.
        value = std::min(value * 10 + (spec[i] - '0'), 1000);
        ++i;
    }
    // Checked before the range, so a letter and a large number followed by other text is a custom
    // format, not an invalid one.
    if (i < spec.size() && spec[i] != '\0') return SpecKind::Custom;
    if (value > kMaxPrecision) return SpecKind::Invalid;
    letter = c;
    // Keeps "F0" (precision 0) apart from "F" (-1, the default for the letter).
    precision = i > 1 ? value : -1;
    return SpecKind::Standard;
}

// The integer part with "," between groups of three.
void AppendGroupedInteger(const Number& n, std::size_t& next, std::string& out, bool group) {
    int intDigits = n.scale;
    // The value is below one. `next` stays at 0, so the caller's fraction starts with the first
    // digit.
    if (intDigits <= 0) {
        out += '0';
        return;
    }
    for (int k = intDigits; k > 0; --k) {
        out += DigitAt(n, next++);
        // k counts the integer digits left, including the one just written. For 1234567 the commas
        // follow k = 7 and k = 4, giving 1,234,567.
        if (group && k > 1 && (k - 1) % 3 == 0) out += ',';
    }
}

// Expects n already rounded to `decimals` places, since digits beyond them are simply not written.
// `next` carries over from the integer part, so the fraction continues where that stopped.
void AppendFixed(const Number& n, int decimals, bool group, std::string& out) {
    std::size_t next = 0;
    AppendGroupedInteger(n, next, out, group);
    if (decimals <= 0) return;
    out += '.';
    int pos = n.scale;
    if (pos < 0) {
        // Zeros between the point and the first digit use up decimals: 0.05 has scale -1, so one
        // zero is written and one place is left for the 5.
        int zeros = std::min(-pos, decimals);
        out.append(zeros, '0');
        decimals -= zeros;
    }
    for (; decimals > 0; --decimals)
        out += DigitAt(n, next++);
}

// `digits` counts all significant digits, including the one before the point, so 1 means no point
// at all.
void AppendScientific(const Number& n, int digits, char letter, std::string& out) {
    out += DigitAt(n, 0);
    if (digits != 1) out += '.';
    for (int i = 1; i < digits; ++i)
        out += DigitAt(n, i);
    // The point stands after the first digit here, one place right of where scale puts it: 1250
    // has scale 4 and exponent 3. Zero has scale 0 and would otherwise show an exponent of -1.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, letter, 3, true);
}

void AppendGeneral(const Number& n, int maxDigits, char letter, std::string& out) {
    int pos = n.scale;
    // 0.0001 has scale -3 and is still written out; 0.00001 has scale -4 and becomes 1E-05.
    bool scientific = pos > maxDigits || pos < -3;
    if (scientific) pos = 1;
    std::size_t next = 0;
    if (pos > 0) {
        for (; pos > 0; --pos)
            out += DigitAt(n, next++);
    } else {
        out += '0';
    }
    // The point appears only when something follows it, so whole numbers and zero end without one.
    if (next < n.digits.size() || pos < 0) {
        out += '.';
        for (; pos < 0; ++pos)
            out += '0';
        while (next < n.digits.size())
            out += n.digits[next++];
    }
    if (scientific) AppendExponent(out, n.scale - 1, letter, 2, true);
}

// F, N, E, G (with a precision), P on a number of any origin.
bool AppendStandard(Number n, char letter, int precision, std::string& out) {
    switch (letter) {
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        int decimals = precision < 0 ? 2 : precision;
        // scale + decimals is the number of digits up to the last decimal shown. The sign has to
        // be written after this step, because Round clears it when the value becomes zero.
        Round(n, n.scale + decimals);
        if (n.negative) out += '-';
        AppendFixed(n, decimals, letter == 'N' || letter == 'n', out);
        return true;
    }
    case 'E':
    case 'e': {
        int digits = (precision < 0 ? 6 : precision) + 1;
        Round(n, digits);
        if (n.negative) out += '-';
        AppendScientific(n, digits, letter, out);
        return true;
    }
    case 'G':
    case 'g': {
        // Here precision counts significant digits and must be at least 1, or Round would empty
        // the number. Both public calls deal with smaller values themselves.
        Round(n, precision);
        if (n.negative) out += '-';
        AppendGeneral(n, precision, letter == 'G' ? 'E' : 'e', out);
        return true;
    }
    case 'P':
    case 'p': {
        int decimals = precision < 0 ? 2 : precision;
        // Moving the point two places multiplies by 100. Zero also gets scale 2 for a moment, but
        // Round sets it back to 0; otherwise it would print two integer zeros.
        n.scale += 2;
        Round(n, n.scale + decimals);
        if (n.negative) out += '-';
        AppendFixed(n, decimals, true, out);
        out += " %";
        return true;
    }
    default:
        return false;
    }
}

void AppendHex(std::uint64_t value, int precision, bool upper, std::string& out) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[16];
    int count = 0;
    // Runs at least once so that zero still gives "0". Digits come out lowest first and are copied
    // in reverse below.
    do {
        buffer[count++] = alphabet[value & 15];
        value >>= 4;
    } while (value != 0);
    if (precision > count) out.append(precision - count, '0');
    while (count > 0)
        out += buffer[--count];
}

// ---- Custom -----------------------------------------------------------------------------------------

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// `at` must be within the format, as substr throws past the end. Both callers pass the index of
// the character they just read.
bool IsPerMille(std::string_view format, std::size_t at) {
    return format.substr(at, 3) == kPerMille;
}

// Start of section `section` (0 positive, 1 negative, 2 zero); 0 when the format has no such section or
// it is empty.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        char ch = format[src++];
        switch (ch) {
        case '\'':
        case '"':
            // Steps past the closing quote too, so a ';' inside quotes does not start a section.
            while (src < format.size() && format[src] != 0 && format[src++] != ch) {
            }
            break;
        case '\\':
            if (src < format.size() && format[src] != 0) ++src;
            break;
        case ';':
            // Counts separators down until the one that opens the wanted section. In "0;(0);-"
            // section 1 starts at index 2 and section 2 at index 6.
            if (--section != 0) break;
            if (src < format.size() && format[src] != 0 && format[src] != ';') return src;
            return 0;
        case '\0':
            return 0;
        default:
            break;
        }
    }
    return 0;
}

// What one section of a custom format asks for.
struct SectionLayout {
    int digitCount = 0;          // digit placeholders
    int decimalPos = -1;         // placeholders before the decimal point
    int firstDigit = 0x7FFFFFFF; // placeholders before the first '0'
    int lastDigit = 0;           // placeholders up to and including the last '0'
    bool scientific = false;
    // Placeholders before the latest run of commas, or -1 when there is none; thousandCount is the
    // length of that run.
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    // Power of ten applied to the value: +2 for '%', +3 for '‰', -3 for each scaling comma.
    int scaleAdjust = 0;
};

// Measures the section before anything is written, because the writer needs the totals at its
// first placeholder. Quotes, escapes and exponents must be skipped here just as CustomWriter
// consumes them, or the counts would not match the placeholders it meets.
SectionLayout ScanSection(std::string_view format, std::size_t src) {
    SectionLayout s;
    while (src < format.size()) {
        char ch = format[src++];
        if (ch == 0 || ch == ';') break;
        switch (ch) {
        case '#':
            ++s.digitCount;
            break;
        case '0':
            if (s.firstDigit == 0x7FFFFFFF) s.firstDigit = s.digitCount;
            ++s.digitCount;
            s.lastDigit = s.digitCount;
            break;
        case '.':
            if (s.decimalPos < 0) s.decimalPos = s.digitCount;
            break;
        case ',':
            // Commas before the first placeholder or after the point have no effect.
            if (s.digitCount > 0 && s.decimalPos < 0) {
                if (s.thousandPos >= 0) {
                    if (s.thousandPos == s.digitCount) {
                        ++s.thousandCount;
                        break;
                    }
                    // An earlier comma had placeholders after it, so it asks for grouping; the new
                    // run may still turn out to be scaling. "#,##0," therefore groups and also
                    // divides by a thousand.
                    s.thousandSeps = true;
                }
                s.thousandPos = s.digitCount;
                s.thousandCount = 1;
            }
            break;
        case '%':
            s.scaleAdjust += 2;
            break;
        case '\'':
        case '"':
            while (src < format.size() && format[src] != 0 && format[src++] != ch) {
            }
            break;
        case '\\':
            if (src < format.size() && format[src] != 0) ++src;
            break;
        case 'E':
        case 'e':
            // An E starts an exponent only when a zero follows, directly or after a sign;
            // otherwise it is a literal.
            if ((src < format.size() && format[src] == '0') ||
                (src + 1 < format.size() && (format[src] == '+' || format[src] == '-') &&
                 format[src + 1] == '0')) {
                while (++src < format.size() && format[src] == '0') {
                }
                s.scientific = true;
            }
            break;
        default:
            if (IsPerMille(format, src - 1)) {
                s.scaleAdjust += 3;
                src += 2;
            }
            break;
        }
    }
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (s.thousandPos >= 0) {
        if (s.thousandPos == s.decimalPos)
            s.scaleAdjust -= s.thousandCount * 3; // "0," divides by a thousand
        else
            s.thousandSeps = true;
    }
    return s;
}

// Writes one section: placeholders take digits, everything else is a literal.
class CustomWriter {
public:
    CustomWriter(const Number& n, const SectionLayout& s, std::string_view format, std::string& out)
        : m_n(n), m_s(s), m_format(format), m_out(out) {
        // Both limits are measured from the decimal point. "#00" gives m_firstDigit 2, so zeros
        // are forced from the tens on; "0.00#" gives m_lastDigit -2, so two decimals are forced.
        m_firstDigit = s.firstDigit < s.decimalPos ? s.decimalPos - s.firstDigit : 0;
        m_lastDigit = s.lastDigit > s.decimalPos ? s.decimalPos - s.lastDigit : 0;
        if (s.scientific) {
            // Digits fill the placeholders from the left whatever the value's size, and the
            // exponent makes up the difference.
            m_digPos = s.decimalPos;
            m_adjust = 0;
        } else {
            m_digPos = std::max(n.scale, s.decimalPos);
            // Positive: integer digits that have no placeholder. Negative: placeholders to pass
            // before the first digit. 12345 in "0" gives 4; 7 in "000" gives -2.
            m_adjust = n.scale - s.decimalPos;
        }
        m_scientific = s.scientific;
        if (s.thousandSeps) {
            // Comes to n.scale outside scientific formats. Forced zeros are grouped as well, hence
            // the maximum with m_firstDigit below.
            int total = m_digPos + std::min(m_adjust, 0);
            int shown = std::max(m_firstDigit, total);
            // For seven shown digits this holds 3 and 6. The back is the leftmost separator, the
            // first one PutDigit reaches.
            for (int group = 3; shown > group; group += 3)
                m_separators.push_back(group);
        }
    }

    void Write(std::size_t src) {
        while (src < m_format.size()) {
            char ch = m_format[src++];
            if (ch == 0 || ch == ';') break;
            // The point counts as well, so ".0" still shows the whole part: 12.5 gives "12.5".
            if (m_adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
                // More integer digits than placeholders: the extra ones go at the first placeholder.
                for (; m_adjust > 0; --m_adjust)
                    PutDigit(NextDigit());
            }
            src = WriteChar(ch, src);
        }
    }

private:
    char NextDigit() { return m_cur < m_n.digits.size() ? m_n.digits[m_cur++] : '0'; }

    // Writes a digit at the current integer position, then a group separator when one falls after it.
    void PutDigit(char digit) {
        m_out += digit;
        if (!m_separators.empty() && m_digPos > 1 && m_digPos == m_separators.back() + 1) {
            m_out += ',';
            m_separators.pop_back();
        }
        --m_digPos;
    }

    std::size_t WriteChar(char ch, std::size_t src) {
        switch (ch) {
        case '#':
        case '0': {
            char digit;
            if (m_adjust < 0) {
                ++m_adjust;
                // Left of the number's first digit: a forced zero or nothing. 7 in "000" takes
                // this branch twice and gives "007", while "##0" gives "7".
                digit = m_digPos <= m_firstDigit ? '0' : '\0';
            } else {
                // Once the digits run out, zeros are written only up to the last '0' placeholder.
                digit = m_cur < m_n.digits.size() ? m_n.digits[m_cur++] : m_digPos > m_lastDigit ? '0' : '\0';
            }
            if (digit != '\0') {
                PutDigit(digit);
            } else {
                // The position moves on even when nothing is written, so that it is 0 when the
                // decimal point is reached.
                --m_digPos;
            }
            break;
        }
        case '.':
            if (m_digPos != 0 || m_decimalWritten) break; // repeated points are not echoed
            // The point needs something after it, a forced decimal or a remaining digit: in "0.##"
            // 5 gives "5" and 5.5 gives "5.5".
            if (m_lastDigit < 0 || (m_s.decimalPos < m_s.digitCount && m_cur < m_n.digits.size())) {
                m_out += '.';
                m_decimalWritten = true;
            }
            break;
        case '%':
            m_out += '%';
            break;
        // ScanSection has already turned commas into grouping or scaling.
        case ',':
            break;
        case '\'':
        case '"':
            while (src < m_format.size() && m_format[src] != 0 && m_format[src] != ch)
                m_out += m_format[src++];
            if (src < m_format.size() && m_format[src] != 0) ++src;
            break;
        case '\\':
            if (src < m_format.size() && m_format[src] != 0) m_out += m_format[src++];
            break;
        case 'E':
        case 'e':
            src = WriteExponent(ch, src);
            break;
        default:
            if (IsPerMille(m_format, src - 1)) {
                m_out += kPerMille;
                src += 2;
            } else {
                m_out += ch;
            }
            break;
        }
        return src;
    }

    std::size_t WriteExponent(char letter, std::size_t src) {
        auto at = [&](std::size_t i) { return i < m_format.size() ? m_format[i] : '\0'; };
        // Also taken after the exponent has been written, since m_scientific is cleared then: a
        // second "E0" in the section is copied as text.
        if (!m_scientific) {
            m_out += letter;
            if (at(src) == '+' || at(src) == '-') m_out += m_format[src++];
            while (at(src) == '0')
                m_out += m_format[src++];
            return src;
        }
        bool plusSign = false;
        int zeros = 0;
        if (at(src) == '0') {
            ++zeros;
        } else if (at(src) == '+' && at(src + 1) == '0') {
            plusSign = true;
        } else if (!(at(src) == '-' && at(src + 1) == '0')) {
            m_out += letter;
            return src;
        }
        // The increment skips the sign, or the zero already counted above, before further zeros
        // are counted.
        while (++src < m_format.size() && m_format[src] == '0')
            ++zeros;
        zeros = std::min(zeros, 10);
        // The placeholders before the point take that many digits: 1234 in "0.00E+00" has scale 4
        // and one such placeholder, so the exponent is 3 and the text is "1.23E+03".
        int exponent = m_n.digits.empty() ? 0 : m_n.scale - m_s.decimalPos;
        AppendExponent(m_out, exponent, letter, zeros, plusSign);
        m_scientific = false;
        return src;
    }

    // The number, layout and output are held by reference and must outlive the writer;
    // AppendCustom uses it as a temporary within one statement.
    const Number& m_n;
    const SectionLayout& m_s;
    std::string_view m_format;
    std::string& m_out;
    std::size_t m_cur = 0;
    int m_firstDigit;
    int m_lastDigit;
    // Place of the next placeholder: 1 is the units, 0 the first decimal, then downward.
    int m_digPos;
    int m_adjust;
    bool m_scientific;
    bool m_decimalWritten = false;
    std::vector<int> m_separators; // integer positions a separator follows, nearest last
};

void AppendCustom(Number n, std::string_view format, std::string& out) {
    // Empty digits mean zero. A missing or empty section comes back as 0, the first one.
    std::size_t section = FindSection(format, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    SectionLayout layout;
    while (true) {
        layout = ScanSection(format, section);
        if (!n.digits.empty()) {
            n.scale += layout.scaleAdjust;
            // Digits to keep: all integer digits plus one for each placeholder after the point, or
            // one for each placeholder in a scientific format.
            int pos = layout.scientific ? layout.digitCount : n.scale + layout.digitCount - layout.decimalPos;
            Round(n, pos);
            // The value vanished in rounding, so the zero section applies: -0.004 in
            // "0.00;(0.00);none" prints "none". The second pass skips scaling and rounding because
            // the digits are now empty, so the loop ends.
            if (n.digits.empty()) {
                std::size_t zero = FindSection(format, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        }
        break;
    }
    std::string text;
    CustomWriter(n, layout, format, text).Write(section);
    // Only the first section gets a sign of its own; the others spell it out.
    if (n.negative && section == 0) out += '-';
    out += text;
}

} // namespace

// ---- Entry ------------------------------------------------------------------------------------------

bool FormatInteger(std::int64_t value, bool isUnsigned, int bits, std::string_view spec, std::string& out) {
    char letter;
    int precision;
    SpecKind kind = ParseSpec(spec, letter, precision);
    if (kind == SpecKind::Invalid) return false;
    Number n = FromInteger(value, isUnsigned);
    if (kind == SpecKind::Custom) {
        AppendCustom(std::move(n), spec, out);
        return true;
    }
    switch (letter) {
    case 'G':
    case 'g':
        // Without a positive precision G writes an integer in full, exactly as D does; "G3" rounds
        // to three significant digits.
        if (precision >= 1) return AppendStandard(std::move(n), letter, precision, out);
        [[fallthrough]];
    case 'D':
    case 'd': {
        if (n.negative) out += '-';
        std::string digits = n.digits;
        // Puts back the zeros trimmed from the end, "15" with scale 4 becoming "1500", and gives
        // zero its single digit.
        digits.resize(std::max(n.scale, 1), '0');
        // The sign is not part of the width: -42 with D5 is "-00042".
        if (precision > static_cast<int>(digits.size())) out.append(precision - digits.size(), '0');
        out += digits;
        return true;
    }
    case 'X':
    case 'x': {
        auto raw = static_cast<std::uint64_t>(value);
        // A negative 32-bit value arrives sign-extended; without the mask -1 would show sixteen F
        // digits instead of eight.
        if (bits == 32 && !isUnsigned) raw &= 0xFFFFFFFFu;
        AppendHex(raw, precision, letter == 'X', out);
        return true;
    }
    default:
        return AppendStandard(std::move(n), letter, precision, out);
    }
}

bool FormatReal(double value, bool isFloat, std::string_view spec, std::string& out) {
    // Decided before the format is parsed, so these values accept every spec, even one that is
    // invalid for finite numbers.
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    char letter;
    int precision;
    SpecKind kind = ParseSpec(spec, letter, precision);
    if (kind == SpecKind::Invalid) return false;
    if (kind == SpecKind::Custom) {
        Number n = ExactDigits(value);
        // Drops the binary tail that the exact digits carry: 0.1 is 0.1000000000000000055... and
        // comes out as "1" with scale 0.
        Round(n, isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits);
        AppendCustom(std::move(n), spec, out);
        return true;
    }
    switch (letter) {
    case 'R':
    case 'r':
        letter = letter == 'R' ? 'G' : 'g';
        // A precision after R is ignored.
        precision = -1;
        [[fallthrough]];
    case 'G':
    case 'g':
        if (precision <= 0) {
            Number n = ShortestDigits(value, isFloat);
            int general = isFloat ? kFloatGeneralDigits : kDoubleGeneralDigits;
            // Shortest text can need more digits than the usual limit, as 0.30000000000000004
            // needs 17. Taking the larger count keeps Round from cutting them, and it also becomes
            // the limit for exponent notation.
            int maxDigits = std::max(static_cast<int>(n.digits.size()), general);
            return AppendStandard(std::move(n), letter, maxDigits, out);
        }
        return AppendStandard(ExactDigits(value), letter, precision, out);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'E':
    case 'e':
    case 'P':
    case 'p':
        // Rounding works on the stored binary value, not its short text: 1.005 is stored slightly
        // below that, so F2 gives 1.00.
        return AppendStandard(ExactDigits(value), letter, precision, out);
    default:
        return false;
    }
}

} // namespace Host::FormatDetail
