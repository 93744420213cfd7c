// Shader programs: compiling, linking and finding the uniforms and storage blocks a program uses.
#include "host/Log.h"
#include "host/render/GLResources.h"

#include <cstring>
#include <map>

namespace Host::GL {

namespace {
// The reported length includes the terminator and may be 0, so the buffer gets at least one byte.
// The text is then cut at its first zero byte and trailing newlines and spaces are dropped, so
// that it fits in one log message.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    while (!log.empty() && (log.back() == '\n' || log.back() == ' '))
        log.pop_back();
    return log;
}

// Returns 0 with `error` filled when the stage does not compile; otherwise the caller owns the
// shader object and has to delete it.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error =
            std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A sampler type that shaders start to use must be listed here, or FindProperties gives it no
// texture unit and reads it as a plain number.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW || type == GL_SAMPLER_CUBE ||
           type == GL_SAMPLER_3D;
}

// A uniform the program does not use, or that the linker dropped, gets location -1, which
// glUniform calls silently ignore. Code that sets these values therefore needs no check of its
// own.
void FindBuiltins(Program& p) {
    auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    Builtins& b = p.builtins;
    b.objectToWorld = at("ar_ObjectToWorld");
    b.worldToObject = at("ar_WorldToObject");
    b.normalMatrix = at("ar_NormalMatrix");
    b.matrixV = at("ar_MatrixV");
    b.matrixP = at("ar_MatrixP");
    b.matrixVP = at("ar_MatrixVP");
    b.cameraPosition = at("ar_CameraPosition");
    b.projectionParams = at("ar_ProjectionParams");
    b.screenParams = at("ar_ScreenParams");
    b.ambient = at("ar_Ambient");
    b.time = at("ar_Time");
    b.lightCount = at("ar_LightCount");
    b.lightDirection = at("ar_LightDirection");
    b.lightColor = at("ar_LightColor");
    b.depthTexture = at("ar_CameraDepthTexture");
}

void FindProperties(Program& p) {
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i acts on the program in use, so it must be bound before samplers get their units.
    // Units are handed out in the order found, the depth texture included, so no two samplers
    // share one.
    glUseProgram(p.id);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, GLuint(i), sizeof name, nullptr, &size, &type, name);
        std::string n = name;
        // GL reports arrays as "name[0]"; the suffix is cut so that properties go by their plain
        // name.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        GLint location = glGetUniformLocation(p.id, n.c_str());
        if (location < 0) continue; // inside a block
        if (n == "ar_CameraDepthTexture") {
            p.builtins.depthTextureUnit = unit;
            glUniform1i(location, unit++);
            continue;
        }
        // Names starting with "ar_" are the host's own and are not offered as properties; nor are
        // arrays longer than one element.
        if (n.rfind("ar_", 0) == 0 || size != 1) continue;
        PropertyUniform u;
        u.name = n;
        u.location = location;
        u.type = type;
        if (IsSampler(type)) {
            u.textureUnit = unit;
            glUniform1i(location, unit++);
        } else if (type == GL_INT || type == GL_BOOL || type == GL_UNSIGNED_INT) {
            // Right after linking or loading a binary, uniforms hold the initial values written in
            // the shader source, so reading them here yields the defaults. This has to happen
            // before anything sets them. Whole numbers and booleans are kept as floats.
            GLint v = 0;
            glGetUniformiv(p.id, location, &v);
            u.defaults[0] = float(v);
        } else {
            glGetUniformfv(p.id, location, u.defaults);
        }
        p.properties.push_back(std::move(u));
    }
    glUseProgram(0);
}

void FindBuffers(Program& p) {
    GLint count = 0;
    glGetProgramInterfaceiv(p.id, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        glGetProgramResourceName(p.id, GL_SHADER_STORAGE_BLOCK, GLuint(i), sizeof name, nullptr, name);
        // Each storage block is bound to the point equal to its index, and the name is stored with
        // that number, so a buffer can be attached by block name.
        glShaderStorageBlockBinding(p.id, GLuint(i), GLuint(i));
        p.buffers.emplace_back(name, GLuint(i));
    }
}

GLuint Link(const Shader& shader, const std::string& vertex, const std::string& fragment,
            std::string& error) {
    GLuint id = 0;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, shader.name(), error);
    // The fragment stage is compiled only after the vertex stage succeeds, so `error` describes
    // the first failure.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, shader.name(), error) : 0;
    if (vs && fs) {
        id = glCreateProgram();
        // The hint must be set before linking to take effect; it tells the driver that
        // ProgramBinaryCache::Store will ask for the binary.
        glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "link: " + InfoLog(id, true);
            glDeleteProgram(id);
            id = 0;
        }
    }
    // The program no longer needs the shader objects once linked. GL keeps an attached shader
    // until its program is deleted, so this is correct after success and failure alike.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return id;
}
} // namespace

// Tries the cache first, then the source, and stores only what was newly linked. Both ways go
// through the same Find steps, because a loaded binary starts without the texture units and block
// bindings set at run time. On failure the result still carries the shader's version, but id stays
// 0 and ok is not set.
Program BuildProgram(const Shader& shader, ProgramBinaryCache* binaries, const ShaderVariant& variant) {
    Program p;
    p.version = shader.version();
    const std::string vertex = shader.VertexSource(variant);
    const std::string fragment = shader.FragmentSource(variant);
    if (binaries) p.id = binaries->Load(shader.name(), vertex, fragment);
    std::string error;
    if (!p.id) {
        p.id = Link(shader, vertex, fragment, error);
        if (p.id && binaries) binaries->Store(p.id, shader.name(), vertex, fragment);
    }
    if (!p.id) {
        Log::Error("Shader \"" + shader.name() + "\" does not build, drawn in magenta: " + error);
        return p;
    }
    FindBuiltins(p);
    FindProperties(p);
    FindBuffers(p);
    p.ok = true;
    return p;
}

} // namespace Host::GL
