#pragma once
// Numbers in a language's own digits.

#include <string>
#include <string_view>

namespace Services::Localization {

// `text` with its ASCII digits written in the decimal digits `sample` begins with (a number as a
// language's terms write it: "٢٦" in Arabic gives Arabic-Indic digits). `text` comes back unchanged
// when `sample` does not begin with a decimal digit.
std::string InDigitsOf(std::string_view text, std::string_view sample);

} // namespace Services::Localization
