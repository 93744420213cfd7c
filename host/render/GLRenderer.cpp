// The OpenGL backend: frames, passes and draws.
//
// Index: 1. creation  2. frames  3. passes  4. draws  5. read-back
#include "host/render/GLRenderer.h"

#include "host/Log.h"
#include "host/render/GLResources.h"

#include <algorithm>
#include <deque>
#include <glm/gtc/type_ptr.hpp>

namespace Host {

struct GLRenderer::Data {
    GL::Resources resources;
    GL::TargetObject screen;
    GL::TargetObject depthCopy; // the scene depth shaders sample (camera depth texture)
    GL::TargetObject warm;      // one pixel in the screen's formats, drawn into by Prepare
    GLuint farDepth = 0;        // 1x1 depth of 1: what the depth texture reads when none was made
    std::shared_ptr<Shader> fallback;
    // Per-pass values every program receives.
    const RenderPass* pass = nullptr;
    Matrix4x4 viewProjection{1.0f};
    GLuint depthTexture = 0;
    uint64_t passSerial = 0;
    // What the last draw left bound (valid within one pass): repeated values are not sent again.
    RenderState state;
    bool stateKnown = false;
    GLuint program = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    GLuint vao = 0;
    bool instanced = false;
    // One fence per finished frame still being drawn by the driver, oldest first.
    std::deque<GLsync> inFlight;
};

namespace {
// How many finished frames the driver may still be drawing when the next one is sent, as a window's
// swap chain allows: enough to keep its threads busy, few enough to bound the memory its queued
// frames hold.
constexpr size_t MaxFramesInFlight = 2;

// Binds `fbo` and clears all of it to opaque black at the far depth.
void ClearTarget(GLuint fbo, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The winding and the constant attribute values every draw assumes.
void SetDrawDefaults() {
    glFrontFace(GL_CW); // the host's winding (see Mesh.h)
    // Non-instanced draws read the instance matrix attribute's constant value: identity.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(GL::InstanceMatrix + c, c == 0, c == 1, c == 2, c == 3);
    glVertexAttrib4f(GL::VertexColor, 1, 1, 1, 1);
}

// The shader a draw is drawn with in `pass`: the pass's replacement, else its material's.
const Shader* ShaderOf(const DrawCommand& draw, const RenderPass* pass) {
    if (pass && pass->replacementShader) return pass->replacementShader;
    return draw.material ? draw.material->shader().get() : nullptr;
}
} // namespace

// ---- 1. creation -----------------------------------------------------------------------------------

std::unique_ptr<GLRenderer> GLRenderer::Create() {
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        Log::Error("GLRenderer: no OpenGL context is current");
        return nullptr;
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 43) {
        Log::Error("GLRenderer: OpenGL 4.3 needed, the context has " +
                   std::string(reinterpret_cast<const char*>(version)));
        return nullptr;
    }
    return std::unique_ptr<GLRenderer>(new GLRenderer());
}

GLRenderer::GLRenderer() : d(std::make_unique<Data>()) {
    d->fallback = Shader::Fallback();
    glGenTextures(1, &d->farDepth);
    glBindTexture(GL_TEXTURE_2D, d->farDepth);
    const float one = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLRenderer::~GLRenderer() {
    for (GLsync fence : d->inFlight)
        glDeleteSync(fence);
    GL::DeleteTarget(d->screen);
    GL::DeleteTarget(d->depthCopy);
    GL::DeleteTarget(d->warm);
    glDeleteTextures(1, &d->farDepth);
}

unsigned GLRenderer::screenFramebuffer() const {
    return d->screen.fbo;
}

unsigned GLRenderer::NativeTexture(const Texture& texture) {
    return d->resources.Texture(texture);
}

// ---- 2. frames -------------------------------------------------------------------------------------

void GLRenderer::BeginFrame(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    m_stats = {};
    m_screenWidth = width;
    m_screenHeight = height;
    m_inFrame = true;
    d->resources.ReleaseDestroyed();
    PrepareScreen(width, height);
    ClearTarget(d->screen.fbo, width, height);
    SetDrawDefaults();
}

void GLRenderer::EndFrame() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame goes to the driver now, as a window's swap would send it, and the CPU waits while more
    // than MaxFramesInFlight frames are queued. Without a window nothing else did either: the software
    // driver gathered dozens of frames (hundreds of MB) and then drew the backlog inside one frame of
    // one to two seconds.
    d->inFlight.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
    while (d->inFlight.size() > MaxFramesInFlight) {
        GLenum waited = glClientWaitSync(d->inFlight.front(), GL_SYNC_FLUSH_COMMANDS_BIT,
                                         GLuint64(10) * 1000 * 1000 * 1000);
        if (waited == GL_TIMEOUT_EXPIRED || waited == GL_WAIT_FAILED)
            Log::Warning("GLRenderer: a frame was still not drawn after 10 s; going on without it");
        glDeleteSync(d->inFlight.front());
        d->inFlight.pop_front();
    }
    glUseProgram(0);
    d->program = 0;
    m_inFrame = false;
}

// ---- 3. passes -------------------------------------------------------------------------------------

namespace {
void ApplyState(const RenderState& s) {
    switch (s.blend) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Premultiplied:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    glEnable(GL_DEPTH_TEST);
    static const GLenum funcs[] = {GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_ALWAYS};
    glDepthFunc(funcs[int(s.zTest)]);
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}
} // namespace

void GLRenderer::Execute(const RenderPass& pass) {
    if (!m_inFrame) BeginFrame(m_screenWidth, m_screenHeight);
    CountPass(pass);
    const GL::TargetObject& target = pass.target ? d->resources.Target(*pass.target) : d->screen;
    PixelRect vp = pass.viewport;
    if (vp.width <= 0 || vp.height <= 0) vp = {0, 0, target.width, target.height};
    DrawPass(pass, target, vp, true);
}

void GLRenderer::DrawPass(const RenderPass& pass, const GL::TargetObject& target, const PixelRect& vp,
                          bool copyDepth) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vp.x, vp.y, vp.width, vp.height);

    GLbitfield clear = (pass.clearColor && target.color ? GL_COLOR_BUFFER_BIT : 0) |
                       (pass.clearDepth && target.depth ? GL_DEPTH_BUFFER_BIT : 0);
    if (clear) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.width, vp.height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
        glClear(clear);
        glDisable(GL_SCISSOR_TEST);
    }

    d->pass = &pass;
    d->viewProjection = pass.projection * pass.view;
    d->depthTexture = d->farDepth;
    ++d->passSerial;
    d->stateKnown = false;
    d->program = 0;
    d->material = nullptr;
    d->block = nullptr;
    d->vao = 0;
    bool depthCopied = !copyDepth;
    for (const DrawCommand& draw : pass.draws) {
        if (pass.depthTexture && !depthCopied && draw.queue >= RenderQueue::FirstTransparent) {
            CopyDepth(target);
            depthCopied = true;
        }
        Draw(draw);
    }
    if (pass.depthTexture && !depthCopied) CopyDepth(target);
    // Other GL users (compute, GUI) bind buffers between passes: keep them out of our vertex arrays.
    glBindVertexArray(0);
    d->vao = 0;
    d->pass = nullptr;
}

