#include "services/localization/Digits.h"

#include <gtest/gtest.h>

namespace {

TEST(Digits, CountsTakeTheDigitsOfTheSample) {
    struct Case {
        const char* text;
        const char* sample;
        const char* expected;
    } cases[] = {
        {"26", "٢٦", "٢٦"},            // Arabic-Indic
        {"2 8 14 2", "٢", "٢ ٨ ١٤ ٢"}, // only the digits change
        {"56", "۵", "۵۶"},             // Extended Arabic-Indic, from a digit other than zero
        {"1090", "१", "१०९०"},         // Devanagari
        {"56", "56", "56"},            // ASCII stays ASCII
        {"56", "", "56"},              // no sample
        {"56", "x1", "56"},            // the sample must begin with a digit
        {"56", "\xd9", "56"},          // broken UTF-8 is no digit
        {"", "٢", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Services::Localization::InDigitsOf(c.text, c.sample), c.expected)
            << c.text << " / " << c.sample;
}

} // namespace
