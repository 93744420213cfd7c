#include "Options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace AtomRoom {

namespace {
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "30,120,200": frame numbers from 1 up.
bool ParseFrames(const std::string& text, std::vector<int>& out) {
    size_t from = 0;
    while (from <= text.size()) {
        size_t comma = std::min(text.find(',', from), text.size());
        int frame = 0;
        if (!ParseInt(text.substr(from, comma - from), frame) || frame < 1) return false;
        out.push_back(frame);
        from = comma + 1;
    }
    return !out.empty();
}

bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0 && w <= 8192 && h <= 8192;
}
} // namespace

const char* Usage() {
    return "usage: atomroom [--headless] [--frames N] [--script FILE] [--screenshot-every N]\n"
           "                [--screenshot-at F,F,...] [--out DIR] [--size WxH] [--language CODE]\n"
           "                [--kernel gl|cpu|auto] [--scene FILE] [--demo-atoms N] [--model FILE] "
           "[--bench]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [](const std::string& why) -> std::optional<Options> {
        std::fprintf(stderr, "atomroom: %s\n%s", why.c_str(), Usage());
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseInt(v, o.frames) || o.frames < 0) return fail("--frames needs a count");
        } else if (a == "--screenshot-every") {
            if (!value(v) || !ParseInt(v, o.screenshotEvery) || o.screenshotEvery < 0)
                return fail("--screenshot-every needs a count");
        } else if (a == "--screenshot-at") {
            if (!value(v) || !ParseFrames(v, o.screenshotAt))
                return fail("--screenshot-at needs frame numbers, e.g. 30,120");
        } else if (a == "--model") {
            if (!value(o.model)) return fail("--model needs a model file");
        } else if (a == "--demo-atoms") {
            if (!value(v) || !ParseInt(v, o.demoAtoms) || o.demoAtoms < 0 || o.demoAtoms > 8)
                return fail("--demo-atoms needs a count from 0 to 8");
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) return fail("--size needs WxH, e.g. 720x1280");
        } else if (a == "--kernel") {
            if (!value(v) || (v != "gl" && v != "cpu" && v != "auto"))
                return fail("--kernel is gl, cpu or auto");
            o.kernel = v;
        } else if (a == "--script") {
            if (!value(o.script)) return fail("--script needs a file");
        } else if (a == "--out") {
            if (!value(o.out)) return fail("--out needs a folder");
        } else if (a == "--language") {
            if (!value(o.language)) return fail("--language needs a code");
        } else if (a == "--scene") {
            if (!value(o.scene)) return fail("--scene needs a file");
        } else if (a == "--help" || a == "-h") {
            std::fputs(Usage(), stdout);
            return std::nullopt;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return o;
}

} // namespace AtomRoom