// The depth of the opaque scene so far, for shaders that read it (fog).
void GLRenderer::CopyDepth(const GL::TargetObject& target) {
    if (!target.depth) return;
    if (d->depthCopy.width != target.width || d->depthCopy.height != target.height ||
        d->depthCopy.depthBits != target.depthBits) {
        GL::DeleteTarget(d->depthCopy);
        d->depthCopy = GL::MakeFramebuffer(target.width, target.height, false, target.depthBits, true);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d->depthCopy.fbo);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    d->depthTexture = d->depthCopy.depth;
    ++d->passSerial; // programs bind the new depth texture at their next draw
}

// ---- 4. draws --------------------------------------------------------------------------------------

namespace {
const MaterialValue* Lookup(const DrawCommand& draw, const std::string& name) {
    if (draw.properties)
        if (auto* v = draw.properties->Find(name)) return v;
    return draw.material ? draw.material->Find(name) : nullptr;
}

Vector4 AsVector(const MaterialValue& v) {
    if (auto* f = std::get_if<float>(&v)) return Vector4(*f);
    if (auto* c = std::get_if<Color>(&v)) return {c->r, c->g, c->b, c->a};
    if (auto* x = std::get_if<Vector4>(&v)) return *x;
    return Vector4(0);
}

void SetValue(const GL::PropertyUniform& u, const MaterialValue* v) {
    const float* def = u.defaults;
    switch (u.type) {
    case GL_FLOAT:
        glUniform1f(u.location, v ? AsVector(*v).x : def[0]);
        break;
    case GL_FLOAT_VEC2: {
        Vector4 x = v ? AsVector(*v) : Vector4(def[0], def[1], 0, 0);
        glUniform2f(u.location, x.x, x.y);
        break;
    }
    case GL_FLOAT_VEC3: {
        Vector4 x = v ? AsVector(*v) : Vector4(def[0], def[1], def[2], 0);
        glUniform3f(u.location, x.x, x.y, x.z);
        break;
    }
    case GL_FLOAT_VEC4: {
        Vector4 x = v ? AsVector(*v) : Vector4(def[0], def[1], def[2], def[3]);
        glUniform4f(u.location, x.x, x.y, x.z, x.w);
        break;
    }
    case GL_INT:
    case GL_BOOL:
        glUniform1i(u.location, int(v ? AsVector(*v).x : def[0]));
        break;
    case GL_UNSIGNED_INT:
        glUniform1ui(u.location, unsigned(std::max(0.0f, v ? AsVector(*v).x : def[0])));
        break;
    case GL_FLOAT_MAT4: {
        const Matrix4x4* m = v ? std::get_if<Matrix4x4>(v) : nullptr;
        glUniformMatrix4fv(u.location, 1, GL_FALSE, m ? glm::value_ptr(*m) : def);
        break;
    }
    default:
        break;
    }
}
} // namespace

