/*
 * Turns the argument list into a ParsedOptions and builds the usage text, both driven by one table
 * of options. ParseOptions splits each argument into a name and perhaps a value, finds the name's
 * row and lets the row's function check the value and store it in Options; the first bad argument
 * ends the parse with an error text. Usage walks the same rows for its help lines. --help and
 * --version have no row, so ParseOptions and Usage each handle them by hand.
 */
#include "Options.h"

#include "services/localization/LanguageCodes.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace AtomRoom {

namespace {

// True when the whole text is one decimal number that fits an int. from_chars stops at the first
// character it can't use, so the end check is what refuses "12abc"; empty text, a leading space
// and a leading '+' fail too.
bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "30,120,200": frame numbers from 1 up.
bool ParseFrames(const std::string& text, std::vector<int>& out) {
    std::vector<int> frames;
    size_t from = 0;
    // The test is <= so that an empty last piece is still looked at: in "30," the second round
    // starts at 3, the text's length, and the empty piece fails to parse. For "30,120" the rounds
    // start at 0 and 3, and the last sets `from` to 7, past the length of 6.
    while (from <= text.size()) {
        size_t comma = std::min(text.find(',', from), text.size());
        int frame = 0;
        if (!ParseInt(text.substr(from, comma - from), frame) || frame < 1) return false;
        frames.push_back(frame);
        from = comma + 1;
    }
    out = std::move(frames);
    return !out.empty();
}

// Splits at the first small 'x', so a second one ends up in the height and fails there. Each side
// must be from 1 to 8192; w and h may already be overwritten when this returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    return x != std::string::npos && ParseInt(text.substr(0, x), w) && ParseInt(text.substr(x + 1), h) &&
           w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// What a row's function works with. It holds references, so it must not outlive the ParseOptions
// call that makes it.
struct Context {
    Options& o;
    const std::vector<std::string>& languages;
};

// One option: its name, the value it takes ("" for a switch), its help line, and what it does with the
// value: the error text when the value is bad, empty when it was taken.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    std::function<std::string(Context&, const std::string&)> apply;
};

// Gives `what` as the error both for a malformed number and for one out of range; the two limits
// themselves are allowed. `out` can already hold the refused number by then.
std::string Count(const std::string& v, int& out, int lowest, int highest, const char* what) {
    if (!ParseInt(v, out) || out < lowest || out > highest) return what;
    return {};
}

