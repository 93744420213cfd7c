/*
 * Builds the main scene as live objects, turns it into JSON text and leaves the active scene empty
 * again. BuildMainScene runs the part builders in a fixed order; ActiveSceneText then serialises
 * whatever scene is active, adjusts the JSON and folds its number arrays onto single lines.
 */
#include "tools/content/MainScene.h"

#include "host/Scene.h"
#include "host/SceneFile.h"
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include <algorithm>

namespace AtomRoomContent {

namespace {
// Arrays of plain numbers (vectors, colours, the filters' byte forms) on one line each, so the file
// reads as objects rather than columns of digits.
std::string CompactNumberArrays(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') {
            out += text[i];
            continue;
        }
        size_t end = text.find(']', i);
        // True when nothing but number characters stands before the bracket's end and at least one
        // is a digit. Empty arrays and arrays of strings or objects stay as they are; in a nested
        // array the outer bracket is copied and the inner ones are tested in turn.
        bool numbers = end != std::string::npos &&
                       text.find_first_not_of("0123456789+-.eE, \n", i + 1) >= end &&
                       text.find_first_of("0123456789", i + 1) < end;
        if (!numbers) {
            out += text[i];
            continue;
        }
        out += '[';
        bool space = false;
        for (size_t j = i + 1; j < end; ++j) {
            char c = text[j];
            if (c == ' ' || c == '\n') {
                space = true;
                continue;
            }
            // Line breaks and indentation shrink to one space after a comma, so an array spread
            // over several lines becomes "[1, 2]".
            if (space && out.back() == ',') out += ' ';
            space = false;
            out += c;
        }
        out += ']';
        i = end;
    }
    return out;
}
} // namespace

std::string BuildMainScene() {
    Host::Scene::Clear("Main");
    ClearInactiveRoots();
    // The names are kept so that the templates loaded here can be left out of the text below.
    const std::set<std::string> atomTemplates = LoadAtomTemplates();
    BuildEngine();
    BuildAr();
    Host::SceneObject* canvas = BuildCanvas();
    BuildHud(canvas);
    BuildTooltips(canvas);
    BuildPicker(canvas);
    BuildAbout(canvas);
    BuildTutorial(canvas);
    BuildLaunchScreens(canvas);
    BuildApp();
    BuildAtoms();
    WireScene();
    // The text must be taken before the scene is cleared, since it is read from the active scene.
    std::string text = ActiveSceneText(atomTemplates);
    Host::Scene::Clear();
    return text;
}

std::string ActiveSceneText(const std::set<std::string>& leaveOut) {
    nlohmann::json scene = Host::SceneFile::ToJson();
    for (auto& object : scene["objects"]) {
        if (IsInactiveRoot(object.value("name", "")))
            object["active"] = false;
        else
            object.erase("active");
    }
    auto& templates = scene["templates"];
    templates.erase(
        std::remove_if(templates.begin(), templates.end(),
                       [&](const nlohmann::json& t) { return leaveOut.count(t.value("name", "")); }),
        templates.end());
    return CompactNumberArrays(scene.dump(2)) + "\n";
}

} // namespace AtomRoomContent
