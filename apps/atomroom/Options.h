#pragma once
// Command-line options of the atomroom program: one table (Options.cpp) gives each option its name,
// its value, its help line and what it sets, so adding an option is adding one row.

#include <string>
#include <vector>

namespace AtomRoom {

struct Options {
    bool headless = false;         // no window even when a display exists
    int frames = -1;               // frames to run; -1: until the window closes (headless: 120)
    std::string script;            // scripted input file
    int screenshotEvery = 0;       // write a PNG every N frames (0: only the last frame when headless)
    std::vector<int> screenshotAt; // and at these frames
    std::string out = "out";       // folder for screenshots
    int width = 0, height = 0;     // window or frame size; 0: fitted to the screen (headless 720 x 1280)
    std::string language;          // overrides the device language (a canonical code)
    std::string kernel = "auto";   // gl, cpu or auto
    bool bench = false;            // print frame timings and exit
    bool verbose = false;          // every log line on the terminal, not only problems
    int demoAtoms = 0;             // atoms the headless demo places before the first frame
    std::string scene = "scenes/Main.json"; // scene file under content/
    std::string model;                      // a model file to stand in the room
};

// What the command line asks for.
struct ParsedOptions {
    enum class Action { Run, Help, Version, Error } action = Action::Run;
    Options options;
    std::string error; // for Error: what was wrong, naming the option
};

// Parses the arguments after the program name. Languages are checked against `languages` (codes of
// the term table); an empty list accepts any known language code.
ParsedOptions ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& languages);

// The usage text: synopsis, one line per option, the language codes and the settings read from the
// environment.
std::string Usage(const std::vector<std::string>& languages);
// The program's version ("0.1.0") and the --version text ("atomroom 0.1.0").
const char* Version();
std::string VersionText();

} // namespace AtomRoom
