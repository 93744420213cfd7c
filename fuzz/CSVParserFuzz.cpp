// Keyed tables from arbitrary text: parsing must neither crash nor read out of bounds, and every row must
// come out with one slot per non-key column. The input up to its first NUL byte names the key column
// (the whole input is the table, with "Key" as key, when it has none).
#include "framework/utilities/CSVParser.h"
#include "host/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string key = "Key";
    if (size_t nul = input.find('\0'); nul != std::string_view::npos) {
        key = std::string(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    Halcyra::Utilities::CSVParser parser;
    try {
        parser.Parse("fuzz.csv", input, key);
    } catch (const Halcyra::Utilities::CSVParser::MalformedRowError&) {
    }
    size_t columns = parser.values().empty() ? 0 : parser.values().begin()->second.size();
    for (const auto& [rowKey, row] : parser.values())
        if (row.size() != columns) std::abort();
    for (const auto& [name, position] : parser.header())
        if (position < 0 || (!parser.values().empty() && static_cast<size_t>(position) >= columns))
            std::abort();
    return 0;
}
