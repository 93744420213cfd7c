/*
 * Stores named material values and resolves what a draw uses when several sources could supply it.
 * The typed getters go through Find and fall back to a neutral value when the name is absent or
 * holds an unsuitable type. ShaderFeatures looks in the property block, then in the material, and
 * turns the result into a bit mask. Queue and render state come from the material's own override,
 * then from its shader, then from a fixed default.
 */
#include "host/render/Material.h"

namespace Host {

void MaterialProperties::Set(std::string_view name, MaterialValue value) {
    // The map compares string views directly, so a key string is built only for a new name.
    // Overwriting may also change the type held.
    if (auto it = m_values.find(name); it != m_values.end())
        it->second = std::move(value);
    else
        m_values.emplace(std::string(name), std::move(value));
}

// The pointer refers to the stored value itself: adding other names leaves it valid, setting the
// same name changes what it shows, and Clear invalidates it.
const MaterialValue* MaterialProperties::Find(std::string_view name) const {
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

float MaterialProperties::GetFloat(std::string_view name) const {
    auto* v = Find(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : 0.0f;
}

Vector4 MaterialProperties::GetVector(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return Vector4(0);
    // Colours and vectors are read as one another, component by component, so either setter serves
    // either getter.
    if (auto* c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    return std::holds_alternative<Vector4>(*v) ? std::get<Vector4>(*v) : Vector4(0);
}

Color MaterialProperties::GetColor(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return {0, 0, 0, 0};
    if (auto* c = std::get_if<Vector4>(v)) return {c->x, c->y, c->z, c->w};
    return std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : Color{0, 0, 0, 0};
}

Matrix4x4 MaterialProperties::GetMatrix(std::string_view name) const {
    auto* v = Find(name);
    return v && std::holds_alternative<Matrix4x4>(*v) ? std::get<Matrix4x4>(*v) : Matrix4x4(1.0f);
}

std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const {
    auto* v = Find(name);
    return v && std::holds_alternative<std::shared_ptr<Texture>>(*v) ? std::get<std::shared_ptr<Texture>>(*v)
                                                                     : nullptr;
}

BufferBinding MaterialProperties::GetBuffer(std::string_view name) const {
    auto* v = Find(name);
    return v && std::holds_alternative<BufferBinding>(*v) ? std::get<BufferBinding>(*v) : BufferBinding{};
}

// ---- shader features -------------------------------------------------------------------------------

namespace {
// Off only where the guarded code changes nothing: no texture (white is sampled), or a zero factor.
bool FeatureOn(const Shader::Feature& feature, const MaterialValue* v) {
    if (feature.texture) {
        auto* t = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
        return t && *t;
    }
    if (!v) return true; // the shader's own default
    if (auto* f = std::get_if<float>(v)) return *f != 0.0f;
    if (auto* x = std::get_if<Vector4>(v)) return *x != Vector4(0);
    // Alpha counts as well: opaque black (0, 0, 0, 1) keeps the feature on.
    if (auto* c = std::get_if<Color>(v)) return c->r != 0 || c->g != 0 || c->b != 0 || c->a != 0;
    // Matrices, buffers and textures have no zero test here, so their presence keeps the feature
    // on.
    return true;
}
} // namespace

// Bit i stands for the i-th entry of the shader's feature list, so the order of that list defines
// the mask, which has room for 32 entries.
std::uint32_t ShaderFeatures(const Shader& shader, const MaterialProperties* material,
                             const MaterialProperties* block) {
    std::uint32_t bits = 0;
    const auto& features = shader.features();
    for (size_t i = 0; i < features.size(); ++i) {
        const MaterialValue* v = block ? block->Find(features[i].property) : nullptr;
        // The material is asked only when the block lacks the name. A block value of 0 over a
        // material value of 0.5 therefore switches the feature off.
        if (!v && material) v = material->Find(features[i].property);
        if (FeatureOn(features[i], v)) bits |= 1u << i;
    }
    return bits;
}

// ---- Material --------------------------------------------------------------------------------------

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

Material::Material(std::string_view shaderName) : m_shader(Shader::Find(shaderName)) {
    name = std::string(shaderName);
}

int Material::renderQueue() const {
    // Being optional, an override of 0 still counts as set. Without one the shader is asked on
    // every call, so a later setShader takes effect.
    if (m_queue) return *m_queue;
    return m_shader ? m_shader->renderQueue() : RenderQueue::Geometry;
}

RenderState Material::renderState() const {
    // An override replaces the shader's state as a whole; fields are not merged.
    if (m_state) return *m_state;
    return m_shader ? m_shader->state() : RenderState{};
}

} // namespace Host
