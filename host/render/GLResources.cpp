// GPU copies of the renderer's resources (see GLResources.h).
#include "host/render/GLResources.h"

#include "host/gpu/ImageStorage.h"
#include "host/render/Mipmaps.h"

#include "host/Log.h"

#include <algorithm>
#include <cstring>

namespace Host::GL {

namespace {
// Clearing the map destroys its entries, so a pointer ProgramFor returned for this shader must not
// be used after this runs. A variant with no program object has id 0 and only loses its entry.
void DeletePrograms(std::map<uint64_t, Program>& variants) {
    for (auto& [key, p] : variants)
        if (p.id) glDeleteProgram(p.id);
    variants.clear();
}
} // namespace

// Paired with RemoveCache in the destructor. ReleaseDestroyed takes the ids of released objects
// from the same GpuResource.
Resources::Resources() {
    GpuResource::AddCache();
}

// Deletes GL names, so the context they were made in must still be current. glDelete calls ignore
// the name 0, so entries that were never filled need no test here.
Resources::~Resources() {
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : m_textures)
        glDeleteTextures(1, &t.texture);
    for (auto& [id, t] : m_targets)
        DeleteTarget(t);
    for (auto& [id, variants] : m_programs)
        DeletePrograms(variants);
    glDeleteBuffers(1, &m_instances);
    GpuResource::RemoveCache();
}

// Runs from BeginFrame, before the frame's draws take references or pointers into these maps.
void Resources::ReleaseDestroyed() {
    for (uint64_t id : GpuResource::TakeReleased()) {
        // The maps are tried one after another, not as alternatives. A render texture can have a
        // framebuffer in m_targets and, once it has compute storage outside GL, a copy in
        // m_textures under the same id.
        if (auto it = m_meshes.find(id); it != m_meshes.end()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            m_meshes.erase(it);
        }
        if (auto it = m_textures.find(id); it != m_textures.end()) {
            glDeleteTextures(1, &it->second.texture);
            m_textures.erase(it);
        }
        if (auto it = m_targets.find(id); it != m_targets.end()) {
            DeleteTarget(it->second);
            m_targets.erase(it);
        }
        if (auto it = m_programs.find(id); it != m_programs.end()) {
            DeletePrograms(it->second);
            m_programs.erase(it);
        }
    }
}

// ---- meshes ----------------------------------------------------------------------------------------

namespace {
// Position 3, normal 3, texture coordinate 2 and colour 4 floats, interleaved. A vertex takes 48
// bytes, with its parts at bytes 0, 12, 24 and 32. SetUpVertexArray's offsets and the value order
// in Mesh must change together with this.
constexpr int FloatsPerVertex = 12;

// Describes the layout only; no buffer is attached yet. Binding point 0 is the mesh's vertex
// buffer, set in Mesh, and point 1 the instance matrices, which Draw sets for each instanced draw.
void SetUpVertexArray(GLuint vao) {
    glBindVertexArray(vao);
    glVertexAttribFormat(Position, 3, GL_FLOAT, GL_FALSE, 0);
    glVertexAttribFormat(Normal, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float));
    glVertexAttribFormat(UV, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float));
    glVertexAttribFormat(VertexColor, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float));
    for (GLuint a : {Position, Normal, UV, VertexColor}) {
        glVertexAttribBinding(a, 0);
        glEnableVertexAttribArray(a);
    }
    // A matrix attribute takes four consecutive locations, one column each: column 2 starts at
    // byte 32 of its 64. The arrays stay disabled here. Draw enables them for instanced draws, and
    // other draws read the constant identity from SetDrawDefaults.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribFormat(InstanceMatrix + c, 4, GL_FLOAT, GL_FALSE, c * 4 * sizeof(float));
        glVertexAttribBinding(InstanceMatrix + c, 1);
    }
    // Point 1 moves on once per instance instead of once per vertex, so all vertices of an
    // instance share its matrix.
    glVertexBindingDivisor(1, 1);
}
} // namespace

