#pragma once
// Command-line options of the atomroom program.

#include <optional>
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
    int width = 720, height = 1280;
    std::string language;                   // overrides the device language
    std::string kernel = "auto";            // gl, cpu or auto
    bool bench = false;                     // print frame timings and exit
    int demoAtoms = 0;                      // atoms the headless demo places before the first frame
    std::string scene = "scenes/Main.json"; // scene file under content/
    std::string model;                      // a model file to stand in the room
};

// Parses argv; on a bad option prints the reason and the usage and returns nullopt.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);
const char* Usage();

} // namespace AtomRoom
