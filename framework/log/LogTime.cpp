/*
 * Builds the time stamp of a log line and the text of a stack trace. CaptureStackTrace has
 * CollectFrames walk the stack, skips the leading frames that IsLoggingFrame recognises and prints
 * the rest. CollectFrames has two forms chosen at build time: libbacktrace, which can supply files
 * and lines, or execinfo, which supplies symbol names alone.
 */
#include "framework/log/LogTime.h"

#include "host/Format.h"
#include "host/TypeName.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#if defined(HALCYRA_HAVE_BACKTRACE)
#include <backtrace.h>
#else
#include <execinfo.h>
#endif

namespace Halcyra::Log {

// The raw string keeps the backslashes, which make the colons and the dot literal. An elapsed time
// of 25 hours gives "[01:00:00.000] ".
std::string TimeStamp(std::chrono::nanoseconds elapsed) {
    std::string out;
    Host::TryFormat(R"([{0:hh\:mm\:ss\.fff}] )", {Host::FormatArg(elapsed)}, out);
    return out;
}

namespace {
// Limit of frames printed. Collection goes up to four times as many, 128, so the logging frames
// skipped at the top do not use up the caller's share.
constexpr size_t kMaxFrames = 32;

struct Frame {
    std::string function;
    std::string file;
    int line = 0;
};

// A source path from the source root ("framework/log/LogTime.cpp"): builds record some paths absolute
// and others relative to the build folder ("../../framework/log/LogTime.cpp").
std::string_view FromSourceRoot(std::string_view path) {
    constexpr std::string_view root = ATOMROOM_SOURCE_DIR "/";
    if (path.starts_with(root)) return path.substr(root.size());
    // "../../framework/log/LogTime.cpp" loses three characters twice and "./" loses two, so both
    // path forms end up comparable.
    while (path.starts_with("../") || path.starts_with("./"))
        path.remove_prefix(path.starts_with("./") ? 2 : 3);
    return path;
}

// A frame of the logging code: from a source file of this folder, or (without line information)
// with its own name, not a parameter type, in this namespace.
bool IsLoggingFrame(const Frame& frame) {
    static const std::string_view here = FromSourceRoot(__FILE__);
    static const std::string_view folder = here.substr(0, here.find_last_of('/') + 1);
    if (!frame.file.empty()) {
        std::string_view file = FromSourceRoot(frame.file);
        // The second test rejects subfolders: with the folder "framework/log/", a further slash
        // after position 14 means the file lies deeper.
        return file.starts_with(folder) && file.find('/', folder.size()) == std::string_view::npos;
    }
    std::string_view name = frame.function;
    size_t at = name.find("Halcyra::Log::");
    // "Halcyra::Log::LogManager::LogError(" matches at 0, while "Foo(Halcyra::Log::LogVerbosity)"
    // matches only after the parenthesis and is kept as a caller. A space before the match allows
    // for a leading return type.
    return at != std::string_view::npos && at < name.find('(') && (at == 0 || name[at - 1] == ' ');
}

#if defined(HALCYRA_HAVE_BACKTRACE)
// Created once and shared by later walks; the argument 1 tells libbacktrace that several threads
// may use the state.
backtrace_state* State() {
    // Errors of the stack walk (no debug information) only make the trace shorter.
    static backtrace_state* state = backtrace_create_state(
        nullptr, 1, [](void*, const char*, int) {}, nullptr);
    return state;
}

void CollectFrames(std::vector<Frame>& frames) {
    struct Context {
        std::vector<Frame>* frames;
    } context{&frames};
    backtrace_full(
        State(), 0,
        [](void* data, uintptr_t pc, const char* file, int line, const char* function) -> int {
            auto& out = *static_cast<Context*>(data)->frames;
            Frame frame;
            if (function) {
                frame.function = Host::Demangle(function);
            } else {
                // Without debug information the function name is null, so the symbol table is
                // asked for one. Frames that still have no name are dropped below.
                backtrace_syminfo(
                    State(), pc,
                    [](void* data, uintptr_t, const char* symbol, uintptr_t, uintptr_t) {
                        if (symbol) static_cast<Frame*>(data)->function = Host::Demangle(symbol);
                    },
                    [](void*, const char*, int) {}, &frame);
            }
            if (file) frame.file = file;
            frame.line = line;
            if (!frame.function.empty()) out.push_back(std::move(frame));
            // A nonzero result ends the walk.
            return out.size() >= 4 * kMaxFrames ? 1 : 0;
        },
        [](void*, const char*, int) {}, &context);
}
#else
void CollectFrames(std::vector<Frame>& frames) {
    void* addresses[4 * kMaxFrames];
    int count = backtrace(addresses, static_cast<int>(std::size(addresses)));
    char** symbols = backtrace_symbols(addresses, count);
    if (!symbols) return;
    for (int i = 0; i < count; ++i) {
        std::string_view text = symbols[i]; // "module(mangled+offset) [address]"
        size_t open = text.find('('), plus = text.find('+', open);
        // For "app(_Z3foov+0x1a)" open is 3 and plus is 11, so the seven characters between them
        // are the name. "app(+0x1a)" has none and is skipped.
        if (open == std::string_view::npos || plus == std::string_view::npos || plus == open + 1) continue;
        frames.push_back(
            {Host::Demangle(std::string(text.substr(open + 1, plus - open - 1)).c_str()), "", 0});
    }
    // backtrace_symbols returns one allocated block holding the strings too, so a single free
    // releases everything, and only after the names are copied.
    std::free(symbols);
}
#endif
} // namespace

std::string CaptureStackTrace() {
    std::vector<Frame> frames;
    CollectFrames(frames);
    size_t first = 0;
    // Only the leading run is skipped; a logging frame further out, below a caller's frame, stays
    // in the trace.
    while (first < frames.size() && IsLoggingFrame(frames[first]))
        ++first;
    std::string out;
    for (size_t i = first; i < frames.size() && i < first + kMaxFrames; ++i) {
        out += "   at " + frames[i].function;
        if (!frames[i].file.empty())
            out += " in " + frames[i].file + ":line " + std::to_string(frames[i].line);
        out += '\n';
    }
    return out;
}

} // namespace Halcyra::Log
