// Rendering on Mesa, headless: golden scenes, fallbacks for missing resources, blending, depth
// textures, render textures and camera order.
#include "GoldenImage.h"
#include "RenderFixture.h"
#include "host/LogCapture.h"

#include "host/Resources.h"
#include "host/Scene.h"
#include "host/render/Graphics.h"
#include "host/render/Shader.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <filesystem>
#include <set>

using namespace Host;

namespace {

class RendererGLTest : public RenderGLFixture {};

bool Near(const Color& a, const Color& b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

float Brightness(const Color& c) {
    return c.r + c.g + c.b;
}

std::shared_ptr<Material> Lit(Color color) {
    auto m = std::make_shared<Material>("Standard");
    m->setColor(color);
    return m;
}

std::shared_ptr<Material> Flat(const char* shader, Color color) {
    auto m = std::make_shared<Material>(shader);
    m->setColor(color);
    return m;
}

// ---- golden scenes ---------------------------------------------------------------------------------

TEST_F(RendererGLTest, LitSphereMatchesGolden) {
    Camera* camera = AddCamera({0, 0, -2.2f}, {0, 0, 0});
    AddLight({50, 30, 0}, {1, 0.97f, 0.9f, 1}, 1.1f);
    AddMesh("Sphere", Mesh::Sphere(32), Lit({0.9f, 0.45f, 0.2f, 1}), {0, 0, 0});
    Bitmap frame = Frame();
    ASSERT_EQ(frame.width, 128);

    // The light travels down, right and away: the upper left faces it, the lower right is in shade.
    Color lit = PixelAt(frame, *camera, {-0.25f, 0.25f, -0.3f});
    Color shaded = PixelAt(frame, *camera, {0.3f, -0.3f, -0.2f});
    EXPECT_GT(Brightness(lit), Brightness(shaded) + 0.5f);
    EXPECT_GT(lit.r, lit.b); // the material's colour, not the fallback
    EXPECT_TRUE(Near(frame.GetPixel(2, 2), camera->backgroundColor));
    EXPECT_TRUE(MatchesGolden(frame, "LitSphere"));
}

// An impostor is the mesh sphere it stands for: the same lit pixels (the mesh a fine one) and the same
// depth, so a box pushed through both is cut off alike; seen through a parallel camera too.
TEST_F(RendererGLTest, SphereImpostorsDrawAsTheirMeshSpheres) {
    struct Case {
        const char* mesh;
        const char* impostor;
    };
    for (const Case& shaders : {Case{"Standard", "SphereImpostor"}, Case{"Electron", "ElectronImpostor"}})
        for (bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(shaders.impostor) + (parallel ? " parallel" : " perspective"));
            const Vector3 centre{0.15f, 0, 0.1f};
            Camera* camera = nullptr;
            auto frameOf = [&](bool impostor) {
                Scene::Clear();
                camera = AddCamera({0.3f, 0.2f, -2.2f}, {0, 0, 0});
                camera->orthographic = parallel;
                camera->orthographicSize = 0.8f;
                AddLight({50, 30, 0}, {1, 0.97f, 0.9f, 1}, 1.1f);
                auto material = Flat(impostor ? shaders.impostor : shaders.mesh, {0.9f, 0.45f, 0.2f, 1});
                MeshRenderer* sphere = AddMesh(
                    "Sphere", impostor ? Mesh::SphereImpostor(0.5f) : Mesh::Sphere(96), material, centre);
                sphere->transform()->setLocalScale(Vector3(1.2f));
                MeshRenderer* box =
                    AddMesh("Box", Mesh::Cube(), Lit({0.2f, 0.4f, 0.9f, 1}), {-0.35f, 0.1f, 0});
                box->transform()->setLocalScale({0.5f, 0.3f, 1.4f});
                return Frame();
            };
            const Bitmap mesh = frameOf(false), impostor = frameOf(true);
            // Drawn, lit in its colour, and cut by the box where the box comes nearer.
            const Color atCentre = PixelAt(impostor, *camera, centre);
            EXPECT_GT(atCentre.r, atCentre.b + 0.2f);
            const Color inBox = PixelAt(impostor, *camera, {-0.35f, 0.1f, -0.7f});
            EXPECT_GT(inBox.b, inBox.r);
            const ImageDelta delta = CompareImages(mesh, impostor);
            // Edges differ by a pixel where the mesh's facets sit inside the true outline.
            EXPECT_LE(delta.mean, 1.0) << "max " << delta.max;
        }
}

// Standard's programs built for a light count and for the features a material needs draw what its
// general program (the count read at run time, always textured and highlighted) draws.
TEST_F(RendererGLTest, ShaderVariantsDrawWhatTheGeneralProgramDraws) {
    auto standard = Shader::Find("Standard");
    ASSERT_TRUE(standard && standard->compilesLightCount() && standard->features().size() == 2);
    // Every feature's code compiled in, the light count a uniform.
    auto withoutDirectives = [](std::string source) {
        for (const char* d : {"//! lights compiled\n", "//! feature AR_MAIN_TEX _MainTex\n",
                              "//! feature AR_SPECULAR _Specular\n"})
            if (size_t at = source.find(d); at != std::string::npos) source.erase(at, std::strlen(d));
        source.insert(source.find('\n') + 1, "#define AR_MAIN_TEX\n#define AR_SPECULAR\n");
        return source;
    };
    auto general = Shader::FromSource("Standard General", withoutDirectives(standard->vertexSource()),
                                      withoutDirectives(standard->fragmentSource()));
    ASSERT_TRUE(general->features().empty() && !general->compilesLightCount());
    for (int lights = 0; lights <= 4; ++lights) {
        SCOPED_TRACE(std::to_string(lights) + " lights");
        auto frameOf = [&](const std::shared_ptr<Shader>& shader) {
            Scene::Clear();
            auto checker = std::make_shared<Texture2D>(4, 4);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    checker->SetPixel(x, y,
                                      (x + y) % 2 ? Color{1, 0.8f, 0.6f, 1} : Color{0.3f, 0.5f, 0.9f, 1});
            checker->Apply();
            AddCamera({0.3f, 0.4f, -2.2f}, {0, 0, 0});
            for (int i = 0; i < lights; ++i)
                AddLight({50.0f - 20 * float(i), 30.0f + 70 * float(i), 0}, {1, 0.9f, 0.8f, 1}, 0.6f);
            auto plain = std::make_shared<Material>(shader); // untextured, highlighted
            plain->setColor({0.9f, 0.45f, 0.2f, 1});
            auto matte = std::make_shared<Material>(shader); // textured, no highlight
            matte->setMainTexture(checker);
            matte->SetFloat("_Specular", 0);
            auto dull = std::make_shared<Material>(shader); // neither
            dull->setColor({0.4f, 0.8f, 0.5f, 1});
            dull->SetFloat("_Specular", 0);
            dull->SetColor("_EmissionColor", {0.1f, 0, 0.2f, 1});
            AddMesh("Plain", Mesh::Sphere(24), plain, {-0.5f, 0.2f, 0}, Vector3(0.8f));
            AddMesh("Matte", Mesh::Cube(), matte, {0.5f, 0.2f, 0}, Vector3(0.6f));
            MeshRenderer* both = AddMesh("Both", Mesh::Sphere(24), matte, {0, -0.45f, 0}, Vector3(0.6f));
            MaterialPropertyBlock highlighted; // the block turns the highlight back on
            highlighted.SetFloat("_Specular", 0.6f);
            both->SetPropertyBlock(highlighted);
            AddMesh("Dull", Mesh::Cube(), dull, {0, 0.6f, 0.5f}, Vector3(0.5f));
            return Frame();
        };
        const Bitmap variants = frameOf(standard), reference = frameOf(general);
        const ImageDelta delta = CompareImages(variants, reference);
        EXPECT_LE(delta.max, 1) << "mean " << delta.mean;
    }
}

TEST_F(RendererGLTest, InstancedRingMatchesGolden) {
    Camera* camera = AddCamera({0, 0.8f, -1.3f}, {0, 0, 0});
    AddLight({40, -20, 0});
    MeshRenderer* ring =
        AddMesh("Ring", Mesh::Torus(0.6f, 0.012f, 64, 8), Lit({0.8f, 0.8f, 0.85f, 1}), {0, 0, 0});
    ring->transform()->setEulerAngles({0, 0, 15});

    auto electron = Mesh::Sphere(8);
    auto electronMaterial = std::make_shared<Material>("Electron");
    std::vector<Matrix4x4> matrices;
    std::vector<Vector3> centres;
    for (int k = 0; k < 12; ++k) {
        float a = glm::radians(30.0f * float(k));
        Vector3 local(0.6f * std::cos(a), 0, 0.6f * std::sin(a));
        Vector3 world = ring->transform()->TransformPoint(local);
        centres.push_back(world);
        matrices.push_back(Math::TRS(world, Quaternion(1, 0, 0, 0), Vector3(0.1f)));
    }
    Graphics::DrawMeshInstanced(electron, 0, electronMaterial, matrices);
    Bitmap frame = Frame();

    EXPECT_EQ(renderer().stats().drawCalls, 2);
    EXPECT_EQ(renderer().stats().instances, 13);
    for (auto& c : centres) {
        Color p = PixelAt(frame, *camera, c);
        EXPECT_GT(p.b, p.r + 0.25f) << "electron at " << c.x << ", " << c.y << ", " << c.z;
    }
    EXPECT_TRUE(MatchesGolden(frame, "InstancedRing"));
    // The queue is for one frame only.
    EXPECT_TRUE(Graphics::queued().empty());
}

TEST_F(RendererGLTest, MergedDrawsStayWhereTheirObjectsAre) {
    Camera* camera = AddCamera({0, 0, -2}, {0, 0, 0});
    AddLight({30, 0, 0});
    auto mesh = Mesh::Sphere(12);
    auto material = Lit({0.2f, 0.8f, 0.3f, 1});
    for (float x : {-0.6f, 0.0f, 0.6f})
        AddMesh("Ball", mesh, material, {x, 0, 0}, Vector3(x + 0.9f) * 0.3f);
    Bitmap frame = Frame();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    for (float x : {-0.6f, 0.0f, 0.6f}) {
        Color c = PixelAt(frame, *camera, {x, 0, 0});
        EXPECT_GT(c.g, c.r + 0.2f) << x;
    }
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {-0.3f, 0, 0}), camera->backgroundColor));
}

