// The stored forms of the toolkit's registry data (the serializer's eight byte arrays): arbitrary
// bytes never crash a reader, and whatever one accepts writes back to bytes it reads the same again.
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

// Read, write, read again, write again: the two writes agree.
template <class Read, class Write> void Check(std::span<const uint8_t> bytes, Read read, Write write) {
    std::string error;
    auto value = read(bytes, error);
    if (!value) return;
    auto written = write(*value);
    auto again = read(written, error);
    if (!again || write(*again) != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host::Log::SetEcho(false);
    std::span<const uint8_t> bytes(data, size);
    Check(bytes, Graph::ReadTextStyles, Graph::WriteTextStyles);
    Check(bytes, Graph::ReadImageStyles, Graph::WriteImageStyles);
    Check(bytes, Graph::ReadListViews, Graph::WriteListViews);
    Check(bytes, Graph::ReadListItems, Graph::WriteListItems);
    Check(bytes, Graph::ReadAbstractItems, Graph::WriteAbstractItems);
    Check(bytes, Graph::ReadPreselectedItems, Graph::WritePreselectedItems);
    Check(bytes, Graph::ReadTextLinks, Graph::WriteTextLinks);
    Check(bytes, Graph::ReadImageLinks, Graph::WriteImageLinks);
    return 0;
}