const MeshObject& Resources::Mesh(const Host::Mesh& mesh) {
    // A mesh seen for the first time gets an empty entry here, whose zero vao leads to the
    // creation below. A changed mesh keeps its GL names and only has its buffers filled again.
    MeshObject& m = m_meshes[mesh.gpuId()];
    if (m.vao && m.version == mesh.version()) return m;
    GLint previous = 0; // the renderer keeps its own binding across uploads
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        SetUpVertexArray(m.vao);
    }
    const size_t n = mesh.vertices().size();
    // A stream counts only when it has exactly one entry per vertex. With 4 vertices and 3
    // colours, the colours are ignored and all four vertices become white; a missing normal points
    // up and a missing texture coordinate is zero.
    const bool hasNormals = mesh.normals().size() == n, hasUV = mesh.uv().size() == n,
               hasColors = mesh.colors().size() == n;
    std::vector<float> data(n * FloatsPerVertex);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * FloatsPerVertex];
        Vector3 p = mesh.vertices()[i], nn = hasNormals ? mesh.normals()[i] : Vector3(0, 1, 0);
        Vector2 t = hasUV ? mesh.uv()[i] : Vector2(0);
        Color c = hasColors ? mesh.colors()[i] : Color{1, 1, 1, 1};
        const float values[FloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a};
        std::memcpy(v, values, sizeof values);
    }
    // The vertex array must be bound first: both the vertex buffer at point 0 and the element
    // buffer binding are recorded in it. The GL_ARRAY_BUFFER binding is not, which is why
    // glBindVertexBuffer is called as well.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindVertexBuffer(0, m.vbo, 0, FloatsPerVertex * sizeof(float));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Matches the test at the top, so the data is not sent again until the mesh's version changes.
    m.version = mesh.version();
    return m;
}

// One buffer serves the instanced draws that bring their matrices from the CPU. The next call
// replaces its contents, so a draw must be issued before the following upload.
GLuint Resources::UploadInstances(const void* matrices, size_t bytes) {
    if (!m_instances) glGenBuffers(1, &m_instances);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    if (bytes > m_instanceCapacity) {
        // At least doubles, so a slowly growing count does not enlarge the buffer each time. With
        // 640 bytes held, a request for 704 makes it 1280, while one for 3200 makes it 3200.
        m_instanceCapacity = std::max(bytes, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity), nullptr, GL_STREAM_DRAW); // orphan
    }
    // Writes into the storage just allocated. Draws already queued keep the old storage, so the
    // driver need not wait for them.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), matrices);
    return m_instances;
}

// ---- textures --------------------------------------------------------------------------------------

namespace {
// Works on the texture bound to `target`, so the caller binds it first. `mipmaps` may be true only
// when the full chain of levels exists; without it, Bilinear and any smoother mode both come out
// as GL_LINEAR. Wrap modes other than Repeat clamp to the edge.
void ApplySampling(GLenum target, const Texture& t, bool mipmaps) {
    GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mipmaps)
        min = t.filterMode() == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : t.filterMode() == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                       : GL_LINEAR_MIPMAP_LINEAR;
    GLint wrap = t.wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}
} // namespace

void Resources::UploadTexture(const Texture2D& texture, TextureObject& t) {
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.format() == TextureFormat::Alpha8) {
        // One byte a texel; shaders see white with it as alpha, as from an RGBA picture.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        // Swizzle is state of the texture object and survives a new upload, so both formats set
        // it.
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        const int w = texture.width(), h = texture.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        // Rows top first; texture coordinate v = 0 is the bottom row: each row goes to its place.
        const uint8_t* rows = texture.alpha().data();
        // With h = 4, source row 0 goes to texture row 3 and source row 3 to texture row 0.
        for (int y = 0; y < h; ++y)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - 1 - y, w, 1, GL_RED, GL_UNSIGNED_BYTE,
                            rows + size_t(y) * w);
        // Only level 0 was filled. A mipmap filter would make the texture incomplete, and shaders
        // could not sample it.
        ApplySampling(GL_TEXTURE_2D, texture, false);
        t.version = texture.version();
        return;
    }
    const GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}; // the texture may have been Alpha8
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, rgba);
    // Bitmaps are top row first; texture coordinate v = 0 is the bottom row: each row goes to its
    // place, so the picture is not copied to turn it.
    const Bitmap& picture = texture.pixels();
    const int w = picture.width, h = picture.height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int y = 0; y < h; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - 1 - y, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, picture.Row(y));
    if (texture.mipmaps() && MipLevelCount(w, h) > 1) {
        // Made here rather than by glGenerateMipmap: the software driver compiles code for that on every
        // start, which cost a third of the start-up. The levels below the first are bottom row first.
        const int levels = MipLevelCount(w, h);
        // The first halving also turns the picture, so later levels need only HalveBox and go up
        // in one call each. An 8x4 picture gets 4x2 from here, then 2x1 and 1x1 from the loop.
        Bitmap level = HalveBoxTurned(picture);
        for (int i = 1; i < levels; ++i) {
            if (i > 1) level = HalveBox(level);
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         level.pixels.data());
        }
    }
    ApplySampling(GL_TEXTURE_2D, texture, texture.mipmaps());
    t.version = texture.version();
    // Comes last because the rows and the first halving above read from `picture`.
    texture.ReleaseDecoded();
}

