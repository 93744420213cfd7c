// ComputeShader on OpenGL: GLSL kernels from the content folder, parameters, data blocks, errors.
#include "TestContent.h"

#include "host/gl/GLContext.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"

#include "host/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace Host;

// Each test gets its own TestContent to write shader files into. The skip in SetUp keeps the test
// body from running, so the bodies create Gl buffers and shaders without checking for a context
// themselves.
class ComputeShaderGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GLContext::Available()) GTEST_SKIP() << "no OpenGL context: " << GLContext::LastError();
    }
    TestContent content;
};

// Two kernels sharing the parameters; each writes what it sees.
constexpr const char* ECHO = R"(#version 430
#pragma kernel Scalars
#pragma kernel Shapes
layout(local_size_x = 1) in;
layout(std430) buffer result { float values[]; };
uniform bool flag;
uniform int number;
uniform uint count;
uniform float value;
uniform vec3 direction;
uniform vec4 colour;
uniform mat4 matrix;

void Scalars() {
    uint i = gl_WorkGroupID.x + gl_NumWorkGroups.x * gl_WorkGroupID.y;
    values[i] = float(i) + (flag ? 1000.0 : 0.0) + float(number) * 10.0 + float(count) * 0.5 + value;
}

void Shapes() {
    values[0] = direction.z;
    values[1] = colour.w;
    values[2] = matrix[3][1];
}
)";

// Copies the first n floats back from the buffer. n may be smaller than the buffer: the tests
// below read one or three floats out of six.
std::vector<float> ReadFloats(const ComputeBuffer& b, int n) {
    std::vector<float> out(static_cast<std::size_t>(n));
    b.GetData(std::span<float>(out));
    return out;
}

TEST_F(ComputeShaderGL, KernelsRunWithTheShadersParameters) {
    content.Write("shaders/compute/Echo.comp", ECHO);
    // Capturing starts before the load, so the final check that no line was logged covers loading,
    // setting parameters and all dispatches.
    LogCapture log;
    auto shader = ComputeShader::Load("Echo", ComputeBackend::Gl);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->backend(), ComputeBackend::Gl);
    int scalars = shader->FindKernel("Scalars");
    int shapes = shader->FindKernel("Shapes");
    ASSERT_EQ(scalars, 0);
    ASSERT_EQ(shapes, 1);
    ComputeBuffer out(6, 4, ComputeBackend::Gl);
    // Buffers are bound per kernel, so the same one is set twice. Shapes then overwrites the first
    // three values that Scalars left.
    shader->SetBuffer(scalars, "result", out);
    shader->SetBuffer(shapes, "result", out);
    shader->SetBool("flag", true);
    shader->SetInt("number", 2);
    // The shader declares count as uint, so this also covers SetInt on an unsigned parameter.
    shader->SetInt("count", 3);
    shader->SetFloat("value", 0.25f);
    // With a local size of 1, 3 x 2 groups give i = x + 3 * y, which is 0 to 5 and fills all six
    // floats. Each value is i + 1000 + 2 * 10 + 3 * 0.5 + 0.25, so the first is 1021.75. These
    // sums are exact in binary, which is why plain equality works.
    shader->Dispatch(scalars, 3, 2, 1);
    EXPECT_EQ(ReadFloats(out, 6),
              (std::vector<float>{1021.75f, 1022.75f, 1023.75f, 1024.75f, 1025.75f, 1026.75f}));

    // Only the flag is set again; the other parameters must keep their values, giving 20 + 1.5 +
    // 0.25 = 21.75.
    shader->SetBool("flag", false);
    shader->Dispatch(scalars, 1, 1, 1); // parameters changed between dispatches
    EXPECT_EQ(ReadFloats(out, 1)[0], 21.75f);

    glm::mat4 m(1.0f);
    // Both glm and GLSL index by column first, so the shader's matrix[3][1] must read this -4. A
    // transposed upload would give 0.
    m[3][1] = -4.0f;
    shader->SetVector("direction", {1, 2, 3, 4}); // a vec3 takes x, y, z
    shader->SetVector("colour", {5, 6, 7, 8});
    shader->SetMatrix("matrix", m);
    shader->Dispatch(shapes, 1, 1, 1);
    EXPECT_EQ(ReadFloats(out, 3), (std::vector<float>{3.0f, 8.0f, -4.0f}));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ComputeShaderGL, DataBlocksAreFilledFromTheirFiles) {
    content.Write("shaders/compute/Table.comp", R"(#version 430
#pragma kernel Copy
#pragma data table "Table.inc"
layout(local_size_x = 1) in;
layout(std430) readonly buffer table { float entries[]; };
layout(std430) buffer result { float values[]; };
void Copy() { values[gl_WorkGroupID.x] = entries[gl_WorkGroupID.x] + float(entries.length()); }
)");
    // The data mixes a comment line, an f suffix, an exponent and a negative number, so the parser
    // has to cope with each of them.
    content.Write("shaders/compute/Table.inc", "// three numbers\n0.1f, 2.5e+00f, -3.0f\n");
    auto shader = ComputeShader::Load("Table", ComputeBackend::Gl);
    ASSERT_TRUE(shader);
    ComputeBuffer out(3, 4, ComputeBackend::Gl);
    shader->SetBuffer(0, "result", out);
    shader->Dispatch(0, 3, 1, 1);
    // The kernel adds entries.length() to each entry, so the results also prove that the block
    // holds exactly three floats: 2.5 + 3 = 5.5 and -3 + 3 = 0.
    EXPECT_EQ(ReadFloats(out, 3), (std::vector<float>{0.1f + 3.0f, 5.5f, 0.0f}));
}

