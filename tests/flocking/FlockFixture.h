#pragma once
// A flock in a test scene: a boid template, an emitter with its sphere collider, a main camera at the
// origin, and a logger that keeps the framework's error lines.

#include "flocking/BoidBase.h"
#include "flocking/BoidEmitter.h"

#include "framework/log/ILogger.h"
#include "framework/log/LogManager.h"
#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderJson.h"

#include <memory>
#include <string>
#include <vector>

namespace FlockTest {

struct ErrorLines : Halcyra::Log::ILogger {
    std::vector<std::string> errors;
    void EnsureDependencies() override {}
    void LogDebug(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void LogInfo(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void LogNote(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void LogWTF(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void LogWarning(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void LogError(const std::string& message, const Halcyra::Log::LogArgs& args) override {
        errors.push_back(Halcyra::Log::FormatLogMessage(message, args));
    }
    void LogFatal(const std::string&, const Halcyra::Log::LogArgs&) override {}
    void Dispose() override {}
};

inline std::shared_ptr<ErrorLines> InstallErrorLines() {
    auto lines = std::make_shared<ErrorLines>();
    Halcyra::Log::LogManager::ActiveLogs.push_back(lines);
    return lines;
}

inline void AddMainCamera(Host::Vector3 at = {0, 0, 0}) {
    auto* camera = Host::SceneObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Host::Camera>();
    camera->transform()->setPosition(at);
}

// A scene-less boid: sphere collider, BoidBase, and (when asked) a renderer with the boid material.
inline Halcyra::AI::BoidBase* MakeBoidTemplate(bool withRenderer = true) {
    auto* object = Host::SceneObject::CreateDetached("Boid");
    auto* collider = object->AddComponent<Host::SphereCollider>();
    collider->radius = 0.01f;
    collider->isTrigger = true;
    if (withRenderer) {
        auto* renderer = object->AddComponent<Host::MeshRenderer>();
        renderer->mesh = Host::PrimitiveMesh("Sphere");
        renderer->setSharedMaterial(std::make_shared<Host::Material>("Boid"));
    }
    return object->AddComponent<Halcyra::AI::BoidBase>();
}

// An emitter named `name` with a sphere collider of radius 1, in the scene (under `parent` if given).
inline Halcyra::AI::BoidEmitter* MakeEmitter(const std::string& name, Halcyra::AI::BoidBase* boidTemplate,
                                             int count, Host::SceneObject* parent = nullptr) {
    auto* object = Host::SceneObject::Create(name, parent);
    object->AddComponent<Host::SphereCollider>()->radius = 1.0f;
    auto* emitter = object->AddComponent<Halcyra::AI::BoidEmitter>();
    emitter->BoidTemplate = boidTemplate;
    emitter->DesiredBoidCount = count;
    emitter->PreferGPUProcessing = false;
    return emitter;
}

inline void RunFrames(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i)
        Host::Loop::RunFrame(dt);
}

} // namespace FlockTest
