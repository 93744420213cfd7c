/*
 * Copies the stretches between matches into a buffer reserved at the input's full length.
 */
#include "framework/utilities/Extensions.h"

namespace Halcyra::Extensions {

std::string Remove(std::string_view text, std::string_view sequence) {
    // An empty sequence matches without moving `from` forward, so the loop below would never end.
    if (sequence.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at; (at = text.find(sequence, from)) != std::string_view::npos; from = at + sequence.size())
        out.append(text.substr(from, at - from));
    out.append(text.substr(from));
    return out;
}

} // namespace Halcyra::Extensions