TEST_F(ComputeShaderGL, ShadersThatDoNotBuildLogWhy) {
    content.Write("shaders/compute/Broken.comp", "#version 430\n#pragma kernel K\nvoid K() { nonsense; }\n");
    content.Write("shaders/compute/NoData.comp",
                  "#version 430\n#pragma kernel K\n#pragma data t \"No.inc\"\n");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"Broken", "kernel K does not compile"},
                 {"NoData", "no data file \"shaders/compute/No.inc\""},
                 {"Absent", "no file \"shaders/compute/Absent.comp\""}};
    for (const auto& c : cases) {
        // A fresh capture per case keeps the count of one error specific to that shader.
        LogCapture log;
        EXPECT_EQ(ComputeShader::Load(c.name, ComputeBackend::Gl), nullptr) << c.name;
        ASSERT_EQ(log.Texts(LogType::Error).size(), 1u) << c.name;
        const std::string text = log.Texts(LogType::Error)[0];
        EXPECT_NE(text.find(std::string("\"") + c.name + "\" (gl)"), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
    }
}

TEST_F(ComputeShaderGL, DispatchProblemsAreLoggedOnce) {
    content.Write("shaders/compute/Echo.comp", ECHO);
    auto shader = ComputeShader::Load("Echo", ComputeBackend::Gl);
    ASSERT_TRUE(shader);
    LogCapture log;
    ComputeBuffer cpu(6, 4, ComputeBackend::Cpu);
    shader->SetBuffer(0, "result", cpu); // the wrong backend: refused
    for (int frame = 0; frame < 3; ++frame)
        shader->Dispatch(0, 1, 1, 1);            // so nothing is bound
    shader->SetVector("value", glm::vec4(1.0f)); // a float parameter given a vector
    // A buffer of the right backend ends the missing-buffer problem, so the second loop can add
    // only the type error.
    ComputeBuffer out(6, 4, ComputeBackend::Gl);
    shader->SetBuffer(0, "result", out);
    for (int frame = 0; frame < 3; ++frame)
        shader->Dispatch(0, 1, 1, 1);
    std::vector<std::string> errors = log.Texts(LogType::Error);
    // Seven faulty or repeated steps must yield three errors, in the order the problems arose. The
    // assertion also guards the indexing below.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("made for the cpu backend"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("needs buffer \"result\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("\"value\" does not fit its type"), std::string::npos) << errors[2];
}

} // namespace
