// The stored forms of the toolkit's registry data (the serializer's eight byte arrays): arbitrary
// bytes never crash a reader, whatever one accepts writes back to bytes it reads the same again, and
// an array read twice in one load shares its objects with itself.
#include "host/Log.h"
#include "ui/core/VidaSerializerGraph.h"
#include "ui/core/styles/ImageStyle.h"
#include "ui/core/styles/TextStyle.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

using namespace Halcyra::UI;
namespace Graph = Halcyra::UI::SerializerGraph;

namespace {

using Span = std::span<const uint8_t>;

// Read, write, read again, write again: the two writes agree.
template <class Read, class Write> void Check(Span bytes, Read read, Write write) {
    std::string error;
    auto value = read(bytes, error);
    if (!value) return;
    auto written = write(*value);
    auto again = read(written, error);
    if (!again || write(*again) != written) std::abort();
}

// Read twice with one set of shared objects: the second read accepts what the first did and takes
// its objects, so both write the same bytes.
template <class Read, class Write> void CheckShared(Span bytes, Read read, Write write) {
    Graph::SharedObjects load;
    std::string error;
    auto first = read(bytes, error, &load);
    if (!first) return;
    auto second = read(bytes, error, &load);
    if (!second || write(*second) != write(*first)) std::abort();
}

} // namespace

#define ARRAY(Name)                                                                                          \
    [](Span b, std::string& e) { return Graph::Read##Name(b, e); },                                          \
        [](const auto& v) { return Graph::Write##Name(v); }
#define SHARED_ARRAY(Name)                                                                                   \
    [](Span b, std::string& e, Graph::SharedObjects* s) { return Graph::Read##Name(b, e, s); },              \
        [](const auto& v) { return Graph::Write##Name(v); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host::Log::SetEcho(false);
    Span bytes(data, size);
    Check(bytes, ARRAY(TextStyles));
    Check(bytes, ARRAY(ImageStyles));
    Check(bytes, ARRAY(ListViews));
    Check(bytes, ARRAY(ListItems));
    Check(bytes, ARRAY(AbstractItems));
    Check(bytes, ARRAY(PreselectedItems));
    Check(bytes, ARRAY(TextLinks));
    Check(bytes, ARRAY(ImageLinks));
    CheckShared(bytes, SHARED_ARRAY(TextStyles));
    CheckShared(bytes, SHARED_ARRAY(ImageStyles));
    CheckShared(bytes, SHARED_ARRAY(ListItems));
    CheckShared(bytes, SHARED_ARRAY(AbstractItems));
    return 0;
}