// The caller must have checked that computeStorage() is not null. Storage in a GL texture is used
// directly, with no copy and no entry in m_textures; other storage is uploaded from its texels.
GLuint Resources::ComputeTexture(const RenderTexture& texture) {
    const Detail::ImageStorage& image = *texture.computeStorage();
    if (image.backend == ComputeBackend::Gl) {
        glBindTexture(GL_TEXTURE_2D, image.glTexture);
        return image.glTexture;
    }
    TextureObject& t = m_textures[texture.gpuId()];
    // The revision alone cannot tell two storages apart, so the storage object must be the same
    // one too.
    if (t.texture && t.image == &image && t.version == image.revision) return t.texture;
    if (!t.texture) glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    // A texel is four floats, 16 bytes, so every row meets this alignment without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, image.width, image.height, 0, GL_RGBA, GL_FLOAT,
                 image.texels.data());
    // The texture's own filter and wrap settings are not read here. The minifying filter has to be
    // set, since GL's default expects mipmaps and there is one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.image = &image;
    t.version = image.revision;
    return t.texture;
}

GLuint Resources::Texture(const Host::Texture& texture) {
    if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
        if (rt->computeStorage()) return ComputeTexture(*rt);
        const TargetObject& target = Target(*rt);
        // A depth-only target has no colour texture; MakeTarget gives it a depth texture, which is
        // returned instead.
        GLuint tex = target.color ? target.color : target.depth;
        // ApplySampling needs the binding. Sampling is set on every call, so a changed filter or
        // wrap mode takes effect without remaking the target.
        glBindTexture(GL_TEXTURE_2D, tex);
        ApplySampling(GL_TEXTURE_2D, texture, false);
        return tex;
    }
    auto* t2 = dynamic_cast<const Texture2D*>(&texture);
    if (!t2) return 0;
    TextureObject& t = m_textures[texture.gpuId()];
    // An unchanged picture is returned without being bound, so Draw binds the returned name
    // itself.
    if (!t.texture || t.version != texture.version()) UploadTexture(*t2, t);
    return t.texture;
}

// ---- render targets --------------------------------------------------------------------------------

void DeleteTarget(TargetObject& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) {
        if (glIsRenderbuffer(t.depth))
            glDeleteRenderbuffers(1, &t.depth);
        else
            glDeleteTextures(1, &t.depth);
    }
    // Zeroed handles make a second call harmless, and Target reads a zero fbo as not made yet.
    t = {};
}

TargetObject MakeFramebuffer(int width, int height, bool color, int depthBits, bool depthAsTexture) {
    TargetObject t;
    t.width = width;
    t.height = height;
    // Holds the depth size really allocated: 1 to 16 become 16, and anything above, such as 32,
    // becomes 24. CopyDepth compares this and creates its copy from it, because a depth blit needs
    // the same format on both sides.
    t.depthBits = depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (color) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        // A new framebuffer object draws to and reads from colour attachment 0; with none
        // attached, both are switched off.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    if (depthBits > 0) {
        GLenum format = depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
        if (depthAsTexture) {
            glGenTextures(1, &t.depth);
            glBindTexture(GL_TEXTURE_2D, t.depth);
            glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        } else {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
    }
    // An incomplete framebuffer is logged but still returned. The new framebuffer also stays bound
    // to GL_FRAMEBUFFER, so CopyDepth binds its source and destination after this call.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GLRenderer: framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete (status " + std::to_string(status) + ")");
    return t;
}

void Resources::MakeTarget(const RenderTexture& rt, TargetObject& t) {
    DeleteTarget(t);
    bool color = rt.format() != RenderTextureFormat::Depth;
    // Depth becomes a texture only when there is no colour, so that Texture has something to give
    // to shaders. Beside a colour texture it is a renderbuffer, which cannot be sampled.
    t = MakeFramebuffer(rt.width(), rt.height(), color, rt.depthBits(), !color);
    t.version = rt.version();
}

const TargetObject& Resources::Target(const RenderTexture& target) {
    TargetObject& t = m_targets[target.gpuId()];
    if (!t.fbo || t.version != target.version()) MakeTarget(target, t);
    return t;
}

// ---- programs --------------------------------------------------------------------------------------

const Program* Resources::ProgramFor(const Shader& shader, const ShaderVariant& variant) {
    // On nullptr, Draw uses the fallback shader with a default render state.
    if (!shader.isSupported()) return nullptr;
    auto& variants = m_programs[shader.gpuId()];
    auto it = variants.find(variant.Key());
    if (it == variants.end() || it->second.version != shader.version()) {
        // A changed shader: every variant built from the old sources goes.
        if (it != variants.end()) DeletePrograms(variants);
        Program p = BuildProgram(shader, &m_binaries, variant);
        if (!p.ok) shader.MarkUnsupported();
        // A failed build is stored as well. The iterator has to be set again, because
        // DeletePrograms may have emptied the map it pointed into.
        it = variants.insert_or_assign(variant.Key(), std::move(p)).first;
    }
    return it->second.ok ? &it->second : nullptr;
}

} // namespace Host::GL
