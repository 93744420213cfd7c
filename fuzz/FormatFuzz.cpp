// Composite formatting of arbitrary texts: never crashes, and a text it refuses comes back unchanged.
// The input is used as a whole format text and, for each kind of argument, as one item's format.
#include "host/Format.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

void Check(std::string_view format, const std::vector<Host::FormatArg>& args) {
    std::string out;
    if (!Host::TryFormat(format, args, out) && out != format) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0; // alignments up to a million per item: keep outputs bounded
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Host::FormatArg> args{
        0,
        -1234567,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        0.1,
        -1234.5678,
        1e300,
        -0.0,
        5e-324,
        std::nan(""),
        1.1f,
        Host::FormatArg::Span(90061.0123),
        Host::FormatArg::Span(-std::numeric_limits<double>::max()),
        "text",
        true,
    };
    Check(text, args);
    if (text.find('}') == std::string_view::npos && text.find('{') == std::string_view::npos) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string item = "[{" + std::to_string(i) + ":" + std::string(text) + "}]";
            Check(item, args);
        }
    }
    return 0;
}
