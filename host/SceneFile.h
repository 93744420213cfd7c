#pragma once
// Scene files: JSON object trees with component field values, loaded into the active scene and the
// template store, and written back.
//
// Format:
//   {"name": "Main", "objects": [<object>...], "templates": [<object>...]}
//   <object> = {"name": "Panel",           required
//               "active": true,            default true
//               "layer": 0, "tag": "",     defaults 0 and ""
//               "rect": false,             true: a RectTransform (2D canvas layout)
//               "transform": {<field>: <value>...},   stored fields of the object's transform class
//               "components": [{"type": "Halcyra.UI.UILayer",  dotted full name, or a unique short name
//                               "enabled": true,               default true
//                               "fields": {<field>: <value>...}}...],
//               "children": [<object>...]}
// Values: numbers, booleans and strings as they are; vectors, quaternions (x, y, z, w) and colours
// (r, g, b[, a]) as arrays; enums as their integer; lists as arrays; null for an empty reference.
// References are texts: an object by its path from the scene root ("Canvas/Panel"), a component by
// "Canvas/Panel#Halcyra.UI.UILayer" (without "#...": the first component of the field's type on that
// object), an object inside a template by "@Template/Child".
//
// Loading builds every tree scene-less, sets the fields once every object exists (so references may
// point forward), adds the templates to the template store (they never get lifecycle calls), and then
// attaches the roots to the active scene: Awake/OnEnable run root by root in hierarchy order, after
// every root is in the scene. Each bad part of a file (a syntax error, an unknown component type, a
// reference to a missing object, a value of the wrong type) is reported with one logged error naming
// the file and the line:column or the object path, and skipped; the rest of the scene still loads.
// Unknown keys and field names give one warning each. Call between frames, not from a component hook.

#include "host/Event.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Host::SceneFile {

enum class Mode {
    Single,  // the loaded scene replaces the active one (Scene::Clear with the file's name)
    Additive // the roots join the active scene; references may also name its objects
};

struct Result {
    bool parsed = false; // the file was read and is a JSON scene; its valid parts were loaded
    int errors = 0;      // parts reported and skipped
    int warnings = 0;
    // Loaded in full, with nothing skipped.
    explicit operator bool() const { return parsed && errors == 0; }
};

// Loads the scene file at `path`.
Result Load(const std::string& path, Mode mode = Mode::Single);
// Loads scene text; `fileName` names it in the log.
Result LoadText(std::string_view text, std::string_view fileName, Mode mode = Mode::Single);

// Raised first by ToJson (and so by SaveText and Save): components that keep data in a stored form
// bring it up to date here.
extern Event<> OnBeforeSave;

// The active scene's roots and every template, in the format above (DontSave objects left out).
nlohmann::json ToJson();
std::string SaveText();
// Writes SaveText() to `path`; false (error logged) when it cannot be written.
bool Save(const std::string& path);

} // namespace Host::SceneFile
