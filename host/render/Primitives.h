#pragma once
// Primitive objects: a new scene object with a mesh renderer drawing one of the built-in shapes
// (Mesh::Sphere and friends) in the default material.
//
// Rules:
// - The meshes are shared by every primitive of a kind; the material is the shared default one
//   (shader "Standard", white).
// - The object is made like SceneObject::Create: under `parent` when given, else a scene root.

#include "host/SceneObject.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <memory>
#include <string>

namespace Host {

enum class PrimitiveType { Sphere, Cube, Quad, Plane };

class Primitives {
public:
    static SceneObject* Create(PrimitiveType type, std::string name, SceneObject* parent = nullptr);
    static std::shared_ptr<Mesh> SharedMesh(PrimitiveType type);
    static std::shared_ptr<Material> DefaultMaterial();
};

} // namespace Host