void GLRenderer::SetPassUniforms(const GL::Program& p) {
    const RenderPass& pass = *d->pass;
    const GL::Builtins& b = p.builtins;
    glUniformMatrix4fv(b.matrixV, 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniformMatrix4fv(b.matrixP, 1, GL_FALSE, glm::value_ptr(pass.projection));
    glUniformMatrix4fv(b.matrixVP, 1, GL_FALSE, glm::value_ptr(d->viewProjection));
    glUniform3fv(b.cameraPosition, 1, glm::value_ptr(pass.cameraPosition));
    glUniform4f(b.projectionParams, pass.nearClip, pass.farClip, pass.orthographic ? 1.0f : 0.0f, 0);
    PixelRect vp = pass.viewport;
    float w = float(std::max(vp.width, 1)), h = float(std::max(vp.height, 1));
    glUniform4f(b.screenParams, w, h, 1.0f / w, 1.0f / h);
    glUniform4f(b.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b, pass.ambient.a);
    glUniform1f(b.time, pass.time);
    int count = int(std::min<size_t>(pass.lights.size(), 4));
    glUniform1i(b.lightCount, count);
    Vector3 dirs[4];
    Vector4 colors[4];
    for (int i = 0; i < count; ++i) {
        dirs[i] = glm::normalize(pass.lights[size_t(i)].direction);
        const Color& c = pass.lights[size_t(i)].color;
        colors[i] = {c.r, c.g, c.b, c.a};
    }
    if (count) {
        glUniform3fv(b.lightDirection, count, glm::value_ptr(dirs[0]));
        glUniform4fv(b.lightColor, count, glm::value_ptr(colors[0]));
    }
}

// The program a draw of `shader` needs in `pass`: built for the pass's lights and the draw's values.
const GL::Program* GLRenderer::ProgramFor(const Shader& shader, const DrawCommand& draw,
                                          const RenderPass* pass) {
    int lights = int(std::min<size_t>(pass ? pass->lights.size() : 0, 4));
    std::uint32_t features =
        shader.features().empty() ? 0 : ShaderFeatures(shader, draw.material, draw.properties);
    return d->resources.ProgramFor(shader, shader.Variant(lights, features));
}

void GLRenderer::PrepareScreen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (d->screen.width == width && d->screen.height == height) return;
    GL::DeleteTarget(d->screen);
    d->screen = GL::MakeFramebuffer(width, height, true, 24, false);
    // Cleared once here: the driver's first touch of the new storage is not left to the first frame.
    ClearTarget(d->screen.fbo, width, height);
    if (!m_inFrame) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLRenderer::Prepare(const RenderPass& pass) {
    for (const DrawCommand& draw : pass.draws) {
        if (!draw.mesh || draw.mesh->indices().empty()) continue;
        d->resources.Mesh(*draw.mesh);
        const Shader* shader = ShaderOf(draw, &pass);
        const GL::Program* program = shader ? ProgramFor(*shader, draw, &pass) : nullptr;
        if (!program) continue;
        for (const GL::PropertyUniform& u : program->properties) {
            if (u.textureUnit < 0) continue;
            const MaterialValue* v = Lookup(draw, u.name);
            auto* texture = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
            // Pictures only: render targets are made when first drawn into.
            if (texture && dynamic_cast<const Texture2D*>(texture->get())) d->resources.Texture(**texture);
        }
    }
    // The driver makes its code for a program in a given state at the first draw with it: the pass is
    // drawn once into one pixel of the screen's formats, so the first frame finds that code made.
    if (pass.target || pass.draws.empty()) return;
    if (!d->warm.fbo) d->warm = GL::MakeFramebuffer(1, 1, true, 24, false);
    SetDrawDefaults();
    DrawPass(pass, d->warm, {0, 0, 1, 1}, false);
    glBindFramebuffer(GL_FRAMEBUFFER, m_inFrame ? d->screen.fbo : 0);
}

void GLRenderer::Draw(const DrawCommand& draw) {
    if (!draw.mesh || draw.mesh->indices().empty() || (draw.instanced() && draw.instanceCount <= 0)) return;
    const Shader* shader = ShaderOf(draw, d->pass);
    const GL::Program* program = shader ? ProgramFor(*shader, draw, d->pass) : nullptr;
    RenderState state = draw.state;
    bool fallback = !program;
    if (fallback) {
        program = d->resources.ProgramFor(*d->fallback);
        state = RenderState{};
        if (!program) return;
    }
    bool newProgram = d->program != program->id;
    if (newProgram) {
        glUseProgram(program->id);
        d->program = program->id;
    }
    bool newPass = program->passSerial != d->passSerial;
    if (newPass) {
        SetPassUniforms(*program);
        program->passSerial = d->passSerial;
    }
    // Other programs may have bound their textures to this unit since.
    if ((newProgram || newPass) && program->builtins.depthTextureUnit >= 0) {
        glActiveTexture(GL_TEXTURE0 + GLenum(program->builtins.depthTextureUnit));
        glBindTexture(GL_TEXTURE_2D, d->depthTexture);
    }

    const GL::Builtins& b = program->builtins;
    glUniformMatrix4fv(b.objectToWorld, 1, GL_FALSE, glm::value_ptr(draw.objectToWorld));
    if (b.worldToObject >= 0)
        glUniformMatrix4fv(b.worldToObject, 1, GL_FALSE, glm::value_ptr(glm::inverse(draw.objectToWorld)));
    if (b.normalMatrix >= 0) {
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(draw.objectToWorld)));
        glUniformMatrix3fv(b.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    }
    bool newValues = newProgram || draw.material != d->material || draw.properties != d->block;
    d->material = draw.material;
    d->block = draw.properties;
    if (!fallback && newValues) {
        for (const GL::PropertyUniform& u : program->properties) {
            const MaterialValue* v = Lookup(draw, u.name);
            if (u.textureUnit < 0) {
                SetValue(u, v);
                continue;
            }
            glActiveTexture(GL_TEXTURE0 + GLenum(u.textureUnit));
            auto* texture = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr;
            const Texture& t = texture && *texture ? **texture : *Texture2D::White();
            GLuint name = d->resources.Texture(t);
            glBindTexture(GL_TEXTURE_2D, name);
        }
        for (auto& [blockName, binding] : program->buffers) {
            const MaterialValue* v = Lookup(draw, blockName);
            auto* buffer = v ? std::get_if<BufferBinding>(v) : nullptr;
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, buffer ? buffer->glBuffer : 0);
        }
    }
    if (!d->stateKnown || !(state == d->state)) {
        ApplyState(state);
        d->state = state;
        d->stateKnown = true;
    }

    const Mesh& mesh = *draw.mesh;
    const GL::MeshObject& object = d->resources.Mesh(mesh);
    uint32_t start = 0, count = uint32_t(mesh.indices().size());
    if (mesh.subMeshCount() > 0) {
        const auto& sub = mesh.subMeshes()[size_t(std::clamp(draw.subMesh, 0, mesh.subMeshCount() - 1))];
        start = sub.indexStart;
        count = sub.indexCount;
    }
    const void* offset = reinterpret_cast<const void*>(uintptr_t(start) * sizeof(uint32_t));
    bool instanced = draw.instanced();
    GLuint buffer = draw.instanceBuffer;
    if (draw.instances)
        buffer = d->resources.UploadInstances(draw.instances, size_t(draw.instanceCount) * sizeof(Matrix4x4));
    else if (buffer)
        glMemoryBarrier(GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT); // a kernel may just have written it
    if (d->vao != object.vao || d->instanced != instanced) {
        glBindVertexArray(object.vao);
        for (GLuint c = 0; c < 4; ++c) {
            if (instanced)
                glEnableVertexAttribArray(GL::InstanceMatrix + c);
            else
                glDisableVertexAttribArray(GL::InstanceMatrix + c);
        }
        d->vao = object.vao;
        d->instanced = instanced;
    }
    if (instanced) {
        glBindVertexBuffer(1, buffer, 0, sizeof(Matrix4x4));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, offset, draw.instanceCount);
    } else {
        glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, offset);
    }
}

// ---- 5. read-back ----------------------------------------------------------------------------------

std::optional<Bitmap> GLRenderer::ReadPixels(const RenderTexture* target) {
    const GL::TargetObject& t = target ? d->resources.Target(*target) : d->screen;
    if (!t.fbo || !t.color) {
        Log::Error(std::string("GLRenderer.ReadPixels: ") +
                   (target ? "render texture \"" + target->name + "\" has no colour" : "no frame was drawn"));
        return std::nullopt;
    }
    Bitmap out(t.width, t.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.FlipVertically();
    // The screen is shown opaque whatever alpha the draws left.
    if (!target)
        for (size_t i = 3; i < out.pixels.size(); i += 4)
            out.pixels[i] = 255;
    return out;
}

} // namespace Host
