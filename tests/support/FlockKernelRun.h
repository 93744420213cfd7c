#pragma once
// The boid kernel "BoidCompute" on one backend with its tables bound as the emitter binds them, for
// the kernel tests and the kernel benchmark: a flock of `boids` in a square position texture, stepped
// one dispatch at a time.

#include "flocking/BoidEmitter.h"
#include "flocking/FlockKernel.h"

#include "host/gpu/ComputeBackend.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeShader.h"
#include "host/gpu/ImageStorage.h"
#include "host/render/Texture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace FlockTest {

namespace FK = Halcyra::AI::FlockKernel;

struct KernelRun {
    using Backend = Host::ComputeBackend::Kind;

    // What the flock is set up with: "params", "flockParams", the targets and obstacles, uniforms.
    struct Setup {
        FK::Params params{0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 0, 2.0f};
        FK::FlockParams flock{0, 0, 1, 0, 0, 0, 0, 0.3f, 1.0f, 0.1f, 0.6f, 0.1f, 0.5f, 0.5f, 0.5f};
        std::vector<FK::Sphere> targets;
        std::vector<FK::Sphere> obstacles;
        float neighbourRadius = 0.4f;
        float geneticDiversity = 0;
        glm::vec4 wrap{0, 0, 0, 0};
    };

    std::shared_ptr<Host::ComputeShader> shader;
    int kernel = -1;
    int count;
    int side;
    Host::ComputeBuffer params, flock, targets, obstacles, data, cells, links;
    Host::RenderTexture positions;

    // `textureSide` 0: the emitter's side for the count.
    KernelRun(Backend backend, int boids, const Setup& setup, int textureSide = 0)
        : shader(Host::ComputeShader::Load(FK::SHADER, backend)), count(boids),
          side(textureSide ? textureSide : Halcyra::AI::BoidEmitter::PositionTextureSide(boids)),
          params(1, sizeof(FK::Params), backend), flock(1, sizeof(FK::FlockParams), backend),
          targets(Records(setup.targets), sizeof(FK::Sphere), backend),
          obstacles(Records(setup.obstacles), sizeof(FK::Sphere), backend),
          data(boids, sizeof(FK::Boid), backend), cells(FK::GridSizeFor(boids) * FK::GRID_COPIES, 4, backend),
          links(boids * FK::GRID_COPIES, sizeof(FK::GridLink), backend),
          positions(side, side, 0, Host::RenderTextureFormat::ARGBFloat) {
        if (!shader) return;
        kernel = shader->FindKernel(FK::KERNEL);
        positions.enableRandomWrite = true;
        params.SetData(std::span<const FK::Params>(&setup.params, 1));
        flock.SetData(std::span<const FK::FlockParams>(&setup.flock, 1));
        if (!setup.targets.empty()) targets.SetData(std::span<const FK::Sphere>(setup.targets));
        if (!setup.obstacles.empty()) obstacles.SetData(std::span<const FK::Sphere>(setup.obstacles));
        for (auto [name, buffer] : {std::pair{"params", &params},
                                    {"flockParams", &flock},
                                    {"chaseTargets", &targets},
                                    {"obstacles", &obstacles},
                                    {"data", &data},
                                    {"gridCells", &cells},
                                    {"gridLinks", &links}})
            shader->SetBuffer(kernel, name, *buffer);
        shader->SetTexture(kernel, "positions", positions);
        shader->SetInt("boidCount", count);
        shader->SetInt("textureSide", side);
        shader->SetInt("gridSize", FK::GridSizeFor(count));
        shader->SetInt("chaseCount", static_cast<int>(setup.targets.size()));
        shader->SetInt("obstacleCount", static_cast<int>(setup.obstacles.size()));
        shader->SetFloat("deltaTime", 1.0f / 60.0f);
        shader->SetFloat("neighbourRadius", setup.neighbourRadius);
        shader->SetFloat("geneticDiversity", setup.geneticDiversity);
        shader->SetVector("wrap", setup.wrap);
    }

    // One dispatch; frame 0 scatters the flock.
    void Step(int frame) {
        shader->SetInt("frame", frame);
        glm::uvec3 groups = shader->GetKernelThreadGroupSizes(kernel);
        shader->Dispatch(kernel, int(groups.x), int(groups.y), int(groups.z));
    }

    // Every boid's state (waits for the dispatch).
    std::vector<FK::Boid> Boids() const {
        std::vector<FK::Boid> out(static_cast<std::size_t>(count));
        data.GetData(std::span<FK::Boid>(out));
        return out;
    }

    // The first boid's state only: the cheapest wait for the dispatch.
    FK::Boid First() const {
        FK::Boid first{};
        data.GetData(std::span<FK::Boid>(&first, 1));
        return first;
    }

    std::vector<glm::vec4> Texels() const {
        const Host::Detail::ImageStorage& image = *positions.computeStorage();
        if (image.backend == Host::ComputeBackend::Cpu) return image.texels;
        std::vector<glm::vec4> out(static_cast<std::size_t>(image.width * image.height));
        glBindTexture(GL_TEXTURE_2D, image.glTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, out.data());
        return out;
    }

private:
    // A table with no entries is bound as one record.
    static int Records(const std::vector<FK::Sphere>& list) {
        return std::max<int>(1, static_cast<int>(list.size()));
    }
};

} // namespace FlockTest
