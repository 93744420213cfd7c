/*
 * Checks how the text of two shader stages turns into draw state, variants and final source, and
 * what is logged when something is missing. Some cases hand FromSource a vertex and a fragment
 * string, while others go through Find, which looks shaders up by name. Cases that count messages
 * create their LogCapture before the shader, because the messages come while it is being loaded.
 */
#include "host/render/Shader.h"
#include "host/LogCapture.h"

#include <gtest/gtest.h>

using namespace Host;

namespace {

TEST(ShaderTest, DirectivesSetTheDrawState) {
    LogCapture log;
    // Directives from both stages end up in one state: cull comes from the vertex text, the rest
    // from the fragment text.
    auto s = Shader::FromSource("D", "#version 430 core\n//! cull off\nvoid main() {}\n",
                                "#version 430 core\n//! queue 2600\n//! zwrite off\n//! ztest always\n"
                                "//! blend additive\n//! sparkle on\nvoid main() {}\n");
    EXPECT_EQ(s->renderQueue(), 2600);
    EXPECT_EQ(s->state().cull, CullMode::Off);
    EXPECT_FALSE(s->state().zWrite);
    EXPECT_EQ(s->state().zTest, CompareFunction::Always);
    EXPECT_EQ(s->state().blend, BlendMode::Additive);
    // ASSERT rather than EXPECT, since the next line indexes the first message and must not run on
    // an empty list.
    ASSERT_EQ(log.Texts(LogType::Warning).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Warning)[0].find("sparkle"), std::string::npos);
}

TEST(ShaderTest, VariantsDefineTheLightCountAndTheFeaturesAfterTheVersionLine) {
    LogCapture log;
    auto s = Shader::FromSource("V", "#version 430 core\nvoid main() {}\n",
                                "#version 430 core\n//! lights compiled\n//! feature AR_TEX _Tex\n"
                                "//! feature AR_GLOSS _Gloss\n//! feature AR_TEX _Tex\n//! feature AR_BAD\n"
                                "uniform sampler2D _Tex;\nuniform float _Gloss;\nvoid main() {}\n");
    ASSERT_EQ(s->features().size(), 2u); // repeated in a stage or in both: one feature
    // Features keep the order of first mention, so AR_TEX is bit 0 and AR_GLOSS bit 1; the
    // sampler2D uniform makes the first a texture feature.
    EXPECT_TRUE(s->features()[0].texture);
    EXPECT_FALSE(s->features()[1].texture);
    EXPECT_TRUE(s->compilesLightCount());
    ASSERT_EQ(log.Texts(LogType::Warning).size(), 1u); // the feature without a property
    EXPECT_NE(log.Texts(LogType::Warning)[0].find("AR_BAD"), std::string::npos);

    // With two features only bits 0 and 1 count: 0b110 loses bit 2 and leaves 0b10, AR_GLOSS
    // alone.
    ShaderVariant v = s->Variant(3, 0b110); // bits past the features are dropped
    EXPECT_EQ(v.lightCount, 3);
    EXPECT_EQ(v.features, 0b10u);
    std::string fragment = s->FragmentSource(v);
    EXPECT_EQ(fragment.rfind("#version 430 core\n#define AR_LIGHT_COUNT 3\n#define AR_GLOSS\n#line 2\n", 0),
              0u)
        << fragment;
    EXPECT_EQ(fragment.find("#define AR_TEX"), std::string::npos);
    EXPECT_NE(s->Variant(0, 0), s->Variant(1, 0));

    // Without the directives a shader has one program, from its sources as they stand.
    auto plain = Shader::FromSource("P", "#version 430 core\nvoid main() {}\n",
                                    "#version 430 core\nuniform sampler2D _Tex;\nvoid main() {}\n");
    EXPECT_EQ(plain->Variant(2, 0xff), ShaderVariant{});
    EXPECT_EQ(plain->FragmentSource(plain->Variant(2, 0xff)), plain->fragmentSource());
}

TEST(ShaderTest, IncludesAreInlinedFromTheShaderFolder) {
    auto s = Shader::Find("Standard");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->vertexSource().find("#include"), std::string::npos);
    EXPECT_NE(s->vertexSource().find("ar_ObjectToWorld"), std::string::npos);
    EXPECT_TRUE(s->isSupported());
    // The same pointer comes back, so a second lookup does not build another shader.
    EXPECT_EQ(Shader::Find("Standard"), s);
}

TEST(ShaderTest, MissingFilesLogOneErrorNamingTheShader) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    EXPECT_EQ(Shader::Find("../shaders/Standard"), nullptr); // never leaves the shader folder
    auto errors = log.Texts(LogType::Error);
    // One error for "Nope" despite two lookups, and at least one more for the path outside the
    // folder.
    ASSERT_GE(errors.size(), 2u);
    EXPECT_NE(errors[0].find("\"Nope\""), std::string::npos);
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(), [](auto& e) { return e.find("\"Nope\"") != e.npos; }), 1);
}

TEST(ShaderTest, MissingIncludeMakesTheShaderUnsupported) {
    LogCapture log;
    auto s = Shader::FromSource("I", "#version 430 core\n#include \"Absent.glsl\"\nvoid main() {}\n",
                                "#version 430 core\nvoid main() {}\n");
    // FromSource still returns an object here, so callers must ask isSupported rather than test
    // for null.
    EXPECT_FALSE(s->isSupported());
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("Absent.glsl"), std::string::npos);
}

} // namespace
