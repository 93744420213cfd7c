// The byte form of stored filter members and arguments: arbitrary bytes never crash the readers, and
// whatever they accept writes back to bytes that read the same again.
#include "host/Log.h"
#include "ui/core/sequences/MemberDescriptor.h"
#include "ui/core/sequences/ObjectBytes.h"
#include "ui/core/sequences/StoredValues.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

using namespace Halcyra::Sequences;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Host::Log::SetEcho(false);
    std::span<const std::uint8_t> bytes(data, size);
    std::string error;

    // An accepted graph is exactly the bytes it came from: nothing is skipped or left over.
    if (auto graph = ObjectBytes::Read(bytes, error)) {
        auto written = ObjectBytes::Write(*graph);
        if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();
    }

    std::optional<MemberDescriptor> member;
    if (MemberDescriptor::FromBytes(bytes, member, error) == MemberDescriptor::ReadResult::Found) {
        if (!member) std::abort();
        std::optional<MemberDescriptor> reread;
        if (MemberDescriptor::FromBytes(member->ToBytes(), reread, error) !=
                MemberDescriptor::ReadResult::Found ||
            !(*reread == *member))
            std::abort();
    }

    if (auto arguments = StoredValues::Read(bytes, error)) {
        auto written = StoredValues::Write(*arguments);
        auto reread = StoredValues::Read(written, error);
        if (!reread || StoredValues::Write(*reread) != written) std::abort();
    }
    return 0;
}
