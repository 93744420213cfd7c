/*
 * Converts meshes, materials and property blocks to and from JSON. A mesh is stored as the
 * description it was made from: reading goes through PrimitiveMesh, which reuses a living mesh or
 * builds one and records its description, and writing looks that record up by address. Materials
 * are built anew on each read. Their properties carry no type in the file, so ValueOf infers it
 * from the JSON value and the property's name. Malformed input is reported by exceptions.
 */
#include "host/render/RenderJson.h"

#include "host/World.h"

#include <map>
#include <stdexcept>

namespace Host {

namespace {
// Primitive meshes by their description, shared while someone uses them.
std::map<std::string, std::weak_ptr<Mesh>>& Primitives() {
    // Weak pointers let a mesh go with its last user; the expired entry is filled again on the
    // next request.
    static std::map<std::string, std::weak_ptr<Mesh>> primitives;
    return primitives;
}
// What each primitive mesh was made from, for saving.
std::map<const Mesh*, nlohmann::json>& Descriptions() {
    static std::map<const Mesh*, nlohmann::json> descriptions;
    return descriptions;
}
// Both maps are cleared together, since a mesh handed out from the first needs its description in
// the second to be saved.
WorldReset resetPrimitives{"Host.PrimitiveMesh", [] {
                               Primitives().clear();
                               Descriptions().clear();
                           }};

// Accepts a bare name such as "Cube", which means all defaults, or an object such as {"primitive":
// "Sphere", "segments": 32}.
std::shared_ptr<Mesh> MakePrimitive(const nlohmann::json& d) {
    std::string kind = d.is_string() ? d.get<std::string>() : d.at("primitive").get<std::string>();
    // The fallback's type also decides how the value is read: 24 reads an int, 0.5f a float.
    auto get = [&](const char* key, auto fallback) {
        return d.is_object() && d.contains(key) ? d.at(key).get<decltype(fallback)>() : fallback;
    };
    // Detail beyond this would take a file's word for millions of vertices.
    constexpr int kMaxDetail = 512;
    // Only the upper end is checked here, as the shape functions raise small values themselves.
    // 512 passes and 513 throws; a torus at 512 by 512 has 513 * 513 = 263169 vertices.
    auto detail = [&](const char* key, int fallback) {
        int n = get(key, fallback);
        if (n > kMaxDetail)
            throw std::invalid_argument("mesh primitive '" + kind + "': " + key + " " + std::to_string(n) +
                                        " is more than " + std::to_string(kMaxDetail));
        return n;
    };
    if (kind == "Sphere") return Mesh::Sphere(detail("segments", 24), get("radius", 0.5f));
    if (kind == "Torus")
        return Mesh::Torus(get("majorRadius", 0.5f), get("minorRadius", 0.02f), detail("segments", 48),
                           detail("sides", 8));
    if (kind == "Cube") return Mesh::Cube();
    if (kind == "Quad") return Mesh::Quad();
    if (kind == "SphereImpostor") return Mesh::SphereImpostor(get("radius", 0.5f));
    if (kind == "Plane") return Mesh::Plane(get("size", 10.0f), get("uvScale", 1.0f));
    throw std::invalid_argument("unknown mesh primitive '" + kind + "'");
}

MaterialValue ValueOf(const std::string& name, const nlohmann::json& v) {
    if (v.is_number()) return v.get<float>();
    // Cast to the base type, which is the one ReadProperties tests for.
    if (v.is_string()) return std::static_pointer_cast<Texture>(Texture2D::Load(v.get<std::string>()));
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float w = v.size() == 4 ? v[3].get<float>() : 1.0f;
        // Only the name tells a colour from a vector: [1, 0, 0] becomes an opaque red Color under
        // "_Color", but Vector4(1, 0, 0, 1) under "_Offset".
        if (name.find("Color") != std::string::npos)
            return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), w};
        return Vector4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), w);
    }
    throw std::invalid_argument("property '" + name + "' is not a number, a texture name or 3-4 numbers");
}

// Properties are set one by one, so when a bad value throws, those before it stay set.
void ReadProperties(const nlohmann::json& j, MaterialProperties& out) {
    if (!j.is_object()) throw std::invalid_argument("properties must be an object");
    for (auto& [name, value] : j.items()) {
        MaterialValue v = ValueOf(name, value);
        std::visit(
            [&](auto&& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, float>)
                    out.SetFloat(name, x);
                else if constexpr (std::is_same_v<T, Color>)
                    out.SetColor(name, x);
                else if constexpr (std::is_same_v<T, Vector4>)
                    out.SetVector(name, x);
                else if constexpr (std::is_same_v<T, std::shared_ptr<Texture>>)
                    out.SetTexture(name, x);
            },
            v);
    }
}

nlohmann::json WriteProperties(const MaterialProperties& p) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, v] : p.values()) {
        if (auto* f = std::get_if<float>(&v)) j[name] = *f;
        if (auto* c = std::get_if<Color>(&v)) j[name] = {c->r, c->g, c->b, c->a};
        if (auto* x = std::get_if<Vector4>(&v)) j[name] = {x->x, x->y, x->z, x->w};
        // An empty texture slot is left out, since there is no name to write.
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(&v); t && *t) j[name] = (*t)->name;
    }
    return j;
}
} // namespace

// The key is the JSON text, so only equal descriptions share a mesh: "Sphere" and {"primitive":
// "Sphere"} give two. If building throws, the entry stays empty and the next call tries again.
std::shared_ptr<Mesh> PrimitiveMesh(const nlohmann::json& description) {
    std::string key = description.dump();
    if (auto mesh = Primitives()[key].lock()) return mesh;
    auto mesh = MakePrimitive(description);
    Primitives()[key] = mesh;
    Descriptions()[mesh.get()] = description;
    return mesh;
}

void from_json(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh) {
    mesh = j.is_null() ? nullptr : PrimitiveMesh(j);
}

// A mesh with no recorded description, such as one from FromArrays, is written as null.
void to_json(nlohmann::json& j, const std::shared_ptr<Mesh>& mesh) {
    auto it = mesh ? Descriptions().find(mesh.get()) : Descriptions().end();
    j = it != Descriptions().end() ? it->second : nlohmann::json(nullptr);
}

// Only "shader" is required, and at() throws without it; the other keys keep the material's own
// defaults when absent.
void from_json(const nlohmann::json& j, std::shared_ptr<Material>& material) {
    if (j.is_null()) {
        material = nullptr;
        return;
    }
    material = std::make_shared<Material>(j.at("shader").get<std::string>());
    if (j.contains("name")) material->name = j.at("name").get<std::string>();
    if (j.contains("queue")) material->setRenderQueue(j.at("queue").get<int>());
    if (j.contains("properties")) ReadProperties(j.at("properties"), *material);
}

void to_json(nlohmann::json& j, const std::shared_ptr<Material>& material) {
    if (!material) {
        j = nullptr;
        return;
    }
    j = {{"name", material->name},
         {"shader", material->shader() ? material->shader()->name() : ""},
         {"properties", WriteProperties(*material)}};
}

void from_json(const nlohmann::json& j, MaterialPropertyBlock& block) {
    // Cleared first, so the block ends up with the file's values only, and null gives an empty
    // block.
    block.Clear();
    if (!j.is_null()) ReadProperties(j, block);
}

void to_json(nlohmann::json& j, const MaterialPropertyBlock& block) {
    j = WriteProperties(block);
}

} // namespace Host
