// Draw lists built from the scene, on the null renderer.
#include "host/render/RenderPipeline.h"
#include "host/Loop.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Graphics.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/render/Renderer.h"
#include "host/render/Shader.h"

#include <gtest/gtest.h>

using namespace Host;

namespace {

Camera* AddCamera(const char* name, float depth = 0) {
    auto* o = SceneObject::Create(name);
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    return c;
}

MeshRenderer* AddRenderer(const char* name, const Vector3& position, std::shared_ptr<Material> material,
                          int layer = 0) {
    auto* o = SceneObject::Create(name);
    o->setLayer(layer);
    o->transform()->setPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Cube();
    r->setSharedMaterial(std::move(material));
    return r;
}

std::shared_ptr<Material> WithQueue(int queue) {
    auto m = std::make_shared<Material>();
    m->setRenderQueue(queue);
    return m;
}

// Turns a pass back into names, one per draw, by finding the renderer with the same mesh and the
// same world matrix. A draw that matches none is listed as "?", and if several match, the last one
// wins, so tests need renderers that differ in mesh or matrix. Every pointer in the list is
// dereferenced, so none may be left dangling.
std::vector<std::string> DrawnNames(const RenderPass& pass, const std::vector<MeshRenderer*>& renderers) {
    std::vector<std::string> names;
    for (auto& d : pass.draws) {
        std::string name = "?";
        for (auto* r : renderers)
            if (d.mesh == r->mesh.get() && d.objectToWorld == r->transform()->localToWorldMatrix())
                name = r->sceneObject()->name();
        names.push_back(name);
    }
    return names;
}

// Each renderer but the first fails for one reason of its own: its layer bit is masked out, it
// lies behind the camera, its object is inactive, it is disabled, or it is outside the view. The
// last stands 50 to the side at depth 5, ten times as far aside as ahead.
TEST(RenderPipelineTest, DrawsOnlyActiveEnabledRenderersOnSeenLayersInFront) {
    Camera* camera = AddCamera("Camera");
    camera->cullingMask = ~(1u << 8);
    auto m = std::make_shared<Material>();
    std::vector<MeshRenderer*> all = {
        AddRenderer("seen", {0, 0, 5}, m),     AddRenderer("hidden layer", {0, 0, 5}, m, 8),
        AddRenderer("behind", {0, 0, -5}, m),  AddRenderer("inactive", {0, 0, 5}, m),
        AddRenderer("disabled", {0, 0, 5}, m), AddRenderer("far aside", {50, 0, 5}, m)};
    all[3]->sceneObject()->SetActive(false);
    all[4]->setEnabled(false);
    EXPECT_EQ(DrawnNames(RenderPipeline::BuildPass(*camera), all), (std::vector<std::string>{"seen"}));
}

// Cameras visit only the renderers on layers they see; the lists stay exact as renderers change
// layer, are disabled, lose their object's activity or are destroyed.
TEST(RenderPipelineTest, EachCameraDrawsItsLayersAsRenderersChange) {
    // The three masks overlap on purpose: "ui" sees layer 5, "world" everything in the mask but 5,
    // and "both" sees 0 and 5, so one renderer can belong in two lists and a layer change must
    // show in each of them.
    Camera* ui = AddCamera("ui");
    ui->cullingMask = 1u << 5;
    Camera* world = AddCamera("world");
    world->cullingMask = ~(1u << 5);
    Camera* both = AddCamera("both");
    both->cullingMask = (1u << 0) | (1u << 5);
    auto m = std::make_shared<Material>();
    // Near to far, so each pass lists them in this order.
    std::vector<MeshRenderer*> all = {AddRenderer("a", {0, 0, 1}, m, 0), AddRenderer("b", {0, 0, 2}, m, 5),
                                      AddRenderer("c", {0, 0, 3}, m, 8), AddRenderer("d", {0, 0, 4}, m, 5),
                                      AddRenderer("e", {0, 0, 5}, m, 0), AddRenderer("f", {0, 0, 6}, m, 40)};
    SceneObject* group = SceneObject::Create("group");
    // Puts e under a parent, so that it can later lose its activity through the group and not
    // through its own object.
    all[4]->transform()->SetParent(group->transform());
    using Names3 = std::vector<std::vector<std::string>>;
    auto passes = [&] {
        return Names3{DrawnNames(RenderPipeline::BuildPass(*ui), all),
                      DrawnNames(RenderPipeline::BuildPass(*world), all),
                      DrawnNames(RenderPipeline::BuildPass(*both), all)};
    };
    // f is in no list: layer 40 has no bit in these 32-bit masks, not even in the inverted one. c
    // on layer 8 reaches "world" alone.
    EXPECT_EQ(passes(), (Names3{{"b", "d"}, {"a", "c", "e"}, {"a", "b", "d", "e"}}));
    // a moves from "world" to "ui", and f comes into view for the first time on layer 0. Both keep
    // their place by depth, so a leads its new list and f ends its own.
    all[0]->sceneObject()->setLayer(5);
    all[5]->sceneObject()->setLayer(0);
    EXPECT_EQ(passes(), (Names3{{"a", "b", "d"}, {"c", "e", "f"}, {"a", "b", "d", "e", "f"}}));
    // Two ways to drop out: d by its own enabled flag, e through its inactive parent.
    all[3]->setEnabled(false);
    group->SetActive(false);
    EXPECT_EQ(passes(), (Names3{{"a", "b"}, {"c", "f"}, {"a", "b", "f"}}));
    all[4]->sceneObject()->setLayer(5); // while inactive: listed on its new layer once active again
    DestroyImmediate(all[1]->sceneObject());
    all[1] = all[0]; // gone; keep the name lookup valid
    group->SetActive(true);
    all[3]->setEnabled(true);
    // e returns under layer 5, so "ui" gains it and "world" does not; d is back at its depth, and
    // the destroyed b is gone from each list.
    EXPECT_EQ(passes(), (Names3{{"a", "d", "e"}, {"c", "f"}, {"a", "d", "e", "f"}}));
}

// Draws that tie in the sort keep the order their renderers were enabled in, whichever layers the
// camera sees.
TEST(RenderPipelineTest, TiedDrawsKeepTheirOrderAcrossLayers) {
    Camera* camera = AddCamera("Camera");
    camera->cullingMask = (1u << 0) | (1u << 8);
    auto m = std::make_shared<Material>();
    std::vector<MeshRenderer*> all;
    // Index 2 starts on layer 5, which the camera does not see. The others alternate between two
    // seen layers, so listing one layer after the other would give 1, 3, 6 and 0, 4, 5 in separate
    // runs instead of one merged order.
    const int layers[] = {8, 0, 5, 0, 8, 8, 0};
    for (int i = 0; i < 7; ++i)
        all.push_back(AddRenderer(std::to_string(i).c_str(), {0.1f * float(i), 0, 3}, m, layers[i]));
    EXPECT_EQ(DrawnNames(RenderPipeline::BuildPass(*camera), all),
              (std::vector<std::string>{"0", "1", "3", "4", "5", "6"}));
    // Changing layer must not count as being enabled anew: 2 appears between 1 and 3, not at the
    // end, and 4 stays between 3 and 5.
    all[2]->sceneObject()->setLayer(8);
    all[4]->sceneObject()->setLayer(0);
    EXPECT_EQ(DrawnNames(RenderPipeline::BuildPass(*camera), all),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
}

// The queue outranks distance: the backdrop at depth 20 is drawn first because Background comes
// before Geometry. Within Geometry the order is 2 then 8, within Transparent 9 then 3, so that
// blending mixes over what lies behind. The renderers are added out of order, so creation order
// cannot pass for a sort.
TEST(RenderPipelineTest, OpaqueNearToFarThenTransparentFarToNear) {
    Camera* camera = AddCamera("Camera");
    std::vector<MeshRenderer*> all = {
        AddRenderer("glass far", {0, 0, 9}, WithQueue(RenderQueue::Transparent)),
        AddRenderer("wall far", {0, 0, 8}, WithQueue(RenderQueue::Geometry)),
        AddRenderer("glass near", {0, 0, 3}, WithQueue(RenderQueue::Transparent)),
        AddRenderer("wall near", {0, 0, 2}, WithQueue(RenderQueue::Geometry)),
        AddRenderer("backdrop", {0, 0, 20}, WithQueue(RenderQueue::Background)),
    };
    EXPECT_EQ(DrawnNames(RenderPipeline::BuildPass(*camera), all),
              (std::vector<std::string>{"backdrop", "wall near", "wall far", "glass far", "glass near"}));
}

// A floor reaching far behind a box on it comes after the box, though its centre is nearer; glass
// still goes by its centre.
TEST(RenderPipelineTest, OpaqueDrawsGoByTheFarSideOfTheirBoundsTransparentByTheirCentre) {
    Camera* camera = AddCamera("Camera");
    auto opaque = WithQueue(RenderQueue::Geometry), glass = WithQueue(RenderQueue::Transparent);
    std::vector<MeshRenderer*> all = {
        AddRenderer("floor", {0, -1, 4}, opaque),
        AddRenderer("box", {0, -0.5f, 5}, opaque),
        AddRenderer("pane", {0, 0, 4}, glass),
        AddRenderer("glass box", {0, 0, 5}, glass),
    };
    // Scaled to 6 deep around z 4, the floor spans 1 to 7, while the box at 5 ends at 5.5. By far
    // side the box comes first (5.5 before 7), by centre the floor would.
    all[0]->transform()->setLocalScale({4, 0.1f, 6});
    // The pane gets the same depth span, yet its centre at 4 is nearer than the glass box at 5, so
    // it is drawn last. Sorting glass by far side would put the pane first.
    all[2]->transform()->setLocalScale({4, 4, 6});
    EXPECT_EQ(DrawnNames(RenderPipeline::BuildPass(*camera), all),
              (std::vector<std::string>{"box", "floor", "glass box", "pane"}));
}

TEST(RenderPipelineTest, DrawsOfOneMeshAndInstancingMaterialMergeIntoOneInstancedDraw) {
    Camera* camera = AddCamera("Camera");
    auto proton = std::make_shared<Material>("Standard"), neutron = std::make_shared<Material>("Standard");
    auto custom = std::make_shared<Material>(Shader::FromSource(
        "NoInstancing", "#version 430 core\nvoid main() {}\n", "#version 430 core\nvoid main() {}\n"));
    std::vector<MeshRenderer*> all;
    // Even indices are neutrons and odd ones protons, at depths 3, 3.01, 3.02 and so on, so the
    // two materials alternate by depth and merging must gather draws that are not neighbours in
    // the sorted list.
    for (int i = 0; i < 6; ++i)
        all.push_back(
            AddRenderer("nucleon", {0.1f * float(i), 0, 3 + 0.01f * float(i)}, i % 2 ? proton : neutron));
    auto mesh = all[0]->mesh;
    for (auto* r : all)
        r->mesh = mesh;
    MeshRenderer* tinted = AddRenderer("tinted", {0, 0, 2}, proton);
    tinted->mesh = mesh;
    // A property block of its own keeps this draw out of the proton batch, although mesh and
    // material match.
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    tinted->SetPropertyBlock(block);
    MeshRenderer* stretched = AddRenderer("stretched", {0, 0, 2.5f}, proton);
    stretched->mesh = mesh;
    // The uneven scale likewise keeps this one as a single draw, with no instance array.
    stretched->transform()->setLocalScale({1, 2, 1});
    AddRenderer("custom 1", {0, 0, 4}, custom)->mesh = mesh;
    AddRenderer("custom 2", {0, 0, 4.1f}, custom)->mesh = mesh;

    RenderPass pass = RenderPipeline::BuildPass(*camera);
    // tinted, stretched, neutrons (nearest nucleon first), protons, custom twice.
    ASSERT_EQ(pass.draws.size(), 6u);
    // The command points at the renderer's own block, not at a copy, so the renderer must outlive
    // the use of the pass.
    EXPECT_EQ(pass.draws[0].properties, &tinted->propertyBlock());
    EXPECT_EQ(pass.draws[1].instances, nullptr);
    EXPECT_EQ(pass.draws[2].material, neutron.get());
    ASSERT_EQ(pass.draws[2].instanceCount, 3);
    // Instances within a batch run near to far: the neutrons are indices 0, 2 and 4, so the third
    // matrix belongs to index 4.
    EXPECT_EQ(pass.draws[2].instances[0], all[0]->transform()->localToWorldMatrix());
    EXPECT_EQ(pass.draws[2].instances[2], all[4]->transform()->localToWorldMatrix());
    EXPECT_EQ(pass.draws[3].material, proton.get());
    EXPECT_EQ(pass.draws[3].instanceCount, 3);
    // The custom shader has no instancing support, so its two renderers stay separate despite
    // sharing mesh and material.
    EXPECT_EQ(pass.draws[4].instances, nullptr);
    EXPECT_EQ(pass.draws[5].instances, nullptr);
}

// Past a handful of batches the pipeline looks them up another way: many batches still merge whole,
// each where its nearest draw stands, and a second pass builds the same list.
TEST(RenderPipelineTest, ManyBatchesEachMergeWhereTheirNearestDrawStands) {
    Camera* camera = AddCamera("Camera");
    constexpr int BATCHES = 24;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<MeshRenderer*>> members(BATCHES);
    for (int b = 0; b < BATCHES; ++b)
        materials.push_back(std::make_shared<Material>("Standard"));
    auto mesh = Mesh::Cube();
    // Batch b stands at depths 3 + 0.01 b and, farther, 5 - 0.01 b: near ones come in batch order.
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < BATCHES; ++b) {
            // With 24 batches the near members run from 3 to 3.23 and the far ones from 5 down to
            // 4.77. Their orders are opposite, so a batch placed by its far member would come out
            // reversed.
            float z = round == 0 ? 5 - 0.01f * float(b) : 3 + 0.01f * float(b);
            MeshRenderer* r = AddRenderer("member", {0, 0, z}, materials[size_t(b)]);
            r->mesh = mesh;
            // The far round is created first and the near one inserted in front, which leaves each
            // list near to far, as the instances are expected, against creation order.
            members[size_t(b)].insert(members[size_t(b)].begin(), r);
        }

    for (int pass = 0; pass < 2; ++pass) {
        RenderPass built = RenderPipeline::BuildPass(*camera);
        ASSERT_EQ(built.draws.size(), size_t(BATCHES)) << "pass " << pass;
        for (int b = 0; b < BATCHES; ++b) {
            const DrawCommand& d = built.draws[size_t(b)];
            EXPECT_EQ(d.material, materials[size_t(b)].get()) << "pass " << pass << ", batch " << b;
            ASSERT_EQ(d.instanceCount, 2);
            EXPECT_EQ(d.instances[0], members[size_t(b)][0]->transform()->localToWorldMatrix());
            EXPECT_EQ(d.instances[1], members[size_t(b)][1]->transform()->localToWorldMatrix());
        }
    }
}

TEST(RenderPipelineTest, QueuedInstancedDrawsReachTheCamerasThatSeeThemForOneFrame) {
    Camera* a = AddCamera("A");
    Camera* b = AddCamera("B");
    b->cullingMask = 1u << 2;
    // The scale is uniform and all 944 matrices are equal; the counts matter here, not the places.
    std::vector<Matrix4x4> matrices(944, Math::TRS({0, 0, 3}, Quaternion(1, 0, 0, 0), Vector3(0.02f)));
    auto particle = Mesh::Sphere(6);
    Graphics::DrawMeshInstanced(particle, 0, std::make_shared<Material>(), matrices);
    Graphics::DrawMeshInstanced(particle, 0, nullptr, std::span<const Matrix4x4>{}); // nothing to draw
    // Building a pass does not use up the queue: the same draws are still there for RenderFrame
    // below.
    RenderPass pa = RenderPipeline::BuildPass(*a);
    ASSERT_EQ(pa.draws.size(), 1u);
    EXPECT_EQ(pa.draws[0].instanceCount, 944);
    EXPECT_EQ(pa.draws[0].instances[943], matrices[943]);
    EXPECT_TRUE(RenderPipeline::BuildPass(*b).draws.empty());

    NullRenderer null;
    Renderer::SetActive(&null);
    RenderPipeline::RenderFrame();
    // Both cameras count as a pass, even B, whose draw list is empty; the instances are counted
    // once, for A.
    EXPECT_EQ(null.stats().passes, 2);
    EXPECT_EQ(null.stats().instances, 944);
    EXPECT_EQ(null.stats().triangles, 944LL * particle->triangleCount());
    RenderPipeline::FinishFrame();
    EXPECT_TRUE(Graphics::queued().empty());
    // The null renderer is a local, so the active pointer must be cleared before it goes out of
    // scope.
    Renderer::SetActive(nullptr);
}

// Depth decides the order, not creation: "ar" at -1 precedes "ui" at 1, the disabled camera is
// skipped, and the overlay callback follows the last camera.
TEST(RenderPipelineTest, CamerasRenderInDepthOrderAfterTheLoopsUpdates) {
    AddCamera("ui", 1);
    AddCamera("ar", -1);
    AddCamera("off", 0)->setEnabled(false);
    std::string order;
    Delegate<Camera*> record([&](Camera* c) { order += c->sceneObject()->name() + " "; });
    RenderPipeline::OnCameraRendered += record;
    Delegate<> overlay([&] { order += "overlay"; });
    RenderPipeline::OnOverlay += overlay;
    RenderPipeline::Install();
    Loop::RunHeadless(1);
    EXPECT_EQ(order, "ar ui overlay");
    // Both delegates capture the local string by reference; left subscribed, they would write to
    // it after this test has ended.
    RenderPipeline::OnCameraRendered -= record;
    RenderPipeline::OnOverlay -= overlay;
}

TEST(RenderPipelineTest, PassCarriesCameraLightsAndAmbient) {
    Camera* camera = AddCamera("Camera");
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    camera->clearDepthOnly = true;
    camera->depthTexture = true;
    auto* lightObject = SceneObject::Create("Sun");
    // A pitch of 90 degrees turns the light's forward axis straight down, hence the expected
    // direction y of -1.
    lightObject->transform()->setEulerAngles({90, 0, 0});
    auto* light = lightObject->AddComponent<Light>();
    light->color = {1, 0.5f, 0.5f, 1};
    light->intensity = 0.55f;
    SceneObject::Create("Off")->AddComponent<Light>()->setEnabled(false);
    RenderSettings::ambientLight = {0.5f, 0.5f, 0.5f, 1};
    RenderPass pass = RenderPipeline::BuildPass(*camera);
    // Clearing depth only means that the pass must leave the colour already on the target alone.
    EXPECT_FALSE(pass.clearColor);
    EXPECT_TRUE(pass.depthTexture);
    EXPECT_EQ(pass.ambient, (Color{0.5f, 0.5f, 0.5f, 1}));
    // The disabled light is left out, so one of the two remains.
    ASSERT_EQ(pass.lights.size(), 1u);
    EXPECT_NEAR(pass.lights[0].direction.y, -1, 1e-5f);
    // Intensity is already multiplied into the pass colour: 1 times 0.55 for red, 0.5 times 0.55 =
    // 0.275 for green.
    EXPECT_NEAR(pass.lights[0].color.r, 0.55f, 1e-5f);
    EXPECT_NEAR(pass.lights[0].color.g, 0.275f, 1e-5f);
}

// Checks the trend and not exact values: nearly white around 6570 kelvin, red well above blue at
// 1900, blue above red at 12000.
TEST(RenderPipelineTest, ColourTemperatureTintsTheLight) {
    Color neutral = Light::ColorFromTemperature(6570);
    EXPECT_NEAR(neutral.r, 1, 0.02f);
    EXPECT_NEAR(neutral.g, 1, 0.03f);
    EXPECT_NEAR(neutral.b, 1, 0.03f);
    Color candle = Light::ColorFromTemperature(1900);
    EXPECT_GT(candle.r, candle.b + 0.5f);
    Color sky = Light::ColorFromTemperature(12000);
    EXPECT_GT(sky.b, sky.r);
}

} // namespace
