#pragma once
// Materials: a shader with named property values; property blocks: per-object overrides of them.
//
// A property reaches the shader as the uniform of the same name ("_Color", "FogParam"); a texture as
// the sampler of that name; a buffer as the shader storage block of that name. A property block set on
// a renderer wins over its material's value of the same name. A material without a shader (or with one
// that does not build) draws in the magenta fallback so the object stays visible.

#include "host/Math.h"
#include "host/render/RenderState.h"
#include "host/render/Shader.h"
#include "host/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Host {

// A GPU buffer given to shaders as a storage block (the storage of a compute buffer).
struct BufferBinding {
    unsigned glBuffer = 0; // the GL buffer object; 0 binds nothing
    bool operator==(const BufferBinding&) const = default;
};

using MaterialValue = std::variant<float, Vector4, Color, Matrix4x4, std::shared_ptr<Texture>, BufferBinding>;

// Named values, shared by materials and property blocks.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetInt(std::string_view name, int value) { Set(name, float(value)); }
    void SetVector(std::string_view name, const Vector4& value) { Set(name, value); }
    void SetColor(std::string_view name, const Color& value) { Set(name, value); }
    void SetMatrix(std::string_view name, const Matrix4x4& value) { Set(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { Set(name, std::move(value)); }
    void SetBuffer(std::string_view name, BufferBinding value) { Set(name, value); }
    // Any buffer that names its GL storage (a compute buffer on the GL backend).
    template <class B>
    requires requires(const B& b) { unsigned(b.NativeBuffer()); }
    void SetBuffer(std::string_view name, const B& buffer) {
        Set(name, BufferBinding{unsigned(buffer.NativeBuffer())});
    }

    // Values of another type than asked read as that type's zero (0, (0,0,0,0), black, identity, none).
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const { return int(GetFloat(name)); }
    Vector4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    BufferBinding GetBuffer(std::string_view name) const;

    bool HasProperty(std::string_view name) const { return m_values.find(name) != m_values.end(); }
    const MaterialValue* Find(std::string_view name) const;
    bool empty() const { return m_values.empty(); }
    void Clear() { m_values.clear(); }
    const std::map<std::string, MaterialValue, std::less<>>& values() const { return m_values; }

private:
    void Set(std::string_view name, MaterialValue value);
    std::map<std::string, MaterialValue, std::less<>> m_values;
};

// Per-object values for a renderer or an instanced draw, without a material copy.
class MaterialPropertyBlock : public MaterialProperties {};

class Material : public MaterialProperties {
public:
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // A material with the shader of that name (magenta when it is missing; the error is logged once).
    explicit Material(std::string_view shaderName);
    Material(const Material& other) = default; // a copy: an instance with the same values

    std::string name;

    const std::shared_ptr<Shader>& shader() const { return m_shader; }
    void setShader(std::shared_ptr<Shader> shader) { m_shader = std::move(shader); }

    // Draw queue: the value set here, else the shader's (Geometry without a shader).
    int renderQueue() const;
    void setRenderQueue(int queue) { m_queue = queue; }
    // Draw state: set here, else the shader's.
    RenderState renderState() const;
    void setRenderState(const RenderState& state) { m_state = state; }

    // "_Color" (white when unset) and "_MainTex".
    Color color() const { return HasProperty("_Color") ? GetColor("_Color") : Color{1, 1, 1, 1}; }
    void setColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

private:
    std::shared_ptr<Shader> m_shader;
    std::optional<int> m_queue;
    std::optional<RenderState> m_state;
};

// The bits of `shader`'s features (see Shader.h) that these values switch on; the block's value wins
// over the material's. Either may be null.
std::uint32_t ShaderFeatures(const Shader& shader, const MaterialProperties* material,
                             const MaterialProperties* block);

} // namespace Host

// Scene-file converters: visible wherever the type is, so every reflected field reads it the same way.
#include "host/render/RenderJson.h"
