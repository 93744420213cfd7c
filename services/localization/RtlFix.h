#pragma once
// The right-to-left fix for text renderers that draw every string left to right without bidirectional
// reordering or Arabic joining.

#include <string>
#include <string_view>

namespace Services::Localization {

// Returns `text` (logical order, UTF-8) in visual order, one line at a time: each line is laid out as a
// right-to-left paragraph, Arabic letters take their joined presentation forms, mirrored characters
// (brackets) turn, and runs of digits and Latin text keep their own order. A value wrapped in an
// isolate (U+2066 ... U+2069) keeps its left-to-right order as a whole; embedding and isolate controls
// are dropped from the result. Lines without right-to-left letters (addresses, symbols) are returned
// as they are; ill-formed UTF-8 becomes U+FFFD.
std::string ApplyRightToLeftFix(std::string_view text);

} // namespace Services::Localization
