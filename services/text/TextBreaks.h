#pragma once
// Line break opportunities (ICU's line breaking rules).

#include <cstdint>
#include <vector>

namespace Services::Text {

enum class BreakKind : uint8_t { None = 0, Allowed = 1, Mandatory = 2 };

// One entry per character plus one: entry i tells whether a line may (or must) start at character i.
// Entry 0 and the last entry are always None.
std::vector<BreakKind> LineBreaks(const std::vector<char32_t>& text);

// True for characters that hang past a line's end instead of taking width (spaces and the like).
bool IsHangingSpace(char32_t c);

} // namespace Services::Text
