#pragma once
// The parts of the main scene, each built into the active scene in the order MainScene calls them.
// Canvas children are drawn in order: the HUD lowest, the launch screens on top.

#include <set>
#include <string>
#include <vector>

class AtomController;
namespace Host {
class SceneObject;
}

namespace AtomRoomContent {

// The engine core with its logging settings and the per-frame callback list.
void BuildEngine();
// The AR session (switched on by the permission screen) and the AR camera with its background and
// tracked-pose driver.
void BuildAr();
// The UI camera, the canvas of an upright phone and the input event system; returns the canvas.
Host::SceneObject* BuildCanvas();
// The HUD controls, directly on the canvas.
void BuildHud(Host::SceneObject* canvas);
// The tooltips, the remove-all readouts and the placement prompt.
void BuildTooltips(Host::SceneObject* canvas);
// The element picker layer with its list.
void BuildPicker(Host::SceneObject* canvas);
// The about screen.
void BuildAbout(Host::SceneObject* canvas);
void BuildElementCard(Host::SceneObject* canvas);
// The tutorial and its focus layer; expects the HUD.
void BuildTutorial(Host::SceneObject* canvas);
// The splash, the camera permission screen and its settings dialog; expects the AR session.
void BuildLaunchScreens(Host::SceneObject* canvas);
// The application root.
void BuildApp();
// The atom registry with its particle templates, and the electron computer.
void BuildAtoms();
// The file of the atom templates, loaded beside the main scene.
constexpr const char* kAtomTemplatesFile = "scenes/AtomTemplates.json";
// Loads the atom templates into the template store; returns the names of the trees it added.
std::set<std::string> LoadAtomTemplates();
// The loaded atom templates by atomic number.
std::vector<AtomController*> AtomTemplatesInOrder();
// The event sequences and scene references that connect the parts; expects all of them.
void WireScene();

} // namespace AtomRoomContent
