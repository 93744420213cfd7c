// LoadModel (import, meshes, materials and textures, skeleton, render objects, clips) against the
// importer's bare aiImportFile with the same flags, on three models of the test corpus, one large.
// Goal: our whole load at most 1.5 times the bare import ("vs_bare" counter).
// Needs assimp-testmodels; models that are absent are skipped.
#include "host/Log.h"
#include "modelimport/AssimpAPI.h"
#include "modelimport/AssimpManager.h"

#include <assimp/cimport.h>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {
const char* const MODELS[] = {
    "/usr/share/assimp/models/Collada/duck.dae",                                      // textured (TGA)
    "/usr/share/assimp/models/X/BCN_Epileptic.X",                                     // skinned, animated
    "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb", // large: 56k vertices
};

void BareImport(const char* file) {
    aiPropertyStore* store = aiCreatePropertyStore();
    aiSetImportPropertyFloat(store, AI_CONFIG_PP_CT_MAX_SMOOTHING_ANGLE, 60.0f);
    aiSetImportPropertyInteger(store, AI_CONFIG_PP_LBW_MAX_WEIGHTS, 4);
    const aiScene* scene =
        aiImportFileExWithProperties(file, Halcyra::AssimpAPI::ImportFlags, nullptr, store);
    aiReleasePropertyStore(store);
    benchmark::DoNotOptimize(scene);
    aiReleaseImport(scene);
}

double SecondsOfBareImport(const char* file, int runs) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        BareImport(file);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_BareImport(benchmark::State& state) {
    const char* file = MODELS[state.range(0)];
    if (!std::filesystem::exists(file)) return state.SkipWithError("assimp-testmodels is not installed");
    for (auto _ : state)
        BareImport(file);
    state.SetLabel(std::filesystem::path(file).filename().string());
}

void BM_LoadModel(benchmark::State& state) {
    const char* file = MODELS[state.range(0)];
    if (!std::filesystem::exists(file)) return state.SkipWithError("assimp-testmodels is not installed");
    Host::Log::SetEcho(false);
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto model = Halcyra::AssimpManager::LoadModel(file, {.skeleton = true});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        model->DestroySceneObjects();
        state.ResumeTiming();
    }
    const double ours = total / double(state.iterations());
    state.counters["vs_bare"] = ours / SecondsOfBareImport(file, 5);
    state.SetLabel(std::filesystem::path(file).filename().string());
}
} // namespace

BENCHMARK(BM_BareImport)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