// A kernel's output drawn straight from the GPU: matrices as the instance buffer, colours read by the
// material's shader from a storage buffer property.
TEST_F(RendererGLTest, InstancesFromGpuBuffersWithAStorageBufferProperty) {
    Camera* camera = AddCamera({0, 0, -2}, {0, 0, 0});
    std::vector<Matrix4x4> matrices;
    std::vector<Vector4> tints = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (float x : {-0.6f, 0.0f, 0.6f})
        matrices.push_back(Math::TRS({x, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(0.3f)));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(matrices.size() * sizeof(Matrix4x4)), matrices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffers[1]);
    glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(tints.size() * sizeof(Vector4)), tints.data(),
                 GL_STATIC_DRAW);
    auto shader =
        Shader::FromSource("Tinted", R"(#version 430 core
#include "Common.glsl"
#include "CommonVertex.glsl"
layout(std430) readonly buffer tintsBuffer { vec4 tints[]; };
out vec4 tint;
void main() {
    tint = tints[gl_InstanceID];
    gl_Position = ar_MatrixVP * ar_Model() * vec4(ar_Position, 1.0);
}
)",
                           "#version 430 core\nin vec4 tint;\nout vec4 c;\nvoid main() { c = tint; }\n");
    auto material = std::make_shared<Material>(shader);
    material->SetBuffer("tintsBuffer", BufferBinding{buffers[1]});
    Graphics::DrawMeshInstanced(Mesh::Sphere(8), 0, material, BufferBinding{buffers[0]}, 3);
    Bitmap frame = Frame();
    glDeleteBuffers(2, buffers);
    EXPECT_EQ(renderer().stats().instances, 3);
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {-0.6f, 0, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {0, 0, 0}), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {0.6f, 0, 0}), {0, 0, 1, 1}));
}

