/*
 * Runs headless GL rendering for tests: one renderer is shared by a whole suite, and each test
 * makes it active with a 128 by 128 screen. A test builds its scene with the static helpers, calls
 * Frame to render and read back, then samples the bitmap through PixelAt. The renderer is created
 * and released only while there is a main GL context; without a renderer, SetUp fails the test.
 */
#include "RenderFixture.h"

#include "host/render/RenderSettings.h"

#include <cmath>

void RenderGLFixture::SetUpTestSuite() {
    if (!s_renderer && Host::GLContext::Main()) s_renderer = Host::GLRenderer::Create();
}

void RenderGLFixture::TearDownTestSuite() {
    if (Host::GLContext::Main()) s_renderer.reset();
}

void RenderGLFixture::SetUp() {
    // Mesa is a dependency of the build: no GL here is a failure, not a skip.
    ASSERT_NE(s_renderer, nullptr) << "no OpenGL 4.3 context: " << Host::GLContext::LastError();
    ASSERT_NE(Host::GLContext::Main(), nullptr);
    Host::Renderer::SetActive(s_renderer.get());
    Host::Screen::width = 128;
    Host::Screen::height = 128;
    Host::RenderSettings::ambientLight = {0.25f, 0.25f, 0.28f, 1};
}

void RenderGLFixture::TearDown() {
    Host::Renderer::SetActive(nullptr);
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}

Host::Bitmap RenderGLFixture::Frame() {
    Host::RenderPipeline::RenderFrame();
    // Read between rendering and FinishFrame, while the frame is still open; a failed read-back
    // becomes an empty bitmap.
    auto frame = s_renderer->ReadPixels();
    Host::RenderPipeline::FinishFrame();
    return frame ? *frame : Host::Bitmap();
}

Host::Camera* RenderGLFixture::AddCamera(const Host::Vector3& position, const Host::Vector3& target,
                                         Host::Color background) {
    auto* o = Host::SceneObject::Create("Camera");
    o->tag = "MainCamera";
    // Position comes before LookAt, which turns the camera from where it stands.
    o->transform()->setPosition(position);
    o->transform()->LookAt(target);
    auto* camera = o->AddComponent<Host::Camera>();
    camera->backgroundColor = background;
    return camera;
}

Host::Light* RenderGLFixture::AddLight(const Host::Vector3& euler, Host::Color color, float intensity) {
    auto* o = Host::SceneObject::Create("Light");
    o->transform()->setEulerAngles(euler);
    auto* light = o->AddComponent<Host::Light>();
    light->color = color;
    light->intensity = intensity;
    return light;
}

Host::MeshRenderer* RenderGLFixture::AddMesh(const char* name, std::shared_ptr<Host::Mesh> mesh,
                                             std::shared_ptr<Host::Material> material,
                                             const Host::Vector3& position, const Host::Vector3& scale) {
    auto* o = Host::SceneObject::Create(name);
    o->transform()->setPosition(position);
    o->transform()->setLocalScale(scale);
    auto* r = o->AddComponent<Host::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setSharedMaterial(std::move(material));
    return r;
}

Host::Color RenderGLFixture::PixelAt(const Host::Bitmap& frame, const Host::Camera& camera,
                                     const Host::Vector3& world) {
    Host::Vector3 s = camera.WorldToScreenPoint(world);
    // Screen y counts from the bottom, bitmap rows from the top: in a frame 128 high, y 10.6
    // floors to 10 and reads row 117.
    return frame.GetPixel(int(std::floor(s.x)), frame.height - 1 - int(std::floor(s.y)));
}
