#pragma once
// The OpenGL 4.3 core backend. Expects the context it was created in (GLContext or WindowContext)
// to be current on this thread whenever it is called, and to outlive it.
//
// It draws every frame into an off-screen screen target (colour and depth) of the screen size; a
// window presents that target, headless runs read it back.

#include "host/render/Renderer.h"

#include <memory>

namespace Host {

namespace GL {
struct TargetObject;
struct Program;
} // namespace GL

class GLRenderer : public Renderer {
public:
    // A backend on the current context; nullptr (and one error) when no OpenGL 4.3 context is current.
    static std::unique_ptr<GLRenderer> Create();
    ~GLRenderer() override;

    std::string_view backendName() const override { return "gl"; }
    bool drawsPixels() const override { return true; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void Execute(const RenderPass& pass) override;
    void Prepare(const RenderPass& pass) override;
    void PrepareScreen(int screenWidth, int screenHeight) override;
    void EndFrame() override;
    std::optional<Bitmap> ReadPixels(const RenderTexture* target = nullptr) override;

    // The framebuffer object holding the screen image (for a window's blit to its back buffer).
    unsigned screenFramebuffer() const;
    // The GL texture of a texture (uploading it first); 0 when it cannot be made.
    unsigned NativeTexture(const Texture& texture);

private:
    GLRenderer();
    void CopyDepth(const GL::TargetObject& target);
    // Draws a pass into `target` within `viewport`; the scene depth is copied only with `copyDepth`.
    void DrawPass(const RenderPass& pass, const GL::TargetObject& target, const PixelRect& viewport,
                  bool copyDepth);
    void SetPassUniforms(const GL::Program& program);
    void Draw(const DrawCommand& draw);
    const GL::Program* ProgramFor(const Shader& shader, const DrawCommand& draw, const RenderPass* pass);
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace Host
