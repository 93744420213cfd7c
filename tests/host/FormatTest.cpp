/*
 * Checks the text formatter behind Host::Format and Host::TryFormat: brace items and alignment,
 * standard and custom number formats, time spans, and malformed text. Most tables go through
 * ExpectAll, which formats one argument per row and requires success. The invalid rows require the
 * opposite: failure, an error text, and the format handed back unchanged. TryFormat reports
 * through its result and the error string, Format through a logged warning.
 */
#include "host/Format.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct Case {
    const char* format;
    // Built from the literal in the row, so the literal's C++ type matters: 5 follows the integer
    // rules, 5.0 the double rules and 0.1f the float rules.
    Host::FormatArg arg;
    const char* expected;
};

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::string out;
        std::string error;
        EXPECT_TRUE(Host::TryFormat(c.format, {c.arg}, out, &error)) << c.format << ": " << error;
        EXPECT_EQ(out, c.expected) << c.format;
    }
}

TEST(FormatComposite, ItemsBracesAndAlignment) {
    struct Row {
        const char* format;
        const char* expected;
    };
    // The arguments are 7 and "x" in each row. A positive width pads on the left, a negative one
    // on the right. Spaces are accepted after the index and around the width, so "{0 , -4 :D2}"
    // gives "07" padded to four. "{{{0}}}" reads as a literal brace, the item, and a literal
    // brace.
    const Row rows[] = {
        {"{0} and {1}", "7 and x"},
        {"{1}{0}{1}", "x7x"},
        {"{0,5}|", "    7|"},
        {"{0,-5}|", "7    |"},
        {"{0 , -4 :D2}|", "07  |"},
        {"{1,3}", "  x"},
        {"{0,1}", "7"},
        {"{{0}} {{{0}}}", "{0} {7}"},
        {"a}}b{{c", "a}b{c"},
        {"no items", "no items"},
        {"", ""},
        {"{0:}", "7"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Host::Format(r.format, 7, "x"), r.expected) << r.format;
}

TEST(FormatComposite, AlignmentCountsCodePoints) {
    // "é€" is five bytes in UTF-8 but two code points, so a width of 4 adds two spaces; counting
    // bytes would add none.
    EXPECT_EQ(Host::Format("[{0,4}]", "é€"), "[  é€]");
    EXPECT_EQ(Host::Format("[{0,-3}]", "Ω"), "[Ω  ]");
}

TEST(FormatComposite, ArgumentKinds) {
    EXPECT_EQ(Host::Format("{0} {1} {2} {3}", true, false, 'c', std::string("text")), "True False c text");
    // Texts and bools ignore the item's format.
    EXPECT_EQ(Host::Format("{0:F2}|{1:0.0}", "abc", true), "abc|True");
    // A chrono duration is formatted as a time span: 1500 ms is 1.5 s, and a fraction that isn't
    // zero shows seven digits.
    EXPECT_EQ(Host::Format("{0}", std::chrono::milliseconds(1500)), "00:00:01.5000000");
    const std::vector<Host::FormatArg> args{1, 2.5, "three"};
    EXPECT_EQ(Host::Format("{2}-{1}-{0}", args), "three-2.5-1");
}

TEST(FormatInteger, StandardFormats) {
    // G turns to an exponent when the number has more digits than the precision: 12345 does for G3
    // but not for G5. D counts digits without the sign, so -5 in D3 is "-005". X shows two's
    // complement in the width of the argument's type, eight digits for int and sixteen for
    // int64_t. The smallest int64_t has no positive counterpart in its type, so its digits can't
    // come from plain negation.
    ExpectAll({
        {"{0}", 1234567, "1234567"},
        {"{0:G}", -42, "-42"},
        {"{0:G3}", 12345, "1.23E+04"},
        {"{0:g2}", 12500, "1.3e+04"},
        {"{0:G5}", 12345, "12345"},
        {"{0:D2}", 5, "05"},
        {"{0:D3}", -5, "-005"},
        {"{0:d2}", 123, "123"},
        {"{0:D}", 0, "0"},
        {"{0:X}", 255, "FF"},
        {"{0:x4}", 255, "00ff"},
        {"{0:X}", -1, "FFFFFFFF"},
        {"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", std::uint32_t{0xDEADBEEF}, "DEADBEEF"},
        {"{0:F2}", 5, "5.00"},
        {"{0:F}", -3, "-3.00"},
        {"{0:N}", 1234567, "1,234,567.00"},
        {"{0:N0}", -1234567, "-1,234,567"},
        {"{0:n1}", 999, "999.0"},
        {"{0:E2}", 12345, "1.23E+004"},
        {"{0:e0}", 15, "2e+001"},
        {"{0:E}", 0, "0.000000E+000"},
        {"{0:P}", 1, "100.00 %"},
        {"{0:P0}", -2, "-200 %"},
        {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"{0:N0}", std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
        {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {"{0:X}", std::numeric_limits<std::uint64_t>::max(), "FFFFFFFFFFFFFFFF"},
        {"{0:D25}", std::numeric_limits<std::uint64_t>::max(), "0000018446744073709551615"},
    });
}

TEST(FormatDouble, ShortestRoundTripByDefault) {
    // The default text is the shortest that reads back as the same value. Plain digits are used
    // for exponents from -4 to 14: 1e14 is written out, 1e15 becomes "1E+15" and 0.00001 becomes
    // "1E-05". Negative zero loses its sign, and infinities ignore the item's format.
    ExpectAll({
        {"{0}", 0.1, "0.1"},
        {"{0}", 0.1 + 0.2, "0.30000000000000004"},
        {"{0}", 1.0 / 3.0, "0.3333333333333333"},
        {"{0}", 100.0, "100"},
        {"{0}", -1.5, "-1.5"},
        {"{0}", 1e21, "1E+21"},
        {"{0}", 1e15, "1E+15"},
        {"{0}", 1e14, "100000000000000"},
        {"{0}", 123456789012345680.0, "1.2345678901234568E+17"},
        {"{0}", 0.0001, "0.0001"},
        {"{0}", 0.00001, "1E-05"},
        {"{0}", 1.5e300, "1.5E+300"},
        {"{0}", 5e-324, "5E-324"},
        {"{0}", std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {"{0}", 0.0, "0"},
        {"{0}", -0.0, "0"},
        {"{0:R}", 0.1, "0.1"},
        {"{0:G0}", 2.5, "2.5"},
        {"{0}", std::nan(""), "NaN"},
        {"{0:F2}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0:0.0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
        // Floats print their own shortest text, not that of the double nearest to them.
        {"{0}", 0.1f, "0.1"},
        {"{0}", 1.1f, "1.1"},
        {"{0}", 16777216.0f, "16777216"},
        {"{0:F1}", 1.1f, "1.1"},
    });
}

TEST(FormatDouble, StandardFormats) {
    // F, N, E and P round the exact stored value, with midpoints away from zero. A carry may
    // lengthen the number: 999.999 in N becomes "1,000.00", and 9.96 in E1 becomes 10.0, written
    // "1.0E+001". A negative value that rounds to zero drops its sign.
    ExpectAll({
        {"{0:F1}", 1.0, "1.0"},
        {"{0:F1}", 2.96, "3.0"},
        {"{0:F1}", 1.25, "1.3"}, // exact midpoint: away from zero
        {"{0:F0}", 2.5, "3"},
        {"{0:F0}", -2.5, "-3"},
        {"{0:F2}", 0.125, "0.13"},
        {"{0:F2}", 1.005, "1.00"}, // 1.005 is stored as 1.00499999999999989...
        {"{0:F2}", -0.001, "0.00"},
        {"{0:F3}", 1e-10, "0.000"},
        {"{0:F}", 1234.5678, "1234.57"},
        {"{0:f4}", 0.5, "0.5000"},
        {"{0:F20}", 0.1, "0.10000000000000000555"},
        {"{0:F0}", 1e20, "100000000000000000000"},
        {"{0:N2}", 1234.5678, "1,234.57"},
        {"{0:N2}", -1234567.891, "-1,234,567.89"},
        {"{0:N}", 999.999, "1,000.00"},
        {"{0:N0}", 0.5, "1"},
        {"{0:N1}", 0.05, "0.1"},
        {"{0:E}", 1234.5678, "1.234568E+003"},
        {"{0:e2}", 1234.5678, "1.23e+003"},
        {"{0:E0}", 1234.5678, "1E+003"},
        {"{0:E2}", 0.0, "0.00E+000"},
        {"{0:E3}", -0.00012346, "-1.235E-004"},
        {"{0:E1}", 9.96, "1.0E+001"},
        {"{0:P1}", 0.1234, "12.3 %"},
        {"{0:P0}", -0.5, "-50 %"},
        {"{0:P}", 12.3456, "1,234.56 %"},
        {"{0:G3}", 1234.5678, "1.23E+03"},
        {"{0:G2}", 0.0001234, "0.00012"},
        {"{0:G10}", 123.456, "123.456"},
        {"{0:G17}", 0.1, "0.10000000000000001"},
        {"{0:G2}", 100.0, "1E+02"},
        {"{0:g2}", 0.00001234, "1.2e-05"},
    });
}

TEST(FormatCustom, PlaceholdersAndGroups) {
    // A comma between digit places groups, while commas after the last one divide by 1000 each:
    // "0,,": 1234567890 becomes 1234.56789, shown as "1235". # leaves out a digit that isn't
    // needed, so 0.4 under "#" is empty. E+ shows the exponent's sign for positive exponents too,
    // E- just for negative ones. An E without digits after it is plain text.
    ExpectAll({
        {"{0:0.00}", 1234.5, "1234.50"},
        {"{0:0.00}", 1.005, "1.01"}, // rounded to 15 significant digits first
        {"{0:0.00}", -1.5, "-1.50"},
        {"{0:0.0}", -0.01, "0.0"},
        {"{0:#,##0.0}", 1234567.891, "1,234,567.9"},
        {"{0:#,##0.0}", 12.34, "12.3"},
        {"{0:#,##0}", -1234567, "-1,234,567"},
        {"{0:#,#}", 123456, "123,456"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:0.##}", 2.345, "2.35"},
        {"{0:#}", 0.4, ""},
        {"{0:000}", 5, "005"},
        {"{0:00.00}", -3, "-03.00"},
        {"{0:0}", 123456, "123456"},
        {"{0:0}", 0.5, "1"},
        {"{0:#,##0,}", 1234567, "1,235"},
        {"{0:0,,}", 1234567890, "1235"},
        {"{0:0%}", 0.256, "26%"},
        {"{0:0.0\xE2\x80\xB0}", 0.0123, "12.3\xE2\x80\xB0"},
        {"{0:0.00E+00}", 12345.0, "1.23E+04"},
        {"{0:0.0e0}", 0.000123, "1.2e-4"},
        {"{0:0.###E-000}", 1234, "1.234E003"},
        {"{0:0E+0}", 0.0, "0E+0"},
        {"{0:0E}", 5, "5E"},
    });
}

TEST(FormatCustom, SectionsAndLiterals) {
    // Sections are positive, negative and zero, split by semicolons outside quotes and escapes.
    // The value is rounded before the choice: -0.04 under "0.0" becomes zero and takes the third
    // section, or the first when there are two. A filled negative section gets no automatic sign,
    // hence "(1.5)".
    ExpectAll({
        {"{0:+0.0;-0.0}", 1.5, "+1.5"},
        {"{0:+0.0;-0.0}", -2.0, "-2.0"},
        {"{0:+0.0;-0.0}", 0.0, "+0.0"},
        {"{0:+0.0;-0.0}", -0.01, "+0.0"}, // rounds to zero: the zero section, no stray sign
        {"{0:+0.0;-0.0}", -0.0, "+0.0"},
        {"{0:+0.0;-0.0;zero}", 0.0, "zero"},
        {"{0:+0.0;-0.0;zero}", -0.04, "zero"},
        {"{0:0.0;(0.0)}", -1.5, "(1.5)"},
        {"{0:0;;'none'}", 0, "none"},
        {"{0:0;;'none'}", -4, "-4"}, // empty negative section: the first one, with a sign
        {"{0:'#'0}", 5, "#5"},
        {"{0:\"x\"0\"y\"}", 5, "x5y"},
        {"{0:\\#0}", 5, "#5"},
        {"{0:0 'm;s'}", 3, "3 m;s"},
        {"{0:\\;0}", 3, ";3"},
        {"{0:x0}", -5, "fffffffb"}, // a letter and digits is a standard format
        {"{0:[0]}", -5, "-[5]"},
        {"{0:0.0 \xC2\xB0}", 21.25, "21.3 \xC2\xB0"},
    });
}

TEST(FormatTimeSpan, CustomFormats) {
    using Host::FormatArg;
    // Span takes seconds: 90061.5 is 1 day, 1 hour, 1 minute and 1.5 seconds. Fractions are cut,
    // not rounded, so 1.9999 shows 999 under fff, and a custom format shows no minus sign. F drops
    // trailing zeros but leaves the literal point. The last expected text is split in two because
    // a \x escape would swallow the digits 01 after it.
    ExpectAll({
        {"{0:hh\\:mm\\:ss\\.fff}", FormatArg::Span(3725.0123), "01:02:05.012"},
        {"{0:hh\\:mm\\:ss\\.fff}", FormatArg::Span(90061.5), "01:01:01.500"}, // whole days not shown
        {"{0:hh\\:mm\\:ss\\.fff}", FormatArg::Span(-3.25), "00:00:03.250"},
        {"{0:ss\\.fff}", FormatArg::Span(1.1), "01.100"},
        {"{0:ss\\.fff}", FormatArg::Span(1.9999), "01.999"},
        {"{0:d\\.hh}", FormatArg::Span(90061.5), "1.01"},
        {"{0:dd\\ h}", FormatArg::Span(3600.0 * 25), "01 1"},
        {"{0:%s}", FormatArg::Span(7), "7"},
        {"{0:'T'mm}", FormatArg::Span(125), "T02"},
        {"{0:\"[\"m\"]\"}", FormatArg::Span(125), "[2]"},
        {"{0:ss\\.FF}", FormatArg::Span(1.999), "01.99"},
        {"{0:ss\\.FFF}", FormatArg::Span(1.5), "01.5"},
        {"{0:ss\\.FFF}", FormatArg::Span(2), "02."},
        {"{0:fffffff}", FormatArg::Span(0.1234567), "1234567"},
        {"{0:mm\\\xC2\xB7ss}", FormatArg::Span(61),
         "01\xC2\xB7"
         "01"},
    });
}

TEST(FormatTimeSpan, StandardFormats) {
    using Host::FormatArg;
    // c shows days and fraction just when they aren't zero. g does the same in shorter form, while
    // G keeps the days and seven fraction digits even for whole seconds.
    ExpectAll({
        {"{0}", FormatArg::Span(5), "00:00:05"},
        {"{0}", FormatArg::Span(-5), "-00:00:05"},
        {"{0:c}", FormatArg::Span(90061.5), "1.01:01:01.5000000"},
        {"{0:g}", FormatArg::Span(3725.5), "1:02:05.5"},
        {"{0:g}", FormatArg::Span(90061), "1:1:01:01"},
        {"{0:G}", FormatArg::Span(3725.5), "0:01:02:05.5000000"},
        {"{0:G}", FormatArg::Span(-1), "-0:00:00:01.0000000"},
    });
}

TEST(FormatInvalid, TextComesBackWhole) {
    using Host::FormatArg;
    struct Row {
        const char* format;
        FormatArg arg;
    };
    // Some rows are wrong just for their argument: D and X refuse a double, R refuses an integer,
    // and a span refuses F. Colons in a span format must be escaped, and eight f's are one more
    // than the seven digits allowed.
    const Row rows[] = {
        {"{0", 1},
        {"{", 1},
        {"}", 1},
        {"x {0}}", 1},
        {"{1}", 1},
        {"{a}", 1},
        {"{ 0}", 1},
        {"{-1}", 1},
        {"{0,}", 1},
        {"{0,x}", 1},
        {"{0 x}", 1},
        {"{0:F2", 1},
        {"{0:{}", 1},
        {"{0:a{b}}", 1},
        {"{1000000}", 1},
        {"{0,1000000}", 1},
        {"{0:D}", 1.5},
        {"{0:X}", 1.5},
        {"{0:Q}", 1},
        {"{0:R}", 1},
        {"{0:F100}", 1},
        {"{0:F}", FormatArg::Span(1)},
        {"{0:hhh}", FormatArg::Span(1)},
        {"{0:hh:mm}", FormatArg::Span(1)},
        {"{0:ffffffff}", FormatArg::Span(1)},
        {"{0:'mm}", FormatArg::Span(1)},
        {"{0:mm\\}", FormatArg::Span(1)},
        {"{0:%%}", FormatArg::Span(1)},
        {"{0}", FormatArg::Span(std::nan(""))},
        {"{0}", FormatArg::Span(1e300)},
    };
    for (const Row& r : rows) {
        // Filled beforehand to prove that a failed call overwrites the output.
        std::string out = "stale";
        std::string error;
        EXPECT_FALSE(Host::TryFormat(r.format, {r.arg}, out, &error)) << r.format;
        EXPECT_EQ(out, r.format);
        EXPECT_FALSE(error.empty()) << r.format;
    }
}

TEST(FormatInvalid, ErrorNamesTheProblemAndFormatWarnsOnce) {
    std::string out;
    std::string error;
    EXPECT_FALSE(Host::TryFormat("ab {2}", {1, 2}, out, &error));
    // Here the position is that of the opening brace. For the unclosed item below it is 9, the
    // length of the text, where the search for the closing brace ended.
    EXPECT_EQ(error, "index 2 beyond the 2 arguments at 3");

    LogCapture log;
    EXPECT_EQ(Host::Format("{0:F1} s", 2.25), "2.3 s");
    EXPECT_TRUE(log.lines.empty());
    // The valid {0} stays unreplaced as well: one bad item gives up the whole text.
    EXPECT_EQ(Host::Format("{0} and {", 1), "{0} and {");
    auto warnings = log.Texts(Host::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Format: item not closed at 9 in \"{0} and {\"; text left as it stands");
}

} // namespace
