#pragma once
// The rendering backend: draws passes into the screen or render textures, and reads pixels back.
//
// Two backends: GLRenderer (OpenGL 4.3 core; needs a current context) and NullRenderer (draws
// nothing; machines without GL, and measuring the CPU cost of building draw lists). The active
// backend is the one the app or test installed; without one, a shared null renderer.
// A frame: BeginFrame(screen size), any number of Execute, EndFrame.

#include "host/render/Bitmap.h"
#include "host/render/RenderPass.h"

#include <optional>
#include <string_view>

namespace Host {

struct RenderStats {
    int passes = 0;
    int drawCalls = 0;
    int instances = 0; // objects drawn (an instanced draw counts each instance)
    long long triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer();

    virtual std::string_view backendName() const = 0;
    // False for the null backend: nothing is drawn and nothing can be read back.
    virtual bool drawsPixels() const = 0;

    // Starts a frame with a screen of that many pixels; resets the stats.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void Execute(const RenderPass& pass) = 0;
    virtual void EndFrame() = 0;
    // Makes ready on the device what the pass would draw (programs, meshes, pictures, the driver's code
    // for them) without touching the screen or any target, so that the first frame that draws it costs
    // no more than a later one.
    virtual void Prepare(const RenderPass& pass) {}
    // Makes the screen's storage for frames of that many pixels ahead of the first frame.
    virtual void PrepareScreen(int screenWidth, int screenHeight) {}
    // The screen (target nullptr) or a render texture, top row first; nullopt when nothing was drawn.
    virtual std::optional<Bitmap> ReadPixels(const RenderTexture* target = nullptr) = 0;

    const RenderStats& stats() const { return m_stats; }
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    bool inFrame() const { return m_inFrame; }

    // The backend that draws; never null (a shared null renderer when none is installed).
    static Renderer& Active();
    // Installs a backend the caller owns and keeps alive (nullptr: back to the null renderer).
    static void SetActive(Renderer* renderer);

protected:
    void CountPass(const RenderPass& pass);
    RenderStats m_stats;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_inFrame = false;
};

class NullRenderer : public Renderer {
public:
    std::string_view backendName() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void Execute(const RenderPass& pass) override;
    void EndFrame() override { m_inFrame = false; }
    std::optional<Bitmap> ReadPixels(const RenderTexture* target) override;
};

} // namespace Host
