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
// Built-in inputs every shader may declare are listed in content/shaders/Common.glsl.

#include "host/render/GpuResource.h"
#include "host/render/RenderState.h"

#include <memory>
#include <string>
#include <string_view>

namespace Host {

class Shader : public GpuResource {
public:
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
    mutable bool m_supported = true;
};

} // namespace Host
