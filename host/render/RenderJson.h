#pragma once
// Meshes, materials and property blocks in scene files (JSON):
//   mesh:      "Sphere" | "Cube" | "Quad" | "Plane" | "Torus", or {"primitive": "Sphere", "segments": 12,
//              "radius": 0.5} / {"primitive": "Torus", "majorRadius", "minorRadius", "segments", "sides"} /
//              {"primitive": "Plane", "size", "uvScale"}; equal descriptions share one mesh
//   material:  {"name": "Wood", "shader": "Standard", "queue": 3000, "properties": {...}}
//   properties (also a property block): {"_Color": [r, g, b, a], "_Glossiness": 0.5,
//              "FogParam": [x, y, z, w], "_MainTex": "texture-name"}; four numbers under a name holding
//              "Color" are a colour, else a vector
// A description that cannot be read throws (the scene loader reports it with the field's path).

#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace Host {

void from_json(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh);
void to_json(nlohmann::json& j, const std::shared_ptr<Mesh>& mesh);
void from_json(const nlohmann::json& j, std::shared_ptr<Material>& material);
void to_json(nlohmann::json& j, const std::shared_ptr<Material>& material);
void from_json(const nlohmann::json& j, MaterialPropertyBlock& block);
void to_json(nlohmann::json& j, const MaterialPropertyBlock& block);

// The shared mesh of a primitive description (as above).
std::shared_ptr<Mesh> PrimitiveMesh(const nlohmann::json& description);

} // namespace Host
