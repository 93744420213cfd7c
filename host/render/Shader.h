#pragma once
// Shaders: a GLSL 430 vertex and fragment program pair loaded by name from content/shaders/.
//
// "Name" is read from content/shaders/Name.vert and Name.frag. A file may pull in a shared file of
// the same folder with `#include "File.glsl"`, and set the draw state with comment lines:
//     //! queue Transparent        (Background, Geometry, AlphaTest, Transparent, Overlay or a number)
//     //! blend alpha              (off, alpha, premultiplied, additive)
//     //! zwrite off               (on, off)
//     //! ztest lequal             (less, lequal, equal, greater, always)
//     //! cull off                 (back, front, off)
//     //! instancing on            (its vertex stage places vertices with ar_Model(), so draws of one
//                                   mesh and material may be merged into one instanced draw)
//     //! lights compiled          (a program per count of lights: AR_LIGHT_COUNT is the pass's count, so
//                                   lighting loops have a fixed length; without it the count is read
//                                   from ar_LightCount and AR_LIGHT_COUNT is not defined)
//     //! feature NAME _Property   (NAME is defined in the program drawn with values that need it: a
//                                   texture property that is set, a number, vector or colour that is
//                                   unset or not zero; up to 8 features)
// A feature is off only where the code it guards would change nothing (an unset texture samples
// white, a zero factor adds nothing), so every variant draws the same picture; the cheaper ones skip
// work the software rasteriser would otherwise do for every pixel.
// Built-in inputs every shader may declare are listed in content/shaders/Common.glsl.

#include "host/render/GpuResource.h"
#include "host/render/RenderState.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

// Which program of a shader a draw needs (see the lights and feature directives).
struct ShaderVariant {
    int lightCount = -1;        // -1 when the shader reads the count at run time
    std::uint32_t features = 0; // bit i: features()[i] is on
    bool operator==(const ShaderVariant&) const = default;
    std::uint64_t Key() const { return std::uint64_t(std::uint32_t(lightCount)) << 32 | features; }
};

class Shader : public GpuResource {
public:
    struct Feature {
        std::string define;   // the preprocessor name
        std::string property; // the material property that switches it on
        bool texture = false; // the property is a sampler: on when a texture is set
    };

    // The shader of that name, loaded once and shared. A missing or unreadable file logs one error
    // naming the resource (once per name) and returns nullptr; a material without a shader draws magenta.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // A shader from sources in memory (directives and includes are handled as for files).
    static std::shared_ptr<Shader> FromSource(std::string name, std::string vertex, std::string fragment);
    // The magenta shader drawn in place of a missing or broken one.
    static std::shared_ptr<Shader> Fallback();

    const std::string& name() const { return m_name; }
    const std::string& vertexSource() const { return m_vertex; }
    const std::string& fragmentSource() const { return m_fragment; }
    const RenderState& state() const { return m_state; }
    int renderQueue() const { return m_queue; }
    bool instancing() const { return m_instancing; }
    bool compilesLightCount() const { return m_compiledLights; }
    const std::vector<Feature>& features() const { return m_features; }
    // The variant for a pass with `lightCount` lights and these feature bits.
    ShaderVariant Variant(int lightCount, std::uint32_t features) const;
    // The stages' sources with the variant's definitions after their #version lines.
    std::string VertexSource(const ShaderVariant& variant) const;
    std::string FragmentSource(const ShaderVariant& variant) const;
    // False once a backend failed to build it (it logged why); such a shader draws as the fallback.
    bool isSupported() const { return m_supported; }
    void MarkUnsupported() const { m_supported = false; }

private:
    bool Prepare(std::string& source, const char* stage, int depth);
    void ReadDirectives(const std::string& source);
    std::string m_name;
    std::string m_vertex;
    std::string m_fragment;
    RenderState m_state;
    int m_queue = 2000;
    bool m_instancing = false;
    bool m_compiledLights = false;
    std::vector<Feature> m_features;
    mutable bool m_supported = true;
};

} // namespace Host
