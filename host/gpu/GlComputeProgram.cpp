/*
 * Runs compute kernels through OpenGL. LoadGlProgram obtains the expanded GLSL text, and
 * GlComputeProgram::Build first uploads the data-file blocks, then compiles one GL program per
 * kernel. Introspect asks each linked program for its uniforms, images and storage blocks, so that
 * Dispatch can match the caller's values to them by name. Dispatch checks buffers and images
 * before it changes GL state, so a missing one leaves nothing half bound. The GL objects belong to
 * GlComputeProgram and go in its destructor, which also cleans up after a failed Build.
 */
#include "host/gpu/ComputeProgram.h"

#include "host/Resources.h"
#include "host/gl/GLContext.h"
#include "host/gpu/GlslSource.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <glm/gtc/type_ptr.hpp>

namespace Host::Detail {

namespace {

// GL counts the terminating NUL in the length, so the buffer gets that size and is then cut at the
// first NUL. Without a log the length is 0, the buffer keeps its single NUL and the result is
// empty.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Yields at most 255 characters, because GL shortens the name to fit the buffer and its closing
// NUL.
std::string ResourceName(GLuint program, GLenum interface, GLuint index) {
    char name[256] = {};
    glGetProgramResourceName(program, interface, index, sizeof name, nullptr, name);
    return name;
}

struct Uniform {
    std::string name;
    // GL silently ignores a glUniform call on location -1.
    GLint location = -1;
    GLenum type = 0;
};

struct Block {
    std::string name;
    GLuint binding = 0;
};

// Holds the GL program name without owning it: dropping a Kernel frees nothing, the destructor of
// GlComputeProgram does.
struct Kernel {
    std::string name;
    GLuint program = 0;
    std::vector<Uniform> uniforms;
    std::vector<Uniform> images; // image2D uniforms, bound to image units in this order
    std::vector<Block> blocks;
    glm::uvec3 groupSize{1, 1, 1};
};

// Compiles and links one kernel; 0 with `error` set when it does not build.
GLuint BuildProgram(const std::string& text, const std::string& label, std::string& error) {
    GLuint shader = glCreateShader(GL_COMPUTE_SHADER);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = label + " does not compile:\n" + ShaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    // The shader is still attached, so GL only marks it for deletion and frees it together with
    // the program, on the failing path below as well.
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = label + " does not link:\n" + ProgramLog(program);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Needs a program that linked, as GL has no active resources or work group size to report
// otherwise. Image uniforms are kept apart because they receive a unit number from Dispatch, not a
// stored value.
void Introspect(Kernel& kernel) {
    GLint count = 0;
    glGetProgramInterfaceiv(kernel.program, GL_UNIFORM, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLenum props[] = {GL_LOCATION, GL_TYPE};
        GLint values[2] = {-1, 0};
        glGetProgramResourceiv(kernel.program, GL_UNIFORM, static_cast<GLuint>(i), 2, props, 2, nullptr,
                               values);
        if (values[0] < 0) continue; // a member of a buffer block
        // GL reports an array under the name of its first element, such as weights[0], and a
        // stored value is looked up under exactly that name.
        Uniform u{ResourceName(kernel.program, GL_UNIFORM, static_cast<GLuint>(i)), values[0],
                  static_cast<GLenum>(values[1])};
        (u.type == GL_IMAGE_2D ? kernel.images : kernel.uniforms).push_back(std::move(u));
    }
    GLint size[3] = {1, 1, 1};
    glGetProgramiv(kernel.program, GL_COMPUTE_WORK_GROUP_SIZE, size);
    kernel.groupSize = glm::uvec3(static_cast<unsigned>(size[0]), static_cast<unsigned>(size[1]),
                                  static_cast<unsigned>(size[2]));
    glGetProgramInterfaceiv(kernel.program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &count);
    for (GLint i = 0; i < count; ++i) {
        auto index = static_cast<GLuint>(i);
        // The binding point equals the block's index and replaces a binding written in the shader.
        // Three blocks get 0, 1 and 2, so no two of them collide.
        glShaderStorageBlockBinding(kernel.program, index, index);
        kernel.blocks.push_back({ResourceName(kernel.program, GL_SHADER_STORAGE_BLOCK, index), index});
    }
}

// Sets one uniform from a stored value, converting as the declared type needs; false on a mismatch.
bool Apply(const Uniform& u, const ComputeValue& value) {
    const glm::vec4* vector = std::get_if<glm::vec4>(&value);
    const glm::mat4* matrix = std::get_if<glm::mat4>(&value);
    // Widens to double because it holds each 32-bit int and float exactly. std::get throws for a
    // vector or matrix, so the cases below test isScalar before calling this.
    auto scalar = [&]() -> double {
        if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
        if (auto i = std::get_if<int>(&value)) return *i;
        return static_cast<double>(std::get<float>(value));
    };
    bool isScalar = !vector && !matrix;
    switch (u.type) {
    case GL_BOOL:
    case GL_INT:
        if (!isScalar) return false;
        // A float loses its fraction here: 2.7 is set as 2.
        glUniform1i(u.location, static_cast<GLint>(scalar()));
        return true;
    case GL_UNSIGNED_INT:
        if (!isScalar) return false;
        // Converting a negative double straight to unsigned is undefined, so it passes through
        // long long and wraps: -1 becomes 4294967295.
        glUniform1ui(u.location, static_cast<GLuint>(static_cast<long long>(scalar())));
        return true;
    case GL_FLOAT:
        if (!isScalar) return false;
        glUniform1f(u.location, static_cast<GLfloat>(scalar()));
        return true;
    case GL_FLOAT_VEC2:
    case GL_FLOAT_VEC3:
    case GL_FLOAT_VEC4:
        if (!vector) return false;
        // Shorter vectors take the leading components of the stored vec4; the rest is ignored.
        if (u.type == GL_FLOAT_VEC2) glUniform2fv(u.location, 1, glm::value_ptr(*vector));
        if (u.type == GL_FLOAT_VEC3) glUniform3fv(u.location, 1, glm::value_ptr(*vector));
        if (u.type == GL_FLOAT_VEC4) glUniform4fv(u.location, 1, glm::value_ptr(*vector));
        return true;
    case GL_FLOAT_MAT4:
        if (!matrix) return false;
        // No transpose, since glm stores matrices column by column as GL expects.
        glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(*matrix));
        return true;
    // Types without a case, such as samplers or mat3, count as a mismatch.
    default:
        return false;
    }
}

class GlComputeProgram final : public ComputeProgram {
public:
    explicit GlComputeProgram(std::string name) : m_label("ComputeShader " + name) {}
    ~GlComputeProgram() override {
        // GL calls need a context, so once it is gone there is nothing left to delete here.
        if (!GLContext::Main()) return;
        for (Kernel& k : m_kernels)
            glDeleteProgram(k.program);
        for (auto& [block, buffer] : m_data)
            glDeleteBuffers(1, &buffer);
    }

