#pragma once
// The room the AR camera sees in place of a camera feed: floor, walls, ceiling, a window, a table with a
// rug under it and a shelf, lit by one directional light (the AR light estimate drives that light).
//
// Placed in AR session space: the camera starts at the origin at a standing person's eye height,
// looking along +z; the floor lies `eyeHeight` below it and the table stands about a metre ahead, so an
// atom placed 0.8 units in front of the camera hangs above it. Units are metres.

#include "host/Math.h"

namespace Host {

class SceneObject;
class Light;

struct RoomOptions {
    float width = 5.0f;     // along x, centred on the camera
    float length = 6.5f;    // along z, from `behind` behind the camera
    float behind = 1.5f;    // distance of the back wall behind the camera
    float height = 2.7f;    // floor to ceiling
    float eyeHeight = 1.4f; // camera above the floor
    Color lightColor{1.0f, 0.96f, 0.88f, 1};
    float lightIntensity = 1.0f;
    Color ambient{0.42f, 0.42f, 0.45f, 1};
};

struct RoomObjects {
    SceneObject* root = nullptr;  // "Room"
    Light* light = nullptr;       // on "Directional Light", a child of the root
    SceneObject* table = nullptr; // "Room/Table"
    float floorY = 0;             // world height of the floor
    float tableTopY = 0;          // world height of the table top
};

class Room {
public:
    // Builds the room as a root of the active scene and sets the scene's ambient light.
    static RoomObjects Build(const RoomOptions& options = {});
};

} // namespace Host
