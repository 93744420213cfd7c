// A 1280x720 frame of the room alone (atoms:0) and with eight large atoms (atoms:8): 8 nuclei of 236 spheres,
// 56 rings and 944 instanced electrons (afterglow:1: each with the 31 earlier places the quantum model keeps,
// 30,208 instances). impostors:0 draws every sphere as a mesh (ten segments for nucleons, eight for
// electrons), impostors:1 the nucleons as ray-cast quads, impostors:2 the electrons too, as the app does.
// On llvmpipe (GL) for the frame time, and on the null renderer for the CPU cost of building the draw lists.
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
#include <ctime>

using namespace Host;

namespace {

constexpr int Atoms = 8, Nucleons = 236, Shells = 7, Electrons = 944, TrailLength = 32;

struct AtomScene {
    std::vector<Matrix4x4> electrons;
    std::shared_ptr<Mesh> particle;
    std::shared_ptr<Material> electronMaterial;
};

AtomScene BuildScene(int atoms, int impostors, bool afterglow) {
    World::Reset();
    Screen::width = 1280;
    Screen::height = 720;
    Log::SetEcho(false);
    Room::Build();
    auto* cameraObject = SceneObject::Create("AR Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>();

    AtomScene scene;
    scene.particle = impostors >= 2 ? Mesh::SphereImpostor(0.5f) : Mesh::Sphere(8);
    scene.electronMaterial = std::make_shared<Material>(impostors >= 2 ? "ElectronImpostor" : "Electron");
    auto nucleon = impostors >= 1 ? Mesh::SphereImpostor(0.5f) : Mesh::Sphere(10);
    const char* nucleonShader = impostors >= 1 ? "SphereImpostor" : "Standard";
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
                for (int place = 0; place < (afterglow ? TrailLength : 1); ++place) {
                    // Earlier places trail back along the orbit.
                    float angle = float(e) * 0.7f + float(k) - float(place) * 0.02f;
                    Vector3 local(radius * std::cos(angle), 0, radius * std::sin(angle));
                    Vector3 world = centre + local * 0.6f;
                    scene.electrons.push_back(Math::TRS(world, Quaternion(1, 0, 0, 0), Vector3(0.02f)));
                }
            }
        }
    }
    return scene;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

void RenderFrames(benchmark::State& state, Renderer& renderer, bool finishGL) {
    AtomScene scene = BuildScene(int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    Renderer::SetActive(&renderer);
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        if (!scene.electrons.empty())
            Graphics::DrawMeshInstanced(scene.particle, 0, scene.electronMaterial, scene.electrons);
        RenderPipeline::RenderFrame();
        RenderPipeline::FinishFrame();
        if (finishGL) glFinish();
        benchmark::ClobberMemory();
    }
    // All threads: llvmpipe shades on its own workers, so the main thread's time leaves out the fill.
    state.counters["process_cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - cpuStart, benchmark::Counter::kAvgIterations);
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
    ->ArgNames({"atoms", "impostors", "afterglow"})
    ->Args({0, 2, 0})
    ->Args({8, 0, 0})
    ->Args({8, 1, 0})
    ->Args({8, 2, 0})
    ->Args({8, 1, 1})
    ->Args({8, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void RoomFrameNull(benchmark::State& state) {
    NullRenderer renderer;
    RenderFrames(state, renderer, false);
}
BENCHMARK(RoomFrameNull)
    ->ArgNames({"atoms", "impostors", "afterglow"})
    ->Args({0, 2, 0})
    ->Args({8, 2, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