    bool Build(const GlslSource& source, std::string& error) {
        // Stops at the first failure; buffers and kernels made so far stay in the members, where
        // the destructor finds them.
        for (const GlslData& data : source.data)
            if (!LoadData(data, error)) return false;
        for (const std::string& name : source.kernels) {
            Kernel kernel;
            kernel.name = name;
            kernel.program = BuildProgram(KernelSource(source, name), "kernel " + name, error);
            if (!kernel.program) return false;
            Introspect(kernel);
            m_kernels.push_back(std::move(kernel));
            m_names.push_back(name);
        }
        return true;
    }

    const std::vector<std::string>& Kernels() const override { return m_names; }

    // The index is a position in Kernels() and is not range checked.
    glm::uvec3 ThreadGroupSize(int kernel) const override {
        return m_kernels[static_cast<std::size_t>(kernel)].groupSize;
    }

    void Dispatch(int index, const ComputeValues& values, const BoundBuffers& buffers,
                  const BoundImages& images, glm::uvec3 groups, const ErrorSink& error) override {
        Kernel& kernel = m_kernels[static_cast<std::size_t>(index)];
        const std::string prefix = m_label + ": kernel " + kernel.name;
        if (!GLContext::Main()) {
            error(prefix + " cannot run: no OpenGL context (" + GLContext::LastError() + ")");
            return;
        }
        for (const Block& block : kernel.blocks) {
            // A block filled from a data file needs no caller buffer, and one set under the same
            // name is ignored.
            if (m_data.count(block.name)) continue;
            auto it = buffers.find(block.name);
            if (it == buffers.end() || !it->second) {
                error(prefix + " needs buffer \"" + block.name + "\", none is set");
                return;
            }
            if (it->second->released) {
                error(prefix + " cannot use buffer \"" + block.name + "\": it was released");
                return;
            }
        }
        for (const Uniform& image : kernel.images) {
            auto it = images.find(image.name);
            // A texture name of 0 counts as not set, which is what an image without GL storage
            // has.
            if (it == images.end() || !it->second || !it->second->glTexture) {
                error(prefix + " needs texture \"" + image.name + "\", none is set");
                return;
            }
        }
        // Must come before the glUniform calls, which act on the program in use.
        glUseProgram(kernel.program);
        for (std::size_t unit = 0; unit < kernel.images.size(); ++unit) {
            const Uniform& image = kernel.images[unit];
            // The unit is the image's position in the list. The format matches the RGBA32F storage
            // that ImageStorage allocates.
            glBindImageTexture(static_cast<GLuint>(unit), images.find(image.name)->second->glTexture, 0,
                               GL_FALSE, 0, GL_READ_WRITE, GL_RGBA32F);
            glUniform1i(image.location, static_cast<GLint>(unit));
        }
        for (const Uniform& u : kernel.uniforms) {
            auto it = values.find(u.name);
            // A mismatch is reported but does not stop the dispatch. A uniform with no stored
            // value, or a mismatched one, keeps what the GL program held before, possibly from an
            // earlier dispatch.
            if (it != values.end() && !Apply(u, it->second))
                error(prefix + ": the value set for \"" + u.name + "\" does not fit its type");
        }
        for (const Block& block : kernel.blocks) {
            auto data = m_data.find(block.name);
            // The lookup is dereferenced unchecked because the first loop already returned for a
            // block with no buffer.
            GLuint buffer = data != m_data.end() ? data->second : buffers.find(block.name)->second->glBuffer;
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, block.binding, buffer);
        }
        glDispatchCompute(groups.x, groups.y, groups.z);
        // Shader writes to buffers and images are not ordered against later GL commands; without
        // the barrier a following dispatch or draw could read old contents.
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
        glUseProgram(0);
    }

private:
    bool LoadData(const GlslData& data, std::string& error) {
        // ReadText is reached only for an existing resource, so a missing and an unreadable file
        // give the same error.
        std::optional<std::string> text =
            Resources::Exists(data.path) ? Resources::ReadText(data.path) : std::nullopt;
        if (!text) {
            error = "no data file \"" + data.path + "\" for block " + data.block;
            return false;
        }
        std::string why;
        std::optional<std::vector<float>> values = ParseFloatList(*text, why);
        // An empty list is refused too, with its own message, since it would leave the block
        // without storage.
        if (!values || values->empty()) {
            error = "data file \"" + data.path + "\": " + (values ? "holds no numbers" : why);
            return false;
        }
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
        // The floats are packed without gaps, 1000 numbers taking 4000 bytes, so the shader's
        // block has to be laid out as a tight float array.
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(values->size() * sizeof(float)),
                     values->data(), GL_STATIC_DRAW);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
        m_data.insert_or_assign(data.block, buffer);
        return true;
    }

    std::string m_label;
    std::map<std::string, GLuint> m_data; // blocks filled from data files
    // m_kernels and m_names grow together, so one index addresses the same kernel in both.
    std::vector<Kernel> m_kernels;
    std::vector<std::string> m_names;
};

} // namespace

// Returns null with the error set on failure. The name Blur would load shaders/compute/Blur.comp.
std::unique_ptr<ComputeProgram> LoadGlProgram(std::string_view name, std::string& error) {
    if (!GLContext::Main()) {
        error = "no OpenGL context (" + GLContext::LastError() + ")";
        return nullptr;
    }
    std::optional<GlslSource> source =
        ReadGlslSource("shaders/compute/" + std::string(name) + ".comp", error);
    if (!source) return nullptr;
    auto program = std::make_unique<GlComputeProgram>(std::string(name));
    // Returning here destroys the partly built program and with it the GL objects it had
    // collected.
    if (!program->Build(*source, error)) return nullptr;
    return program;
}

} // namespace Host::Detail
