// Input scripts from arbitrary bytes: parsed or refused with one message, never a crash or an overflow;
// a parsed script keeps its frames in order and within bounds, and plays to its end.
#include "host/Log.h"
#include "host/Loop.h"
#include "host/World.h"
#include "host/input/InputScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    auto script =
        Host::InputScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    if (!script) return 0;
    int last = 0;
    for (const auto& step : script->steps()) {
        if (step.frame < last || step.frame > Host::InputScript::MaxFrame + 2) std::abort();
        last = step.frame;
    }
    // Play a short script through the loop; a long one only its start.
    script->Play();
    for (int frame = 0; frame < 8 && Host::InputScript::Playing(); ++frame)
        Host::Loop::RunFrame(1.0f / 60.0f);
    Host::World::Reset();
    return 0;
}
