// The command line from arbitrary bytes (arguments split at NUL or newline): every line is run, helped,
// versioned or refused with a reason, never a crash; what runs holds values in their ranges.
#include "Options.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\0' || c == '\n')
            args.emplace_back();
        else
            args.back() += c;
    }
    static const std::vector<std::string> languages = {"en", "de", "ar", "ja", "pt-BR"};
    using Action = AtomRoom::ParsedOptions::Action;
    AtomRoom::ParsedOptions parsed = AtomRoom::ParseOptions(args, languages);
    if (parsed.action == Action::Error && parsed.error.empty()) std::abort();
    if (parsed.action == Action::Run) {
        const AtomRoom::Options& o = parsed.options;
        if (o.frames < -1 || o.screenshotEvery < 0 || o.demoAtoms < 0 || o.demoAtoms > 8) std::abort();
        if (o.width < 0 || o.height < 0 || o.width > 8192 || o.height > 8192) std::abort();
        for (int frame : o.screenshotAt)
            if (frame < 1) std::abort();
    }
    AtomRoom::Usage(languages);
    return 0;
}
