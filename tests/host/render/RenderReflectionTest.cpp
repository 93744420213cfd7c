// Render components through the reflection registry: clones share meshes and materials, files set them.
#include "host/Reflect.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace Host;

namespace {

// Sets one field as a file would: looks up the component's class, finds the field by name, casts
// to the concrete type and lets the field's loader parse the JSON. An unregistered class and an
// unknown field both give "no field"; otherwise the loader's result is returned, with its message
// in error.
bool Load(Component* c, const char* field, const nlohmann::json& value, std::string& error) {
    const Reflect::ClassInfo* info = Reflect::Registry::Of(c);
    const Reflect::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) {
        error = "no field";
        return false;
    }
    return f->load(info->cast(c), value, nullptr, error);
}

TEST(RenderReflectionTest, ClonesShareMeshAndMaterialsAndCopyTheirOwnValues) {
    // Detached, the template stays out of the scene, which the renderer list at the end relies on.
    auto* original = SceneObject::CreateDetached("Particle");
    auto* r = original->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Sphere(8);
    r->setSharedMaterial(std::make_shared<Material>());
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    r->SetPropertyBlock(block);
    auto* light = original->AddComponent<Light>();
    light->intensity = 0.55f;
    auto* camera = original->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camera->depthTexture = true;

    SceneObject* clone = Host::Instantiate(original);
    auto* cr = clone->GetComponent<MeshRenderer>();
    ASSERT_NE(cr, nullptr);
    // These compare pointers: the clone must hold the very same mesh and material, not equal
    // copies. The property block, intensity and camera settings are compared by value.
    EXPECT_EQ(cr->mesh, r->mesh);
    EXPECT_EQ(cr->sharedMaterial(), r->sharedMaterial());
    EXPECT_EQ(cr->propertyBlock().GetColor("_Color"), (Color{1, 0, 0, 1}));
    // Exact float equality is fine, since the value is copied and not computed.
    EXPECT_EQ(clone->GetComponent<Light>()->intensity, 0.55f);
    EXPECT_EQ(clone->GetComponent<Camera>()->fieldOfView, 45);
    EXPECT_TRUE(clone->GetComponent<Camera>()->depthTexture);
    // The clone is in the scene and drawn; the template is not.
    EXPECT_EQ(MeshRenderer::allRenderers(), (std::vector<MeshRenderer*>{cr}));
}

TEST(RenderReflectionTest, FilesDescribeMeshesAndMaterials) {
    auto* r = SceneObject::Create("Ring")->AddComponent<MeshRenderer>();
    std::string error;
    ASSERT_TRUE(Load(r, "mesh", {{"primitive", "Torus"}, {"majorRadius", 0.3}, {"segments", 32}}, error))
        << error;
    ASSERT_TRUE(r->mesh);
    // The extent is the major radius plus the tube's: 0.3 from the description and 0.02 by
    // default, as no tube radius is given.
    EXPECT_NEAR(r->mesh->bounds().extents.x, 0.32f, 1e-4f);
    ASSERT_TRUE(Load(r, "sharedMaterials",
                     nlohmann::json::array({{{"shader", "Standard"},
                                             {"name", "Ring"},
                                             {"properties", {{"_Color", {0.5, 0.5, 1}}, {"_Scale", 2}}}}}),
                     error))
        << error;
    auto m = r->sharedMaterial();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "Ring");
    ASSERT_TRUE(m->shader());
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(m->color(), (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(m->GetFloat("_Scale"), 2.0f);
    // The same description gives the same mesh.
    auto* other = SceneObject::Create("Ring 2")->AddComponent<MeshRenderer>();
    ASSERT_TRUE(Load(other, "mesh", {{"primitive", "Torus"}, {"majorRadius", 0.3}, {"segments", 32}}, error));
    // Pointer equality again: equal descriptions share one mesh instead of building a second.
    EXPECT_EQ(other->mesh, r->mesh);
    // An unknown primitive is refused, and the message must name it so that the file's author can
    // find it.
    EXPECT_FALSE(Load(r, "mesh", "Teapot", error));
    EXPECT_NE(error.find("Teapot"), std::string::npos) << error;
}

// A file asking for millions of segments is refused by name, not built (it would take minutes and
// gigabytes); the largest count still builds.
TEST(RenderReflectionTest, PrimitiveDetailIsBounded) {
    auto* r = SceneObject::Create("Big")->AddComponent<MeshRenderer>();
    std::string error;
    // Each count is given alone, so each must be checked by itself and the message must carry both
    // the key and the number.
    for (const char* key : {"segments", "sides"}) {
        EXPECT_FALSE(Load(r, "mesh", {{"primitive", "Torus"}, {key, 764815}}, error)) << key;
        EXPECT_NE(error.find(std::string(key) + " 764815"), std::string::npos) << error;
    }
    // 1 << 30 still fits an int, so this tests the limit and not a failed conversion.
    EXPECT_FALSE(Load(r, "mesh", {{"primitive", "Sphere"}, {"segments", 1 << 30}}, error));
    EXPECT_TRUE(Load(r, "mesh", {{"primitive", "Sphere"}, {"segments", 512}}, error)) << error;
}

} // namespace