// ---- missing and broken resources -------------------------------------------------------------------

TEST_F(RendererGLTest, MissingShaderLogsOnceAndDrawsMagenta) {
    LogCapture log;
    Camera* camera = AddCamera({0, 0, -2}, {0, 0, 0});
    AddMesh("A", Mesh::Sphere(16), std::make_shared<Material>("NoSuchShader"), {-0.4f, 0, 0}, Vector3(0.5f));
    AddMesh("B", Mesh::Sphere(16), std::make_shared<Material>("NoSuchShader"), {0.4f, 0, 0}, Vector3(0.5f));
    Bitmap frame = Frame();
    Frame();
    auto errors = log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"NoSuchShader\""), std::string::npos) << errors[0];
    for (float x : {-0.4f, 0.4f})
        EXPECT_TRUE(Near(PixelAt(frame, *camera, {x, 0, -0.25f}), {1, 0, 1, 1})) << x;
}

TEST_F(RendererGLTest, ShaderThatDoesNotBuildLogsOnceAndDrawsMagenta) {
    LogCapture log;
    Camera* camera = AddCamera({0, 0, -2}, {0, 0, 0});
    auto broken = Shader::FromSource("Broken", "#version 430 core\nvoid main() { gl_Position = vec4(0); }\n",
                                     "#version 430 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n");
    AddMesh("S", Mesh::Sphere(16), std::make_shared<Material>(broken), {0, 0, 0});
    Bitmap frame = Frame();
    Frame();
    auto errors = log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Broken\""), std::string::npos) << errors[0];
    EXPECT_FALSE(broken->isSupported());
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {0, 0, -0.5f}), {1, 0, 1, 1}));
}

