#pragma once
// GPU copies of meshes, textures, render targets and shader programs for GLRenderer, kept by the
// resources' ids, made again when their version moved and freed when they are destroyed.

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "host/render/GLProgramCache.h"
#include "host/render/Mesh.h"
#include "host/render/Shader.h"
#include "host/render/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Host::GL {

// Vertex layout: position, normal, uv, colour interleaved (binding 0); per-instance matrix (binding 1).
enum Attribute : GLuint { Position = 0, Normal = 1, UV = 2, VertexColor = 3, InstanceMatrix = 4 };

struct MeshObject {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
};

struct TextureObject {
    GLuint texture = 0;
    uint32_t version = 0;
    const void* image = nullptr; // the CPU kernels' texels it was uploaded from, if any
};

struct TargetObject {
    GLuint fbo = 0, color = 0, depth = 0; // colour texture (0 for depth-only), depth renderbuffer or texture
    int width = 0, height = 0, depthBits = 0;
    uint32_t version = 0;
};

// Uniforms the backend sets itself on every draw (see content/shaders/Common.glsl).
struct Builtins {
    GLint objectToWorld = -1, worldToObject = -1, normalMatrix = -1, matrixV = -1, matrixP = -1,
          matrixVP = -1;
    GLint cameraPosition = -1, projectionParams = -1, screenParams = -1, ambient = -1, time = -1;
    GLint lightCount = -1, lightDirection = -1, lightColor = -1;
    GLint depthTexture = -1;
    int depthTextureUnit = -1;
};

// A uniform fed from material properties, with its value after linking (restored when unset).
struct PropertyUniform {
    std::string name;
    GLint location = -1;
    GLenum type = 0;
    int textureUnit = -1;
    float defaults[16] = {};
};

struct Program {
    GLuint id = 0;
    bool ok = false;
    uint32_t version = 0;
    Builtins builtins;
    std::vector<PropertyUniform> properties;
    std::vector<std::pair<std::string, GLuint>> buffers; // storage block name, binding point
    mutable uint64_t passSerial = 0;                     // the pass whose values it holds
};

class Resources {
public:
    Resources();
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const MeshObject& Mesh(const Host::Mesh& mesh);
    // The sampled texture of a Texture2D or a RenderTexture's colour (or depth) attachment.
    GLuint Texture(const Host::Texture& texture);
    const TargetObject& Target(const RenderTexture& target);
    // The linked program of that variant, or nullptr when it does not build (logged once; the shader
    // is marked). Each variant is built when first asked for.
    const Program* ProgramFor(const Shader& shader, const ShaderVariant& variant = {});
    // Buffer of per-instance matrices, filled with `count` matrices.
    GLuint UploadInstances(const void* matrices, size_t bytes);
    // Frees the GPU copies of destroyed resources.
    void ReleaseDestroyed();

private:
    void UploadTexture(const Texture2D& texture, TextureObject& object);
    // A random-write texture: the GL kernels' own texture, or the CPU kernels' texels uploaded.
    GLuint ComputeTexture(const RenderTexture& texture);
    void MakeTarget(const RenderTexture& target, TargetObject& object);
    std::unordered_map<uint64_t, MeshObject> m_meshes;
    std::unordered_map<uint64_t, TextureObject> m_textures;
    std::unordered_map<uint64_t, TargetObject> m_targets;
    std::unordered_map<uint64_t, std::map<uint64_t, Program>> m_programs; // shader id, variant key
    ProgramBinaryCache m_binaries{ProgramBinaryCache::DefaultFolder()};
    GLuint m_instances = 0;
    size_t m_instanceCapacity = 0;
};

// Program from a shader variant's sources, or from the binary kept for them in `binaries`; logs why it
// fails.
Program BuildProgram(const Shader& shader, ProgramBinaryCache* binaries = nullptr,
                     const ShaderVariant& variant = {});
void DeleteTarget(TargetObject& target);
// A colour+depth (or depth-only) framebuffer of that size.
TargetObject MakeFramebuffer(int width, int height, bool color, int depthBits, bool depthAsTexture);

} // namespace Host::GL
