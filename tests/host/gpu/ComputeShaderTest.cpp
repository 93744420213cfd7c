// ComputeShader on the CPU backend, the backend choice and the GLSL source preparation (no GL needed).
#include "TestContent.h"

#include "host/World.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"
#include "host/gpu/CpuKernels.h"
#include "host/gpu/GlslSource.h"

#include "host/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Host;

// ---- a C++ kernel that reports what it was given -------------------------------------------------

struct Echo {
    int groups;
    int flag;
    int number;
    float value;
    glm::vec4 vector;
    glm::mat4 matrix;
    int unset;
};

int echoRuns = 0;

const CpuKernelRegistration echoKernel{"ComputeShaderTestEcho", "Report",
                                       [](const CpuKernelArgs& args, glm::uvec3 groups) {
                                           std::span<Echo> out = args.Buffer<Echo>("result");
                                           if (args.Failed()) return;
                                           ++echoRuns;
                                           out[0] = {static_cast<int>(groups.x * groups.y * groups.z),
                                                     args.Bool("flag"),
                                                     args.Int("number"),
                                                     args.Float("value"),
                                                     args.Vector("vector"),
                                                     args.Matrix("matrix"),
                                                     args.Int("never set")};
                                       }};
const CpuKernelRegistration secondKernel{"ComputeShaderTestEcho", "Other",
                                         [](const CpuKernelArgs&, glm::uvec3) {}};

std::vector<std::string> Errors(const LogCapture& log) {
    return log.Texts(LogType::Error);
}

TEST(ComputeShader, CpuKernelsGetTheParametersAndGroups) {
    auto shader = ComputeShader::Load("ComputeShaderTestEcho", ComputeBackend::Cpu);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->backend(), ComputeBackend::Cpu);
    int kernel = shader->FindKernel("Report");
    EXPECT_EQ(kernel, 0);
    EXPECT_EQ(shader->FindKernel("Other"), 1);
    ComputeBuffer result(1, sizeof(Echo), ComputeBackend::Cpu);
    shader->SetBuffer(kernel, "result", result);
    shader->SetBool("flag", true);
    shader->SetInt("number", -12);
    shader->SetFloat("value", 2.5f);
    shader->SetVector("vector", {1, 2, 3, 4});
    glm::mat4 m(0.0f);
    m[3][1] = 7.0f;
    shader->SetMatrix("matrix", m);
    shader->Dispatch(kernel, 3, 2, 1);

    Echo echo{};
    result.GetData(std::span<Echo>(&echo, 1));
    EXPECT_EQ(echo.groups, 6);
    EXPECT_EQ(echo.flag, 1);
    EXPECT_EQ(echo.number, -12);
    EXPECT_EQ(echo.value, 2.5f);
    EXPECT_EQ(echo.vector, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(echo.matrix, m);
    EXPECT_EQ(echo.unset, 0);
}

TEST(ComputeShader, MissingShadersAndKernelsLogOneErrorNamingThem) {
    {
        LogCapture log;
        EXPECT_EQ(ComputeShader::Load("NoSuchShader", ComputeBackend::Cpu), nullptr);
        ASSERT_EQ(Errors(log).size(), 1u);
        EXPECT_NE(Errors(log)[0].find("\"NoSuchShader\""), std::string::npos);
    }
    auto shader = ComputeShader::Load("ComputeShaderTestEcho", ComputeBackend::Cpu);
    LogCapture log;
    EXPECT_FALSE(shader->HasKernel("Missing"));
    EXPECT_TRUE(log.lines.empty()); // asking is quiet
    EXPECT_EQ(shader->FindKernel("Missing"), -1);
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_EQ(Errors(log)[0], "ComputeShader ComputeShaderTestEcho: no kernel \"Missing\"");
}

