// A 1280x720 frame of the room alone (atoms:0) and with eight large atoms (atoms:8): 8 nuclei of 236 spheres
// (impostors:1 as the app draws them, ray-cast quads; impostors:0 ten-segment meshes),
// 56 rings and 944 instanced electrons. On llvmpipe (GL) for the frame time, and on the null renderer for the
// CPU cost of building the draw lists alone.
#include "host/Log.h"
#include "host/Screen.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/gl/GLContext.h"
#include "host/render/Camera.h"
#include "host/render/GLRenderer.h"
#include "host/render/Graphics.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Room.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace Host;

namespace {

constexpr int Atoms = 8, Nucleons = 236, Shells = 7, Electrons = 944;

struct AtomScene {
    std::vector<Matrix4x4> electrons;
    std::shared_ptr<Mesh> particle = Mesh::Sphere(8);
    std::shared_ptr<Material> electronMaterial = std::make_shared<Material>("Electron");
};

// Nucleons as the app draws them (ray-cast impostor quads) or as ten-segment mesh spheres (before).
AtomScene BuildScene(int atoms, bool impostors) {
    World::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Log::SetEcho(false);
    Room::Build();
    auto* cameraObject = SceneObject::Create("AR Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();

    AtomScene scene;
    auto nucleon = impostors ? Mesh::SphereImpostor(0.5f) : Mesh::Sphere(10);
    const char* nucleonShader = impostors ? "SphereImpostor" : "Standard";
    auto proton = std::make_shared<Material>(nucleonShader),
         neutron = std::make_shared<Material>(nucleonShader);
    proton->setColor({0.9f, 0.25f, 0.2f, 1});
    neutron->setColor({0.75f, 0.75f, 0.8f, 1});
    auto ring = std::make_shared<Material>("Standard");
    int electronsPerAtom = Electrons / Atoms;
    for (int a = 0; a < atoms; ++a) {
        Vector3 centre((float(a % 4) - 1.5f) * 0.9f, -0.1f + 0.5f * float(a / 4), 1.6f + 0.6f * float(a / 4));
        auto* atom = SceneObject::Create("Atom");
        atom->transform()->setPosition(centre);
        atom->transform()->setLocalScale(Vector3(0.6f));
        float nucleus = 0.02f * std::cbrt(118.0f);
        for (int n = 0; n < Nucleons; ++n) {
            // A golden-angle spiral fills the nucleus ball.
            float t = (float(n) + 0.5f) / Nucleons, r = nucleus * std::cbrt(t), phi = float(n) * 2.39996f;
            float y = 1 - 2 * t, s = std::sqrt(1 - y * y);
            auto* p = SceneObject::Create("Particle", atom);
            p->transform()->setLocalPosition(Vector3(s * std::cos(phi), y, s * std::sin(phi)) * r);
            p->transform()->setLocalScale(Vector3(0.0274f));
            auto* mr = p->AddComponent<MeshRenderer>();
            mr->mesh = nucleon;
            mr->setSharedMaterial(n % 2 ? proton : neutron);
        }
        for (int k = 0; k < Shells; ++k) {
            float radius = nucleus + 0.03f + float(k) * 0.06f;
            auto* o = SceneObject::Create("Orbit", atom);
            o->transform()->setLocalScale(Vector3(radius * 2));
            auto* mr = o->AddComponent<MeshRenderer>();
            mr->mesh = Mesh::Torus(0.5f, 0.004f / radius, 64, 6);
            mr->setSharedMaterial(ring);
            for (int e = 0; e < electronsPerAtom / Shells + (k < electronsPerAtom % Shells); ++e) {
                float angle = float(e) * 0.7f + float(k);
                Vector3 local(radius * std::cos(angle), 0, radius * std::sin(angle));
                Vector3 world = centre + local * 0.6f;
                scene.electrons.push_back(Math::TRS(world, Quaternion(1, 0, 0, 0), Vector3(0.02f)));
            }
        }
    }
    return scene;
}

void RenderFrames(benchmark::State& state, Renderer& renderer, bool finishGL) {
    AtomScene scene = BuildScene(int(state.range(0)), state.range(1) != 0);
    Renderer::SetActive(&renderer);
    for (auto _ : state) {
        if (!scene.electrons.empty())
            Graphics::DrawMeshInstanced(scene.particle, 0, scene.electronMaterial, scene.electrons);
        RenderPipeline::RenderFrame();
        RenderPipeline::FinishFrame();
        if (finishGL) glFinish();
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["triangles"] = double(renderer.stats().triangles);
    state.SetItemsProcessed(state.iterations());
    Renderer::SetActive(nullptr);
    World::Reset();
}

void RoomFrameGL(benchmark::State& state) {
    if (!GLContext::Main()) {
        state.SkipWithError("no OpenGL 4.3 context");
        return;
    }
    auto renderer = GLRenderer::Create();
    RenderFrames(state, *renderer, true);
}
BENCHMARK(RoomFrameGL)
    ->ArgNames({"atoms", "impostors"})
    ->Args({0, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RoomFrameNull(benchmark::State& state) {
    NullRenderer renderer;
    RenderFrames(state, renderer, false);
}
BENCHMARK(RoomFrameNull)
    ->ArgNames({"atoms", "impostors"})
    ->Args({0, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
