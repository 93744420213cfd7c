// Element tables from arbitrary bytes: reading must neither crash nor accept a malformed record.
#include "host/Log.h"
#include "services/localization/ElementTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Parses the input as one table and checks the ranges of each record that was kept; a table
// without records passes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = Services::Localization::ElementTable::Parse(text, "fuzz.csv");
    for (const auto& e : table.records()) {
        // A mass number counts the protons too, so it can't be below the atomic number: 2 with 1
        // aborts.
        bool sound = e.atomicNumber >= 1 && e.atomicNumber <= 118 && !e.shells.empty() &&
                     e.shells.size() <= 7 && e.massNumber >= e.atomicNumber;
        if (!sound) std::abort();
    }
    return 0;
}