// Built on the first call and kept until the program ends, so the pointers Find returns stay
// valid. The order of the rows is their order in the usage text.
const std::vector<Option>& Table() {
    static const std::vector<Option> table = {
        {"--headless", "", "run without a window, even when a display exists",
         [](Context& c, const std::string&) {
             c.o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames (headless default: 120; window: until closed)",
         [](Context& c, const std::string& v) {
             // The lowest is 0, so the default of -1 can't be asked for by number, only by leaving
             // the option out.
             return Count(v, c.o.frames, 0, 1 << 30, "needs a count of frames, e.g. 120");
         }},
        {"--size", "WxH", "window or frame size in pixels (default: fitted to the screen; headless 720x1280)",
         [](Context& c, const std::string& v) {
             return ParseSize(v, c.o.width, c.o.height) ? std::string() : "needs WxH, e.g. 720x1280";
         }},
        {"--language", "CODE", "show texts in this language instead of the system's (codes below)",
         [](Context& c, const std::string& v) {
             std::string code = Services::Localization::CanonicalLanguageCode(v);
             std::string primary(Services::Localization::PrimaryLanguage(code));
             auto& known = c.languages;
             // A code passes when it or its primary language is in the list. With an empty list
             // only an empty code is refused.
             if (code.empty() ||
                 (!known.empty() && std::find(known.begin(), known.end(), code) == known.end() &&
                  std::find(known.begin(), known.end(), primary) == known.end())) {
                 std::string list;
                 for (const std::string& k : known)
                     list += (list.empty() ? "" : ", ") + k;
                 return "'" + v + "' is not a language of the app" + (list.empty() ? "" : " (" + list + ")");
             }
             // The full code is stored, even when only its primary language was found in the list.
             c.o.language = code;
             return std::string();
         }},
        {"--script", "FILE",
         "replay scripted input; its frame 0 is the first frame after the script starts, that is after "
         "--demo-atoms got past the launch screens",
         [](Context& c, const std::string& v) {
             c.o.script = v;
             return std::string();
         }},
        {"--screenshot-every", "N", "write a PNG frame every N frames",
         [](Context& c, const std::string& v) {
             return Count(v, c.o.screenshotEvery, 0, 1 << 30, "needs a count of frames");
         }},
        {"--screenshot-at", "F,F,...", "write a PNG at these frames (counted from 1)",
         [](Context& c, const std::string& v) {
             return ParseFrames(v, c.o.screenshotAt) ? std::string() : "needs frame numbers, e.g. 30,120";
         }},
        {"--out", "DIR", "folder for the PNG frames (default: out)",
         [](Context& c, const std::string& v) {
             c.o.out = v;
             return std::string();
         }},
        {"--scene", "NAME",
         "the scene to open: a name (main, gallery, flock) or a file in the content folder",
         [](Context& c, const std::string& v) {
             c.o.scene = v;
             return std::string();
         }},
        {"--demo-atoms", "N", "get past the launch screens and place N atoms (0 to 8) before the first frame",
         [](Context& c, const std::string& v) {
             return Count(v, c.o.demoAtoms, 0, 8, "needs a count from 0 to 8");
         }},
        {"--model", "FILE", "import a model file and stand it in the room, its first clip playing",
         [](Context& c, const std::string& v) {
             c.o.model = v;
             return std::string();
         }},
        {"--kernel", "gl|cpu|auto",
         "where the electrons are computed (default: auto, the GPU when it can); in the flock scene, cpu "
         "puts the kernel's flock on the CPU path",
         [](Context& c, const std::string& v) {
             if (v != "gl" && v != "cpu" && v != "auto") return std::string("is gl, cpu or auto");
             c.o.kernel = v;
             return std::string();
         }},
        {"--bench", "", "print frame times and resident memory at the end and write no frames",
         [](Context& c, const std::string&) {
             c.o.bench = true;
             return std::string();
         }},
        {"--monkey", "SEED",
         "soak: random taps, drags, holds, back presses, language changes and pauses from this seed, with "
         "the "
         "app's invariants checked every frame (headless; 3000 frames unless --frames)",
         [](Context& c, const std::string& v) {
             // ParseInt would refuse seeds above 2147483647, so the number is read straight into
             // 32 unsigned bits.
             std::uint32_t seed = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
             if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                 return std::string("needs a seed, a number from 0 to 4294967295");
             c.o.monkey = seed;
             c.o.headless = true;
             return std::string();
         }},
        {"--verbose", "", "show every log line on the terminal (by default only warnings and errors)",
         [](Context& c, const std::string&) {
             c.o.verbose = true;
             return std::string();
         }},
    };
    return table;
}

// Only the exact name matches; a shortened one such as "--head" gives nullptr.
const Option* Find(const std::string& name) {
    for (const Option& option : Table())
        if (name == option.name) return &option;
    return nullptr;
}

} // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& languages) {
    ParsedOptions parsed;
    Context context{parsed.options, languages};
    auto fail = [&](std::string why) {
        parsed.action = ParsedOptions::Action::Error;
        parsed.error = std::move(why);
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only arguments that begin with "--" are split, at the first '=', so a later '=' stays in
        // the value: "--size=720x1280" gives the name --size. The value is copied out before
        // resize cuts it off the name. inlineValue tells "--out=", an empty value, from "--out",
        // none yet.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        // Ends the parse here: later arguments are not looked at, but a bad one earlier has
        // already returned its error.
        if (name == "--help" || name == "-h") {
            parsed.action = ParsedOptions::Action::Help;
            return parsed;
        }
        if (name == "--version") {
            parsed.action = ParsedOptions::Action::Version;
            return parsed;
        }
        const Option* option = Find(name);
        if (!option) return fail("unknown option '" + args[i] + "'");
        bool takesValue = *option->value != '\0';
        if (takesValue && !inlineValue) {
            if (i + 1 >= args.size()) return fail(name + " needs a value (" + option->value + ")");
            // Takes the next argument as it stands, even one that begins with dashes, and moves i
            // on so the loop doesn't read it again as an option.
            value = args[++i];
        } else if (!takesValue && inlineValue) {
            return fail(name + " takes no value");
        }
        // The row's text is worded to go on from the name: "--size needs WxH, e.g. 720x1280". Rows
        // overwrite what is there, so the last of a repeated option counts.
        if (std::string why = option->apply(context, value); !why.empty()) return fail(name + " " + why);
    }
    return parsed;
}

