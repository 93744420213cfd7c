#include "host/render/SkinnedMeshRenderer.h"

#include "GoldenImage.h"
#include "RenderFixture.h"
#include "host/SceneObject.h"
#include "host/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Host;

namespace {
// A bar along +y from 0 to 2, four vertices a level; the lower half follows bone 0, the upper bone 1,
// the middle level both.
std::shared_ptr<Mesh> Bar() {
    std::vector<Vector3> v;
    std::vector<BoneWeight> w;
    for (int level = 0; level <= 4; ++level) {
        float y = level * 0.5f;
        for (Vector3 corner : {Vector3(-0.15f, y, -0.15f), Vector3(0.15f, y, -0.15f),
                               Vector3(0.15f, y, 0.15f), Vector3(-0.15f, y, 0.15f)}) {
            v.push_back(corner);
            BoneWeight bw;
            if (level < 2) {
                bw.weight[0] = 1;
            } else if (level == 2) {
                bw.boneIndex[1] = 1;
                bw.weight[0] = bw.weight[1] = 0.7071f; // unit length, not unit sum
            } else {
                bw.boneIndex[0] = 1;
                bw.weight[0] = 1;
            }
            w.push_back(bw);
        }
    }
    std::vector<uint32_t> tris;
    for (uint32_t level = 0; level < 4; ++level)
        for (uint32_t side = 0; side < 4; ++side) {
            uint32_t a = level * 4 + side, b = level * 4 + (side + 1) % 4, c = a + 4, d = b + 4;
            tris.insert(tris.end(), {a, c, b, b, c, d});
        }
    auto mesh = Mesh::FromArrays("bar", v, tris);
    mesh->SetBoneWeights(w);
    return mesh;
}

bool IsBackground(const Color& c, const Camera& camera) {
    const Color& b = camera.backgroundColor;
    return std::abs(c.r - b.r) < 0.02f && std::abs(c.g - b.g) < 0.02f && std::abs(c.b - b.b) < 0.02f;
}

struct Rig {
    SceneObject* root;
    Transform* lower;
    Transform* upper;
    SkinnedMeshRenderer* renderer;
};

Rig MakeRig(std::shared_ptr<Material> material = nullptr) {
    Rig r;
    r.root = SceneObject::Create("Rig");
    r.lower = SceneObject::Create("Lower", r.root)->transform();
    r.upper = SceneObject::Create("Upper", r.lower->sceneObject())->transform();
    r.upper->setLocalPosition({0, 1, 0});
    auto* skin = SceneObject::Create("Skin", r.root);
    r.renderer = skin->AddComponent<SkinnedMeshRenderer>();
    auto mesh = Bar();
    // Bound at rest: mesh space to each bone's space.
    mesh->SetBindposes({r.lower->worldToLocalMatrix(), r.upper->worldToLocalMatrix()});
    r.renderer->mesh = mesh;
    r.renderer->bones = {r.lower, r.upper};
    r.renderer->setSharedMaterial(material ? material : std::make_shared<Material>("VertexLit"));
    return r;
}
} // namespace

TEST(SkinnedMeshRenderer, MatricesCarryMeshSpaceToWhereTheBonesAre) {
    Rig rig = MakeRig();
    rig.root->transform()->setPosition({5, 0, 0}); // the renderer moves with the rig: no skinning change
    rig.renderer->UpdateSkin();
    ASSERT_EQ(rig.renderer->skinMatrices().size(), 2u);
    for (const auto& m : rig.renderer->skinMatrices())
        EXPECT_EQ(m, Matrix4x4(1.0f));

    rig.upper->setLocalEulerAngles({0, 0, 90});
    rig.renderer->UpdateSkin();
    // The top of the bar, (0, 2, 0), swings about the joint at (0, 1, 0).
    Vector3 top = Vector3(rig.renderer->skinMatrices()[1] * Vector4(0, 2, 0, 1));
    EXPECT_NEAR(glm::distance(top, Vector3(-1, 1, 0)), 0, 1e-5f);
    EXPECT_EQ(rig.renderer->skinMatrices()[0], Matrix4x4(1.0f));
    // The culling box follows.
    EXPECT_LT(rig.renderer->localBounds().min().x, -0.9f);

    // A bone that is gone moves nothing.
    DestroyImmediate(rig.upper->sceneObject());
    rig.renderer->UpdateSkin();
    EXPECT_EQ(rig.renderer->skinMatrices()[1], Matrix4x4(1.0f));
}

class SkinnedMeshRendererGL : public RenderGLFixture {};

TEST_F(SkinnedMeshRendererGL, BentBarFollowsItsBonesOnTheGpu) {
    Camera* camera = AddCamera({0, 1, -4}, {0, 1, 0});
    AddLight({40, 30, 0});
    auto material = std::make_shared<Material>("VertexLit");
    material->SetColor("_Color", {0.3f, 0.7f, 0.9f, 1});
    Rig rig = MakeRig(material);

    Bitmap straight = Frame();
    EXPECT_FALSE(IsBackground(PixelAt(straight, *camera, {0, 1.9f, -0.15f}), *camera));
    EXPECT_TRUE(IsBackground(PixelAt(straight, *camera, {-0.9f, 1.5f, 0}), *camera));

    rig.upper->setLocalEulerAngles({0, 0, 90}); // the upper half points to -x
    Bitmap bent = Frame();
    EXPECT_TRUE(IsBackground(PixelAt(bent, *camera, {0, 1.9f, -0.15f}), *camera));
    EXPECT_FALSE(IsBackground(PixelAt(bent, *camera, {-0.9f, 1.0f, -0.15f}), *camera));
    // The middle ring (weights of unit length) stays at the joint, not pushed out by 1.41.
    EXPECT_TRUE(IsBackground(PixelAt(bent, *camera, {0.35f, 1.0f, -0.15f}), *camera));
    EXPECT_TRUE(MatchesGolden(bent, "SkinnedBar"));

    rig.renderer->quality = SkinQuality::Bone1; // the middle ring follows its first bone only
    EXPECT_TRUE(MatchesGolden(Frame(), "SkinnedBarOneBone"));
}
