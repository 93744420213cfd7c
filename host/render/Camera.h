#pragma once
// Cameras: where the scene is seen from, and the mapping between world, viewport and screen pixels.
//
// A camera looks along its transform's +z with +y up. Screen pixels have their origin at the
// bottom-left, y up, over the camera's target (the screen, or its target texture); viewport
// coordinates run 0..1 over the camera's pixel rect. The AR camera is a perspective camera with a
// phone's field of view; the UI camera is orthographic, renders after it and clears depth only.

#include "host/Component.h"
#include "host/Math.h"
#include "host/render/RenderPass.h"
#include "host/render/Texture.h"

#include <memory>
#include <vector>

namespace Host {

class Shader;

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.01f;
    float farClipPlane = 100;
    bool orthographic = false;
    float orthographicSize = 5; // half the vertical extent
    float depth = 0;            // cameras render in increasing depth
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    bool clearDepthOnly = false;        // keep what earlier cameras drew (the UI camera)
    unsigned cullingMask = 0xffffffffu; // layers this camera draws
    bool depthTexture = false;          // render the scene depth to a texture (fog reads it)
    // Pixel rect in normalised screen coordinates (x, y, width, height).
    Vector4 rect{0, 0, 1, 1};
    // Where the camera renders; none: the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The camera rendering the AR view (the first enabled camera tagged "MainCamera").
    static Camera* main();
    // Enabled cameras in increasing depth (enable order among equal depths).
    static std::vector<Camera*> allCameras();
    // The camera whose pass is being rendered, else nullptr.
    static Camera* current();

    // The camera's rectangle in pixels of its target.
    PixelRect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 projectionMatrix() const;    // OpenGL clip space
    Matrix4x4 worldToCameraMatrix() const; // view matrix (OpenGL eye space: looks along -z)

    Vector3 WorldToScreenPoint(const Vector3& world) const; // z: distance along the view direction
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const; // z: distance along the view direction
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

    // Renders this camera alone now (also when disabled) into its target; see RenderPipeline.
    void Render();
    // As Render, with every draw (canvases included) made with `shader` instead of its material's.
    void RenderWithShader(std::shared_ptr<Shader> shader);
    // Host internals: the replacement shader of the render in progress, else none.
    const Shader* replacementShader() const { return m_replacement.get(); }

    // Host internals: the pipeline marks the camera it renders.
    static void SetCurrent(Camera* camera);

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Shader> m_replacement;
};

} // namespace Host