std::string Usage(const std::vector<std::string>& languages) {
    std::string text = "usage: atomroom [OPTION]...\n"
                       "Atoms of the 118 elements in a room, seen through a simulated AR camera.\n\n"
                       "Options:\n";
    // "  --name VALUE   help", the help wrapped at 79 columns under its own column.
    constexpr size_t helpColumn = 30, width = 79;
    auto line = [&](const std::string& left, const std::string& help) {
        std::string row = "  " + left;
        // A left part that reaches column 30 keeps its line to itself and the help starts below
        // it; "  --frames N" is 12 long and gets 18 spaces.
        row += row.size() < helpColumn ? std::string(helpColumn - row.size(), ' ')
                                       : "\n" + std::string(helpColumn, ' ');
        size_t column = row.size() - (row.rfind('\n') == std::string::npos ? 0 : row.rfind('\n') + 1);
        size_t from = 0;
        while (from < help.size()) {
            size_t end = help.find(' ', from);
            std::string word = help.substr(from, end == std::string::npos ? std::string::npos : end - from);
            // A word moves to a new line when it and the space before it would pass column 79: at
            // column 70, 8 letters still fit and 9 wrap. The first word on a line skips this test,
            // so an overlong one leaves no empty line above it.
            if (column > helpColumn && column + 1 + word.size() > width) {
                row += "\n" + std::string(helpColumn, ' ');
                column = helpColumn;
            } else if (column > helpColumn) {
                row += ' ';
                ++column;
            }
            row += word;
            column += word.size();
            from = end == std::string::npos ? help.size() : end + 1;
        }
        text += row + "\n";
    };
    for (const Option& option : Table())
        line(std::string(option.name) + (*option.value ? std::string(" ") + option.value : ""), option.help);
    line("--help", "show this text and exit");
    line("--version", "show the version and exit");
    text += "\nLanguages:\n";
    // Pads each code to 8 columns; a code of 8 or more still gets one space.
    for (const std::string& code : languages)
        text += "  " + code + std::string(code.size() < 8 ? 8 - code.size() : 1, ' ') +
                Services::Localization::LanguageDisplayName(code) + "\n";
    text += "\nEnvironment:\n"
            "  ATOMROOM_CAMERA_PERMISSION  what the camera dialog answers: granted (already allowed),\n"
            "                              ask (the default: allowed when asked), denied, denied-for-good\n"
            "  ATOMROOM_NETWORK            online, offline or auto (the default)\n"
            "  ATOMROOM_KERNEL             gl or cpu, when --kernel is not given\n"
            "  ATOMROOM_CONTENT            the content folder\n"
            "  ATOMROOM_PREFS              the prefs file\n"
            "  ATOMROOM_BROWSER            the program that opens web pages (default: xdg-open)\n"
            "  ATOMROOM_SEED               a number that fixes how the nuclei are shuffled\n";
    return text;
}

const char* Version() {
    return ATOMROOM_VERSION;
}

std::string VersionText() {
    return std::string("atomroom ") + Version() + "\n";
}

} // namespace AtomRoom
