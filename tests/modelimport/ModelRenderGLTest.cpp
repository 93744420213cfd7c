// Imported models rendered headless on Mesa against goldens: a textured static mesh (the Collada
// duck with its TGA) and a skinned, animated glTF model at two times of its clip.
#include "ModelCorpus.h"
#include "host/render/GoldenImage.h"
#include "host/render/RenderFixture.h"

#include "host/animation/AnimationPlayer.h"
#include "host/render/SkinnedMeshRenderer.h"
#include "modelimport/AssimpManager.h"

#include <limits>

using namespace Halcyra;
using namespace Host;

namespace {
const char* GOLDEN = "modelimport/ModelRenderGLTestFiles";

class ModelRenderGL : public RenderGLFixture {
protected:
    void SetUp() override {
        RenderGLFixture::SetUp();
        Screen::width = 160;
        Screen::height = 160;
    }

    // A camera on the `side` of the model's box, far enough to see all of it.
    Camera* FrameModel(const AssimpModel& model, Vector3 side = {0.4f, 0.3f, -1.0f}) {
        Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (auto* r : model.MeshRoot->GetComponentsInChildren<MeshRenderer>()) {
            if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(r)) s->UpdateSkin();
            Bounds b = r->bounds();
            lo = glm::min(lo, b.min());
            hi = glm::max(hi, b.max());
        }
        Vector3 center = (lo + hi) * 0.5f;
        float radius = glm::length(hi - lo) * 0.5f;
        Camera* camera = AddCamera(center + side * (radius * 2.2f), center);
        camera->farClipPlane = radius * 10;
        camera->nearClipPlane = radius * 0.05f;
        return camera;
    }
};
} // namespace

TEST_F(ModelRenderGL, DuckWithItsTgaTextureMatchesGolden) {
    SKIP_WITHOUT_CORPUS();
    auto model = AssimpManager::LoadModel(CorpusFile("Collada/duck.dae"));
    Camera* camera = FrameModel(*model);
    AddLight({45, 30, 0});
    Bitmap frame = Frame();
    // Mostly the texture's yellow where the duck is.
    Color centre = frame.GetPixel(80, 80);
    EXPECT_GT(centre.r, centre.b + 0.2f) << camera->name();
    EXPECT_TRUE(MatchesGoldenIn(GOLDEN, frame, "Duck"));
}

TEST_F(ModelRenderGL, SkinnedGltfPoseFollowsItsClip) {
    SKIP_WITHOUT_CORPUS();
    auto model =
        AssimpManager::LoadModel(CorpusFile("glTF2/simple_skin/simple_skin.gltf"), {.skeleton = true});
    model->SetSkeletonVisible(false);
    auto* player = model->SceneRoot->GetComponent<AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->Play());
    FrameModel(*model, {0.3f, 0.15f, 1.6f}); // the strip faces +z; room for the bend
    AddLight({20, 190, 0});

    player->setTime(0.0f);
    player->Sample();
    Bitmap rest = Frame();
    player->setTime(2.0f);
    player->Sample();
    Bitmap bent = Frame();
    // The pose differs: a good share of the picture changed.
    EXPECT_GT(CompareImages(rest, bent).mean, 2.0);
    EXPECT_TRUE(MatchesGoldenIn(GOLDEN, rest, "SimpleSkinAt0s"));
    EXPECT_TRUE(MatchesGoldenIn(GOLDEN, bent, "SimpleSkinAt2s"));
}
