#pragma once
// Composite formatting of the system's texts: "{0}", "{1,-5}", "{0:F1}", "{0:hh\:mm\:ss\.fff}".
//
// An item is "{index[,alignment][:format]}": index from 0, spaces allowed after the index and around the
// alignment; a positive alignment pads on the left, a negative one on the right (counted in code
// points); the format runs to the next '}' and may not hold a '{'. "{{" and "}}" are literal braces.
// Numbers use the invariant culture: "." decimal point, "," groups of three, "-" sign, "NaN",
// "Infinity", "-Infinity".
//   integers: G (plain digits), D, X/x (two's complement for negative values, 32 bits for 32-bit
//             types), F, N, E, P and custom formats;
//   doubles:  G/R (no format: the shortest text that reads back to the same value, "0.1", "1E+21";
//             G with a precision: that many significant digits), F, N, E, P and custom formats
//             (rounded to 15 significant digits first, 7 for floats);
//   custom numeric formats: 0 # . , % ‰ E0 E+0 E-0, 'quoted' and "quoted" literals, \ escapes,
//             sections "positive;negative;zero";
//   time spans: c, g, G and custom formats (d, h, hh, m, mm, s, ss, f to fffffff, F to FFFFFFF, quoted
//             literals, \ escapes, %x for a single-letter format); custom formats show no sign and
//             hours run 0 to 23 (whole days only through d);
//   strings and bools ("True", "False") ignore the format.
// Standard formats take a precision of 0 to 99. Midpoints round away from zero; a value that rounds to
// zero shows no minus sign.
// A text that is not valid (stray or unclosed brace, index beyond the arguments, a format the value
// does not take, a time span out of range) is returned whole and unchanged.

#include <chrono>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Host {

// One argument of a composite format: an integer, a double, a text, a bool or a time span.
class FormatArg {
public:
    enum class Kind { Int, Double, String, Bool, Span };

    FormatArg(bool value) : m_kind(Kind::Bool), m_int(value) {}
    FormatArg(char value) : m_kind(Kind::String), m_text(1, value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : m_kind(Kind::Int), m_int(static_cast<std::int64_t>(value)),
          m_unsigned(std::is_unsigned_v<T> && sizeof(T) == 8), m_bits(sizeof(T) <= 4 ? 32 : 64) {}
    FormatArg(double value) : m_kind(Kind::Double), m_double(value) {}
    // Floats keep their own shortest text ("0.1", not the double nearest to it).
    FormatArg(float value) : m_kind(Kind::Double), m_double(value), m_float(true) {}
    FormatArg(std::string value) : m_kind(Kind::String), m_text(std::move(value)) {}
    FormatArg(std::string_view value) : m_kind(Kind::String), m_text(value) {}
    FormatArg(const char* value) : m_kind(Kind::String), m_text(value ? value : "") {}
    template <class Rep, class Period>
    FormatArg(std::chrono::duration<Rep, Period> value)
        : FormatArg(Span(std::chrono::duration<double>(value).count())) {}

    // A time span of the given seconds (rounded to 100 ns ticks).
    static FormatArg Span(double seconds);

    Kind kind() const { return m_kind; }

    // Appends the value formatted with `spec`; false when the value does not take that format.
    bool AppendTo(std::string_view spec, std::string& out) const;

private:
    FormatArg(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::int64_t m_int = 0; // Int, Bool; Span: ticks
    double m_double = 0;    // Double; Span: seconds as given
    std::string m_text;
    bool m_unsigned = false; // m_int holds a uint64_t
    bool m_float = false;
    bool m_spanOutOfRange = false;
    int m_bits = 64;
};

// Formats `format` with `args` into `out`. Returns false when the text is not valid; `out` is then the
// text unchanged and `error` (when given) says what is wrong and where. Logs nothing.
bool TryFormat(std::string_view format, const std::vector<FormatArg>& args, std::string& out,
               std::string* error = nullptr);

// The formatted text, or `format` unchanged (with a logged warning) when it is not valid.
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

// Format(fmt, a, b, ...): each argument becomes a FormatArg.
template <class... A>
requires(std::constructible_from<FormatArg, A&&>&&...) std::string
    Format(std::string_view format, A&&... args) {
    return Format(format, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

} // namespace Host
