// Term tables from arbitrary bytes: reading, every lookup and the right-to-left fix of every text must
// neither crash nor read out of bounds.
#include "host/Log.h"
#include "services/localization/RtlFix.h"
#include "services/localization/TermTable.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto table = Services::Localization::TermTable::Parse(text, "fuzz.csv");
    int languages = static_cast<int>(table.languageCodes().size());
    for (const std::string& term : table.terms()) {
        for (int lang = -1; lang <= languages; ++lang) {
            if (auto found = table.Find(term, lang)) Services::Localization::ApplyRightToLeftFix(*found);
        }
    }
    Services::Localization::ApplyRightToLeftFix(text);
    return 0;
}
