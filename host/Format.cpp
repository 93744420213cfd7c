/*
 * Expands composite format texts in one pass from left to right. Literal runs and doubled braces
 * are copied straight to a local result, while each item is parsed into an index, a width and a
 * format, rendered by its argument and then padded. The first error abandons that result and hands
 * back the format text itself, so callers never see a half-expanded string. The logging entry
 * point wraps the silent one and adds only the warning.
 */
#include "host/Format.h"

#include "host/FormatNumber.h"
#include "host/Log.h"

#include <cmath>

namespace Host {

namespace {

constexpr long kIndexLimit = 1'000'000;
constexpr long kWidthLimit = 1'000'000;
// A time span holds ticks in 64 bits: about ±29,227 years.
constexpr double kMaxSpanSeconds = 922'337'203'685.0;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as
// one.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Reads "{index[,alignment][:format]}" from `pos` (just past the '{').
struct Item {
    long index = 0;
    long width = 0;
    bool leftAlign = false;
    // A view into the format text, valid only as long as that text is.
    std::string_view spec;
};

// A cursor over the format text that handles one item; "{1,-5}" yields index 1, width 5 and
// leftAlign true.
class Parser {
public:
    Parser(std::string_view format, std::size_t pos) : m_format(format), m_pos(pos) {}

    // False with `error` set when the item is not well formed; `pos()` is then where it went wrong.
    bool ReadItem(Item& item, std::string& error) {
        if (!ReadNumber(item.index, kIndexLimit))
            return Fail(error, "expected an argument index below a million");
        SkipSpaces();
        if (Peek() == ',') {
            ++m_pos;
            SkipSpaces();
            if (Peek() == '-') {
                item.leftAlign = true;
                ++m_pos;
            }
            if (!ReadNumber(item.width, kWidthLimit))
                return Fail(error, "expected an alignment below a million");
            SkipSpaces();
        }
        if (Peek() == ':') {
            std::size_t start = ++m_pos;
            // The first '}' ends the format even after a backslash or inside quotes, since neither
            // is interpreted here.
            while (m_pos < m_format.size() && m_format[m_pos] != '}') {
                if (m_format[m_pos] == '{') return Fail(error, "'{' inside an item's format");
                ++m_pos;
            }
            item.spec = m_format.substr(start, m_pos - start);
        }
        if (Peek() != '}') return Fail(error, "expected ',', ':' or '}'");
        ++m_pos;
        return true;
    }

    std::size_t pos() const { return m_pos; }

private:
    // Gives '\0' past the end, which matches no expected character, so callers need no bounds
    // check of their own.
    char Peek() const { return m_pos < m_format.size() ? m_format[m_pos] : '\0'; }
    void SkipSpaces() {
        while (Peek() == ' ')
            ++m_pos;
    }
    bool ReadNumber(long& value, long limit) {
        if (!IsDigit(Peek())) return false;
        value = 0;
        while (IsDigit(Peek())) {
            value = value * 10 + (m_format[m_pos++] - '0');
            // Checking after every digit keeps the value below ten million, so it cannot overflow
            // however many digits follow: 999999 passes, 1000000 is refused.
            if (value >= limit) return false;
        }
        return true;
    }
    bool Fail(std::string& error, const char* what) {
        // Running out of text takes precedence over the specific message: "{0" reports an unclosed
        // item, "{x}" the missing index.
        error = m_pos >= m_format.size() ? "item not closed" : what;
        return false;
    }

    std::string_view m_format;
    std::size_t m_pos;
};

void AppendAligned(const Item& item, const std::string& text, std::string& out) {
    std::size_t length = CodePoints(text);
    // Comparing first keeps the unsigned subtraction from wrapping: width 5 pads "abc" by 2 and
    // "abcdef" by 0.
    std::size_t pad = static_cast<std::size_t>(item.width) > length ? item.width - length : 0;
    if (!item.leftAlign) out.append(pad, ' ');
    out += text;
    if (item.leftAlign) out.append(pad, ' ');
}

} // namespace

FormatArg FormatArg::Span(double seconds) {
    FormatArg arg(Kind::Span);
    arg.m_double = seconds;
    // The limit times 1e7 still fits in 64 bits, so llround cannot overflow; 1.5 seconds becomes
    // 15,000,000 ticks. NaN and infinities fail the first test.
    if (std::isfinite(seconds) && std::fabs(seconds) <= kMaxSpanSeconds)
        arg.m_int = std::llround(seconds * 1e7);
    else
        arg.m_spanOutOfRange = true; // formatting it fails
    return arg;
}

bool FormatArg::AppendTo(std::string_view spec, std::string& out) const {
    switch (m_kind) {
    case Kind::Int:
        return FormatDetail::FormatInteger(m_int, m_unsigned, m_bits, spec, out);
    case Kind::Double:
        return FormatDetail::FormatReal(m_double, m_float, spec, out);
    case Kind::Span:
        return !m_spanOutOfRange && FormatDetail::FormatTimeSpan(m_int, spec, out);
    case Kind::Bool:
        out += m_int ? "True" : "False";
        return true;
    case Kind::String:
        out += m_text;
        return true;
    }
    return false;
}

bool TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out,
               std::string* error) {
    std::string result;
    result.reserve(format.size() + 16);
    // Positions in the message are byte offsets into the format text, counted from 0.
    auto fail = [&](const std::string& what, std::size_t at) {
        if (error) *error = what + " at " + std::to_string(at);
        out.assign(format);
        return false;
    };
    std::size_t pos = 0;
    while (pos < format.size()) {
        char c = format[pos];
        if (c == '}') {
            if (pos + 1 < format.size() && format[pos + 1] == '}') {
                result += '}';
                pos += 2;
                continue;
            }
            return fail("unmatched '}'", pos);
        }
        if (c != '{') {
            // The current character is no brace, so the run holds at least one character and the
            // loop moves on.
            std::size_t next = format.find_first_of("{}", pos);
            if (next == std::string_view::npos) next = format.size();
            result.append(format.substr(pos, next - pos));
            pos = next;
            continue;
        }
        // Pairs are taken from the left: "{{0}}" gives "{0}", while "{{{0}}}" with 7 gives "{7}".
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            result += '{';
            pos += 2;
            continue;
        }
        // Errors in an item's syntax point to where parsing stopped; a bad index or format points
        // to the item's opening brace.
        std::size_t start = pos;
        Parser parser(format, pos + 1);
        Item item;
        std::string what;
        if (!parser.ReadItem(item, what)) return fail(what, parser.pos());
        if (static_cast<std::size_t>(item.index) >= args.size())
            return fail("index " + std::to_string(item.index) + " beyond the " + std::to_string(args.size()) +
                            " arguments",
                        start);
        std::string text;
        if (!args[item.index].AppendTo(item.spec, text))
            return fail("format \"" + std::string(item.spec) + "\" not valid for argument " +
                            std::to_string(item.index),
                        start);
        AppendAligned(item, text, result);
        // The parser stands just past the item's '}', so scanning resumes there.
        pos = parser.pos();
    }
    out = std::move(result);
    return true;
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    std::string error;
    if (!TryFormat(format, args, out, &error))
        Log::Warning("Format: " + error + " in \"" + std::string(format) + "\"; text left as it stands");
    // On failure this already holds the unchanged format text.
    return out;
}

} // namespace Host
