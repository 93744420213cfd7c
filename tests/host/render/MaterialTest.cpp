#include "host/render/Material.h"
#include "host/LogCapture.h"
#include "host/Transform.h"
#include "host/render/MeshRenderer.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(m.GetFloat("FogParam"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Color"), nullptr);
    EXPECT_FALSE(m.HasProperty("_Missing"));
    EXPECT_EQ(m.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Material().color(), (Color{1, 1, 1, 1}));
}

TEST(MaterialTest, QueueAndStateComeFromTheShaderUnlessSet) {
    auto shader =
        Shader::FromSource("T", "#version 430 core\nvoid main() {}\n",
                           "#version 430 core\n//! queue Transparent\n//! blend alpha\nvoid main() {}\n");
    Material m(shader);
    EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(m.renderState().blend, BlendMode::Alpha);
    m.setRenderQueue(2100);
    m.setRenderState({});
    EXPECT_EQ(m.renderQueue(), 2100);
    EXPECT_EQ(m.renderState().blend, BlendMode::Opaque);
    EXPECT_EQ(Material().renderQueue(), RenderQueue::Geometry);
}

TEST(MaterialTest, MissingShaderLogsOnceForAllMaterialsOfIt) {
    LogCapture log;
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
    auto instance = a->material();
    EXPECT_NE(instance, shared);
    EXPECT_EQ(a->material(), instance);
    instance->setColor({1, 0, 0, 1});
    EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // Assigning a material gives the renderer a copy of it.
    b->setMaterial(shared);
    EXPECT_NE(b->sharedMaterial(), shared);
    EXPECT_EQ(b->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(SceneObject::Create("c")->AddComponent<MeshRenderer>()->material(), nullptr);
}

} // namespace
