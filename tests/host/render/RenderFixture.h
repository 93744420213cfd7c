#pragma once
// A headless GL renderer for the rendering tests, and small scene builders.
#include "host/Screen.h"
#include "host/Transform.h"
#include "host/gl/GLContext.h"
#include "host/render/Camera.h"
#include "host/render/GLRenderer.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderPipeline.h"

#include <gtest/gtest.h>

#include <memory>

class RenderGLFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Renders the scene at the screen size and reads the screen back.
    Host::Bitmap Frame();
    Host::GLRenderer& renderer() { return *s_renderer; }

    static Host::Camera* AddCamera(const Host::Vector3& position, const Host::Vector3& target,
                                   Host::Color background = {0.08f, 0.09f, 0.12f, 1});
    static Host::Light* AddLight(const Host::Vector3& euler, Host::Color color = {1, 1, 1, 1},
                                 float intensity = 1);
    static Host::MeshRenderer* AddMesh(const char* name, std::shared_ptr<Host::Mesh> mesh,
                                       std::shared_ptr<Host::Material> material,
                                       const Host::Vector3& position, const Host::Vector3& scale = {1, 1, 1});
    // The pixel under a world point as the camera sees it.
    static Host::Color PixelAt(const Host::Bitmap& frame, const Host::Camera& camera,
                               const Host::Vector3& world);

private:
    static inline std::unique_ptr<Host::GLRenderer> s_renderer;
};