TEST_F(RendererGLTest, MissingTextureLogsOnceAndShowsTheChecker) {
    LogCapture log;
    AddCamera({0, 0, -1}, {0, 0, 0});
    auto material = Flat("Unlit", {1, 1, 1, 1});
    material->setMainTexture(Texture2D::Load("no-such-picture"));
    EXPECT_EQ(Texture2D::Load("no-such-picture"), Texture2D::Checker());
    AddMesh("Quad", Mesh::Quad(), material, {0, 0, 0});
    Bitmap frame = Frame();
    auto errors = log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"no-such-picture\""), std::string::npos) << errors[0];
    // Both squares of the checker show across the quad.
    std::set<int> greys;
    for (int x = 48; x < 80; ++x) {
        Color c = frame.GetPixel(x, 64);
        greys.insert(int(std::lround(c.r * 10)));
    }
    EXPECT_TRUE(greys.count(6) && greys.count(10)) << greys.size();
}

// Prepared pictures are on the device before the first frame: a change the picture was never told
// about (no Apply) does not show, where without Prepare the first frame uploads the changed pixels.
// "Standard" samples its texture only in the programs for textured materials: those are prepared.
TEST_F(RendererGLTest, PrepareUploadsWhatTheCamerasDrawAndDrawsNothing) {
    for (const char* shader : {"Unlit", "Standard"})
        for (bool prepared : {true, false}) {
            SCOPED_TRACE(std::string(shader) + (prepared ? " prepared" : ""));
            Scene::Clear();
            Camera* camera = AddCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 1, 1});
            AddLight({0, 0, 0});
            auto picture = std::make_shared<Texture2D>(4, 4, Color{1, 0, 0, 1}, false);
            auto material = Flat(shader, {1, 1, 1, 1});
            material->setMainTexture(picture);
            AddMesh("Quad", Mesh::Quad(), material, {0, 0, 0});
            if (prepared) {
                const int drawn = renderer().stats().drawCalls;
                const auto screen = renderer().ReadPixels();
                RenderPipeline::Prepare();
                EXPECT_FALSE(renderer().inFrame());
                EXPECT_EQ(renderer().stats().drawCalls, drawn);
                // A screen drawn before is left as it was (without one, its storage is made).
                const auto after = renderer().ReadPixels();
                ASSERT_TRUE(after);
                if (screen) {
                    EXPECT_EQ(screen->pixels, after->pixels);
                }
            }
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    picture->SetPixel(x, y, {0, 1, 0, 1});
            Bitmap frame = Frame();
            Color c = PixelAt(frame, *camera, {0, 0, 0});
            // Red as first uploaded, or green as changed since (a highlight may whiten it a little).
            EXPECT_GT(prepared ? c.r - c.g : c.g - c.r, 0.5f) << c.r << " " << c.g << " " << c.b;
        }
}

