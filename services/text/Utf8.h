#pragma once
// UTF-8 decoding that never fails: each malformed byte becomes U+FFFD.

#include <string_view>
#include <vector>

namespace Services::Text {

struct DecodedText {
    std::vector<char32_t> chars;
    std::vector<int> offsets; // byte offset of each character in the source, then the source's size
};

DecodedText DecodeUtf8(std::string_view text);

} // namespace Services::Text
