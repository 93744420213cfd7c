/*
 * Pins down how materials hold typed values and what is derived from them: shader feature bits,
 * render queue, render state and the copies that renderers make. Shaders are built from short
 * inline sources whose `//!` lines declare features, queue and blending, so no shader files are
 * needed. Feature bits are checked with a material alone, a property block alone and both
 * together.
 */
#include "host/render/Material.h"
#include "host/LogCapture.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Host;

namespace {

TEST(MaterialTest, PropertiesReadBackAsTheirTypeAndAsZeroOtherwise) {
    Material m;
    m.SetFloat("_Glossiness", 0.5f);
    m.SetColor("_Color", {1, 0, 0, 1});
    m.SetVector("FogParam", {1, 2, 3, 0.15f});
    m.SetInt("_Count", 3);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.GetInt("_Count"), 3);
    EXPECT_EQ(m.GetVector("FogParam"), Vector4(1, 2, 3, 0.15f));
    EXPECT_EQ(m.GetVector("_Color"), Vector4(1, 0, 0, 1)); // a colour reads as a vector too
    // Reading a vector as a float gives zero, not its first component.
    EXPECT_EQ(m.GetFloat("FogParam"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Color"), nullptr);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 1}));
    // A material with no colour set and no shader reads as opaque white.
    EXPECT_EQ(Material().color(), (Color{1, 1, 1, 1}));
}

// A feature is off only where its code would change nothing: no texture, or a zero factor.
TEST(MaterialTest, ShaderFeaturesAreOnUnlessTheirValueMakesThemANoOp) {
    // Bits follow the order of the feature lines: AR_TEX is bit 0 and AR_K is bit 1. Because _K
    // defaults to 1 in the source, a material that sets nothing gives 0b10.
    auto shader =
        Shader::FromSource("F", "#version 430 core\nvoid main() {}\n",
                           "#version 430 core\n//! feature AR_TEX _Tex\n//! feature AR_K _K\n"
                           "uniform sampler2D _Tex;\nuniform vec4 _K = vec4(1.0);\nvoid main() {}\n");
    auto texture = std::make_shared<Texture2D>(2, 2);
    struct Case {
        const char* what;
        std::function<void(MaterialProperties&)> set;
        std::uint32_t bits;
    };
    const Case cases[] = {
        {"nothing set", [](MaterialProperties&) {}, 0b10},
        {"texture", [&](MaterialProperties& m) { m.SetTexture("_Tex", texture); }, 0b11},
        {"no texture", [](MaterialProperties& m) { m.SetTexture("_Tex", nullptr); }, 0b10},
        {"a number in the texture's place", [](MaterialProperties& m) { m.SetFloat("_Tex", 1); }, 0b10},
        {"zero number", [](MaterialProperties& m) { m.SetFloat("_K", 0); }, 0b00},
        {"number", [](MaterialProperties& m) { m.SetFloat("_K", -0.5f); }, 0b10},
        {"zero colour",
         [](MaterialProperties& m) {
             // All four components must be zero to switch the feature off. The opaque black case
             // below differs only in its alpha of 1, and that keeps it on.
             m.SetColor("_K", {0, 0, 0, 0});
         },
         0b00},
        {"black opaque colour",
         [](MaterialProperties& m) {
             m.SetColor("_K", {0, 0, 0, 1});
         },
         0b10},
        {"zero vector", [](MaterialProperties& m) { m.SetVector("_K", Vector4(0)); }, 0b00},
        {"matrix", [](MaterialProperties& m) { m.SetMatrix("_K", Matrix4x4(0.0f)); }, 0b10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Material m(shader);
        c.set(m);
        EXPECT_EQ(ShaderFeatures(*shader, &m, nullptr), c.bits);
        // A property block's value wins over the material's.
        MaterialPropertyBlock block;
        // The setters take the common MaterialProperties type, so one case can fill a material and
        // a block alike.
        c.set(block);
        EXPECT_EQ(ShaderFeatures(*shader, nullptr, &block), c.bits);
        // This material alone would give 0b01, with a texture and a zero _K. A bit can therefore
        // differ from that only through the block.
        Material opposite(shader);
        opposite.SetTexture("_Tex", texture);
        opposite.SetFloat("_K", 0);
        std::uint32_t fromBlock = ShaderFeatures(*shader, &opposite, &block);
        // Each property is decided separately. When the block sets just _K to -0.5, bit 1 comes on
        // from the block and bit 0 stays on from the material's texture, giving 0b11.
        EXPECT_EQ(fromBlock & 1u, block.HasProperty("_Tex") ? c.bits & 1u : 1u);
        EXPECT_EQ(fromBlock & 2u, block.HasProperty("_K") ? c.bits & 2u : 0u);
    }
}

TEST(MaterialTest, QueueAndStateComeFromTheShaderUnlessSet) {
    auto shader =
        Shader::FromSource("T", "#version 430 core\nvoid main() {}\n",
                           "#version 430 core\n//! queue Transparent\n//! blend alpha\nvoid main() {}\n");
    Material m(shader);
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(m.renderState().blend, BlendMode::Alpha);
    m.setRenderQueue(2100);
    // The set state replaces the shader's as a whole: a default one has opaque blending, and the
    // shader's alpha blending no longer shows.
    m.setRenderState({});
    EXPECT_EQ(m.renderQueue(), 2100);
    EXPECT_EQ(m.renderState().blend, BlendMode::Opaque);
    // With no shader to ask, the queue falls back to Geometry.
    EXPECT_EQ(Material().renderQueue(), RenderQueue::Geometry);
}

TEST(MaterialTest, MissingShaderLogsOnceForAllMaterialsOfIt) {
    LogCapture log;
    // Both materials fail the same lookup, yet only one error may appear, so a scene with many
    // such objects does not flood the log.
    Material a("NoSuchShader"), b("NoSuchShader");
    EXPECT_EQ(a.shader(), nullptr);
    ASSERT_EQ(log.Texts(LogType::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogType::Error)[0].find("NoSuchShader"), std::string::npos);
}

TEST(MaterialTest, RendererMaterialIsItsOwnInstanceMadeOnce) {
    auto shared = std::make_shared<Material>();
    shared->setColor({0, 1, 0, 1});
    auto* a = SceneObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = SceneObject::Create("b")->AddComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // The first call to material() copies the shared material and keeps the copy. Later calls must
    // return that same object, or changes made through an earlier pointer would be lost.
    auto instance = a->material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(a->material(), instance);
    instance->setColor({1, 0, 0, 1});
    EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1}));
    // The copy made for one renderer leaves the other on the shared material.
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Assigning a material gives the renderer a copy of it.
    b->setMaterial(shared);
    EXPECT_NE(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    // A renderer with no material has nothing to copy, so callers must expect null.
    EXPECT_EQ(SceneObject::Create("c")->AddComponent<MeshRenderer>()->material(), nullptr);
}

} // namespace
