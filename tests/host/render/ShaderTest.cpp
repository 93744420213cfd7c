#include "host/render/Shader.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

using namespace Host;

namespace {

TEST(ShaderTest, DirectivesSetTheDrawState) {
    LogCapture log;
    auto s = Shader::FromSource("D", "#version 430 core\n//! cull off\nvoid main() {}\n",
                                "#version 430 core\n//! queue 2600\n//! zwrite off\n//! ztest always\n"
                                "//! blend additive\n//! sparkle on\nvoid main() {}\n");
    EXPECT_EQ(s->renderQueue(), 2600);
    EXPECT_EQ(s->state().cull, CullMode::Off);
    EXPECT_FALSE(s->state().zWrite);
    EXPECT_EQ(s->state().zTest, CompareFunction::Always);
    EXPECT_EQ(s->state().blend, BlendMode::Additive);
    ASSERT_EQ(log.Texts(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Warning)[0].find("sparkle"), std::string::npos);
}

TEST(ShaderTest, IncludesAreInlinedFromTheShaderFolder) {
    auto s = Shader::Find("Standard");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexSource().find("#include"), std::string::npos);
    EXPECT_NE(s->vertexSource().find("ar_ObjectToWorld"), std::string::npos);
    EXPECT_TRUE(s->isSupported());
    EXPECT_EQ(Shader::Find("Standard"), s);
}

TEST(ShaderTest, MissingFilesLogOneErrorNamingTheShader) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_EQ(Shader::Find("../shaders/Standard"), nullptr); // never leaves the shader folder
    auto errors = log.Texts(LogType::Error);
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Nope\""), std::string::npos);
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(), [](auto& e) { return e.find("\"Nope\"") != e.npos; }), 1);
}

TEST(ShaderTest, MissingIncludeMakesTheShaderUnsupported) {
    LogCapture log;
    auto s = Shader::FromSource("I", "#version 430 core\n#include \"Absent.glsl\"\nvoid main() {}\n",
                                "#version 430 core\nvoid main() {}\n");
    EXPECT_FALSE(s->isSupported());
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("Absent.glsl"), std::string::npos);
}

} // namespace
