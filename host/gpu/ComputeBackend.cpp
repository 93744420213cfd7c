/*
 * Holds one process-wide backend setting together with the choice derived from it. Select stores a
 * setting and drops the earlier choice; Active derives a new one on demand and keeps it. The
 * environment and the OpenGL context are therefore consulted at most once per selection, and a
 * warning from that step is not repeated by later Active calls.
 */
#include "host/gpu/ComputeBackend.h"

#include "host/Log.h"
#include "host/World.h"
#include "host/gl/GLContext.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace Host {

namespace {

struct State {
    ComputeBackend::Kind selected = ComputeBackend::Auto;
    // Empty until Active resolves `selected`; from then on Gl or Cpu, never Auto.
    std::optional<ComputeBackend::Kind> active;
};

State& state() {
    static State s;
    return s;
}

const WorldReset reset{"ComputeBackend", [] { state() = State{}; }};

// The environment's wish under Auto; Auto when unset, and for an unknown value (warned).
ComputeBackend::Kind FromEnvironment() {
    const char* value = std::getenv("ATOMROOM_KERNEL");
    if (!value || !*value) return ComputeBackend::Auto;
    std::string_view text(value);
    if (text == "gl") return ComputeBackend::Gl;
    if (text == "cpu") return ComputeBackend::Cpu;
    if (text == "auto") return ComputeBackend::Auto;
    Log::Warning("ComputeBackend: ATOMROOM_KERNEL=\"" + std::string(text) +
                 "\" is neither \"gl\" nor \"cpu\"; choosing automatically");
    return ComputeBackend::Auto;
}

ComputeBackend::Kind Resolve(ComputeBackend::Kind wanted) {
    // An explicit Gl or Cpu never reads the environment.
    if (wanted == ComputeBackend::Auto) wanted = FromEnvironment();
    if (wanted == ComputeBackend::Cpu) return ComputeBackend::Cpu;
    // Reached by a forced Gl as well as by an undecided Auto, so even an explicit Gl can end on
    // the CPU.
    if (GLContext::Available()) return ComputeBackend::Gl;
    Log::Warning("ComputeBackend: kernels run on the CPU because there is no OpenGL context (" +
                 GLContext::LastError() + ")");
    return ComputeBackend::Cpu;
}

} // namespace

void ComputeBackend::Select(Kind kind) {
    State& s = state();
    s.selected = kind;
    s.active.reset();
}

ComputeBackend::Kind ComputeBackend::Selected() {
    return state().selected;
}

ComputeBackend::Kind ComputeBackend::Active() {
    State& s = state();
    if (!s.active) s.active = Resolve(s.selected);
    return *s.active;
}

const char* ComputeBackend::Name(Kind kind) {
    switch (kind) {
    case Gl:
        return "gl";
    case Cpu:
        return "cpu";
    case Auto:
        break;
    }
    return "auto";
}

} // namespace Host