// An Alpha8 picture reads as white with its bytes as alpha, the right way up, as the same picture in
// RGBA does: a blended quad of a top-to-bottom ramp draws the same frame from either.
TEST_F(RendererGLTest, Alpha8TexturesDrawAsTheirRgbaPicture) {
    Camera* camera = nullptr;
    const int w = 5, h = 8;
    std::vector<uint8_t> alpha(size_t(w) * h);
    Bitmap rgba(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            alpha[size_t(y) * w + x] = uint8_t(255 * y / (h - 1));
            rgba.SetPixel(x, y, {1, 1, 1, alpha[size_t(y) * w + x] / 255.0f});
        }
    std::vector<Bitmap> frames;
    for (auto picture :
         {std::make_shared<Texture2D>(std::move(rgba), false), std::make_shared<Texture2D>(w, h, alpha)}) {
        Scene::Clear();
        camera = AddCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 1, 1});
        auto material = Flat("Transparent", {1, 1, 1, 1});
        material->setMainTexture(picture);
        AddMesh("Quad", Mesh::Quad(), material, {0, 0, 0});
        frames.push_back(Frame());
    }
    EXPECT_EQ(frames[0].pixels, frames[1].pixels);
    // The picture's top row is clear (the blue background), its bottom row opaque white.
    EXPECT_LT(PixelAt(frames[1], *camera, {0, 0.45f, 0}).r, 0.2f);
    EXPECT_GT(PixelAt(frames[1], *camera, {0, -0.45f, 0}).r, 0.8f);
}

// A picture from a file lets its pixels go once drawn and draws the same when uploaded again.
TEST_F(RendererGLTest, AFilePictureLetsItsPixelsGoOnceDrawn) {
    const auto previous = Resources::ContentRoot();
    const auto root = std::filesystem::path(ATOMROOM_BUILD_DIR) / "test-home" / "renderer-gl-file-picture";
    std::filesystem::create_directories(root / "textures");
    Bitmap picture(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.SetPixel(x, y, {x / 4.0f, y / 2.0f, 0.5f, 1});
    ASSERT_TRUE(picture.WritePng((root / "textures" / "ramp.png").string()));
    Resources::SetContentRoot(root);
    auto texture = Texture2D::Load("ramp");
    Resources::SetContentRoot(previous);

    AddCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 1, 1});
    auto material = Flat("Unlit", {1, 1, 1, 1});
    material->setMainTexture(texture);
    AddMesh("Quad", Mesh::Quad(), material, {0, 0, 0});
    Bitmap first = Frame();
    EXPECT_FALSE(texture->holdsPixels());
    texture->setFilterMode(FilterMode::Point);
    texture->setFilterMode(FilterMode::Bilinear); // changed twice: uploaded again, as it was
    EXPECT_EQ(Frame().pixels, first.pixels);
    EXPECT_FALSE(texture->holdsPixels());
    EXPECT_EQ(texture->pixels().pixels, picture.pixels);
}

// ---- state: blending, depth texture, targets, camera order ------------------------------------------

TEST_F(RendererGLTest, AlphaBlendingMixesWithWhatIsBehind) {
    Camera* camera = AddCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 1, 1});
    AddMesh("Glass", Mesh::Quad(), Flat("Transparent", {1, 0, 0, 0.5f}), {0, 0, 0});
    Bitmap frame = Frame();
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {0, 0, 0}), {0.5f, 0, 0.5f, 1}, 0.03f));
}

TEST_F(RendererGLTest, FogIsCutShortByTheSceneDepthOnlyWithTheDepthTexture) {
    struct Case {
        bool depthTexture;
        bool blockedSideThinner;
    } cases[] = {{true, true}, {false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.depthTexture);
        Scene::Clear();
        Camera* camera = AddCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1});
        camera->depthTexture = c.depthTexture;
        // A black wall through the middle of the fog, on the left half only.
        AddMesh("Wall", Mesh::Quad(), Flat("Unlit", {0, 0, 0, 1}), {-0.5f, 0, 0}, {1, 2, 1});
        auto fog = std::make_shared<Material>("SphericalFog");
        fog->SetVector("FogParam", {0, 0, 0, 0.6f});
        AddMesh("Fog", Mesh::Sphere(24), fog, {0, 0, 0}, Vector3(1.2f));
        Bitmap frame = Frame();
        float blocked = Brightness(PixelAt(frame, *camera, {-0.2f, 0, -0.6f}));
        float open = Brightness(PixelAt(frame, *camera, {0.2f, 0, -0.6f}));
        EXPECT_GT(open, 0.3f);
        if (c.blockedSideThinner)
            EXPECT_LT(blocked, open - 0.2f);
        else
            EXPECT_NEAR(blocked, open, 0.05f);
    }
}