TEST(ComputeShader, DispatchProblemsAreLoggedOncePerShader) {
    auto shader = ComputeShader::Load("ComputeShaderTestEcho", ComputeBackend::Cpu);
    int kernel = shader->FindKernel("Report");
    echoRuns = 0;
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        shader->Dispatch(kernel, 1, 1, 1); // no "result" buffer bound
        shader->Dispatch(-1, 1, 1, 1);
        shader->Dispatch(kernel, 70000, 1, 1);
        shader->Dispatch(kernel, 1, -1, 1);
    }
    std::vector<std::string> errors = Errors(log);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("\"result\": none is set"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("kernel handle -1"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Dispatch(70000, 1, 1)"), std::string::npos) << errors[2];
    EXPECT_EQ(echoRuns, 0);

    ComputeBuffer result(1, sizeof(Echo), ComputeBackend::Cpu);
    shader->SetBuffer(kernel, "result", result);
    shader->Dispatch(kernel, 0, 1, 1); // nothing to run
    EXPECT_EQ(echoRuns, 0);
    shader->Dispatch(kernel, 1, 1, 1);
    EXPECT_EQ(echoRuns, 1);
    result.Release(); // the shader still holds it
    shader->Dispatch(kernel, 1, 1, 1);
    EXPECT_EQ(echoRuns, 1);
    EXPECT_NE(Errors(log).back().find("it was released"), std::string::npos);
}

TEST(ComputeShader, BuffersOfTheWrongShapeAreRefused) {
    auto shader = ComputeShader::Load("ComputeShaderTestEcho", ComputeBackend::Cpu);
    int kernel = shader->FindKernel("Report");
    echoRuns = 0;
    LogCapture log;
    ComputeBuffer narrow(4, 16, ComputeBackend::Cpu); // not an Echo per element
    shader->SetBuffer(kernel, "result", narrow);
    shader->Dispatch(kernel, 1, 1, 1);
    EXPECT_EQ(echoRuns, 0);
    ASSERT_EQ(Errors(log).size(), 1u);
    EXPECT_NE(Errors(log)[0].find("stride is 16 bytes"), std::string::npos);

    ComputeBuffer released(1, sizeof(Echo), ComputeBackend::Cpu);
    released.Release();
    shader->SetBuffer(kernel, "result", released);
    EXPECT_NE(Errors(log).back().find("SetBuffer(\"result\")"), std::string::npos);
    shader->SetBuffer(5, "result", narrow);
    EXPECT_NE(Errors(log).back().find("kernel handle 5"), std::string::npos);
}

// ---- the backend choice ------------------------------------------------------------------------

struct ScopedEnv {
    explicit ScopedEnv(const char* value) {
        if (const char* old = std::getenv("ATOMROOM_KERNEL")) saved = old;
        if (value)
            setenv("ATOMROOM_KERNEL", value, 1);
        else
            unsetenv("ATOMROOM_KERNEL");
    }
    ~ScopedEnv() {
        if (saved)
            setenv("ATOMROOM_KERNEL", saved->c_str(), 1);
        else
            unsetenv("ATOMROOM_KERNEL");
    }
    std::optional<std::string> saved;
};

TEST(ComputeShader, BackendFollowsTheSettingThenTheEnvironment) {
    {
        ScopedEnv env("cpu");
        ComputeBackend::Select(ComputeBackend::Auto);
        EXPECT_EQ(ComputeBackend::Active(), ComputeBackend::Cpu);
        auto shader = ComputeShader::Load("ComputeShaderTestEcho");
        ASSERT_TRUE(shader);
        EXPECT_EQ(shader->backend(), ComputeBackend::Cpu);
        EXPECT_EQ(ComputeBuffer(1, 4).backend(), ComputeBackend::Cpu);
    }
    {
        ScopedEnv env("gl");
        ComputeBackend::Select(ComputeBackend::Cpu); // the setting wins
        EXPECT_EQ(ComputeBackend::Active(), ComputeBackend::Cpu);
    }
    {
        ScopedEnv env("vulkan");
        LogCapture log;
        ComputeBackend::Select(ComputeBackend::Auto);
        ComputeBackend::Kind active = ComputeBackend::Active();
        EXPECT_TRUE(active == ComputeBackend::Gl || active == ComputeBackend::Cpu);
        ASSERT_FALSE(log.Texts(LogType::Warning).empty());
        EXPECT_NE(log.Texts(LogType::Warning)[0].find("ATOMROOM_KERNEL=\"vulkan\""), std::string::npos);
    }
    World::Reset();
    EXPECT_EQ(ComputeBackend::Selected(), ComputeBackend::Auto);
}

// Without any OpenGL driver a wish for GL falls back to the CPU, said once (a fresh process, so the
// driver search sees the environment).
TEST(ComputeShader, WithoutOpenGLKernelsRunOnTheCpu) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json", 1);
            setenv("__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent", 1);
            LogCapture log;
            ComputeBackend::Select(ComputeBackend::Gl);
            bool cpu = ComputeBackend::Active() == ComputeBackend::Cpu &&
                       ComputeBackend::Active() == ComputeBackend::Cpu && ComputeBuffer(1, 4).IsValid();
            int fallbacks = 0;
            for (const std::string& w : log.Texts(LogType::Warning))
                fallbacks += w.find("kernels run on the CPU") != std::string::npos;
            std::exit(cpu && fallbacks == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- GLSL sources ------------------------------------------------------------------------------

TEST(ComputeShader, GlslSourcesExpandIncludesAndCollectKernelsAndData) {
    TestContent content;
    content.Write("shaders/compute/Two.comp", "#version 430\n"
                                              "#pragma kernel First\n"
                                              "  #  pragma kernel Second\n"
                                              "#pragma data table \"lib/Table.inc\"\n"
                                              "#include \"lib/Common.glsl\"\n"
                                              "void First() {}\n");
    content.Write("shaders/compute/lib/Common.glsl", "#include \"Deeper.glsl\"\nconst int A = 1;\n");
    content.Write("shaders/compute/lib/Deeper.glsl", "const int B = 2;\n");
    std::string error;
    auto source = Detail::ReadGlslSource("shaders/compute/Two.comp", error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->kernels, (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(source->data.size(), 1u);
    EXPECT_EQ(source->data[0].block, "table");
    EXPECT_EQ(source->data[0].path, "shaders/compute/lib/Table.inc");
    EXPECT_EQ(source->files,
              (std::vector<std::string>{"shaders/compute/Two.comp", "shaders/compute/lib/Common.glsl",
                                        "shaders/compute/lib/Deeper.glsl"}));
    EXPECT_NE(
        source->text.find("#line 1 1\n#line 1 2\nconst int B = 2;\n#line 2 1\nconst int A = 1;\n#line 6 0\n"),
        std::string::npos)
        << source->text;

    std::string second = Detail::KernelSource(*source, "Second");
    EXPECT_EQ(
        second.rfind(
            "#version 430\n#define KERNEL_Second 1\n#define Second main\n#line 2 0\n\n\n\n#line 1 1\n", 0),
        0u)
        << second;
}

TEST(ComputeShader, BadGlslSourcesSayWhy) {
    TestContent content;
    const struct {
        const char* name;
        const char* text;
        const char* why;
    } cases[] = {
        {"NoKernel", "#version 430\nvoid main() {}\n", "declares no kernel"},
        {"NoVersion", "#pragma kernel K\nvoid K() {}\n", "no #version line"},
        {"BadName", "#version 430\n#pragma kernel 3D\n", "cannot name a kernel"},
        {"MainName", "#version 430\n#pragma kernel main\n", "cannot name a kernel"},
        {"Missing", "#version 430\n#include \"Nowhere.glsl\"\n", "no file \"shaders/compute/Nowhere.glsl\""},
        {"Circle", "#version 430\n#include \"Circle.comp\"\n", "includes itself"},
        {"Unquoted", "#version 430\n#include <x.glsl>\n", "quoted file name"},
        {"Escape", "#version 430\n#include \"../../../secret\"\n", "no file"},
    };
    for (const auto& c : cases) {
        content.Write(std::string("shaders/compute/") + c.name + ".comp", c.text);
        std::string error;
        EXPECT_FALSE(Detail::ReadGlslSource(std::string("shaders/compute/") + c.name + ".comp", error))
            << c.name;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ComputeShader, DataFilesAreFloatListsWithComments) {
    std::string error;
    auto values = Detail::ParseFloatList("// head\n1.5f, -2e-3,\n/* x,y */ 3 ,4.0F,\n", error);
    ASSERT_TRUE(values) << error;
    EXPECT_EQ(*values, (std::vector<float>{1.5f, -2e-3f, 3.0f, 4.0f}));
    EXPECT_FALSE(Detail::ParseFloatList("1.0, 2.0x", error));
    EXPECT_NE(error.find("\"2.0x\""), std::string::npos);
    EXPECT_FALSE(Detail::ParseFloatList("1.0 /* open", error));
    EXPECT_FALSE(Detail::ParseFloatList("1 / 2", error));
}

} // namespace