TEST_F(RendererGLTest, CameraRendersIntoItsTargetTextureWhichAnotherMaterialShows) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* offscreen = AddCamera({0, 0, -1}, {0, 0, 0}, {0, 1, 0, 1});
    offscreen->targetTexture = target;
    offscreen->depth = -1;
    offscreen->cullingMask = 1u << 3; // sees nothing but its background
    Camera* camera = AddCamera({0, 0, -1}, {0, 0, 0}, {0, 0, 0, 1});
    auto material = Flat("Unlit", {1, 1, 1, 1});
    material->setMainTexture(target);
    AddMesh("Screen", Mesh::Quad(), material, {0, 0, 0});
    Bitmap frame = Frame();
    auto inTarget = renderer().ReadPixels(target.get());
    ASSERT_TRUE(inTarget);
    EXPECT_EQ(inTarget->width, 32);
    EXPECT_TRUE(Near(inTarget->GetPixel(16, 16), {0, 1, 0, 1}));
    EXPECT_TRUE(Near(PixelAt(frame, *camera, {0, 0, 0}), {0, 1, 0, 1}));
}

TEST_F(RendererGLTest, UICameraDrawsOverTheSceneAndKeepsIt) {
    Camera* scene = AddCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 1, 1});
    Camera* ui = AddCamera({0, 0, -10}, {0, 0, 0});
    ui->sceneObject()->tag = "";
    ui->orthographic = true;
    ui->orthographicSize = 1;
    ui->clearDepthOnly = true;
    ui->depth = 1;
    ui->cullingMask = 1u << 5;
    scene->cullingMask = ~(1u << 5);
    MeshRenderer* panel = AddMesh("Panel", Mesh::Quad(), Flat("Unlit", {1, 1, 0, 1}), {0.5f, 0, 0});
    panel->sceneObject()->setLayer(5);
    // Nearer to the scene camera than the panel is to the UI camera: still under the UI.
    AddMesh("Near", Mesh::Quad(), Flat("Unlit", {1, 0, 0, 1}), {0.5f, 0, -1.5f}, Vector3(0.2f));
    Bitmap frame = Frame();
    EXPECT_TRUE(Near(frame.GetPixel(96, 64), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(frame.GetPixel(20, 64), {0, 0, 1, 1}));
    EXPECT_EQ(Camera::main(), scene);
}

TEST_F(RendererGLTest, ScreenPassDrawsInPixelsFromTheBottomLeft) {
    AddCamera({0, 0, -2}, {0, 0, 0}, {0, 0, 0, 1});
    auto quad = Mesh::Quad();
    auto material = Flat("Unlit", {1, 1, 1, 1});
    Delegate<> overlay([&] {
        RenderPass pass = RenderPipeline::ScreenPass();
        DrawCommand d;
        d.mesh = quad.get();
        d.material = material.get();
        d.objectToWorld = Math::TRS({24, 16, 0}, Quaternion(1, 0, 0, 0), {32, 16, 1});
        d.state.zTest = CompareFunction::Always;
        pass.draws.push_back(d);
        Renderer::Active().Execute(pass);
    });
    RenderPipeline::OnOverlay += overlay;
    Bitmap frame = Frame();
    RenderPipeline::OnOverlay -= overlay;
    // x 8..40, y 8..24 from the bottom: rows 103..119 from the top.
    EXPECT_TRUE(Near(frame.GetPixel(10, 118), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(frame.GetPixel(38, 105), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(frame.GetPixel(42, 110), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(frame.GetPixel(10, 100), {0, 0, 0, 1}));
}

} // namespace
