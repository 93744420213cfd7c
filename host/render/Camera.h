#pragma once
// Cameras: where the scene is seen from, and the mapping between world, viewport and screen pixels.
//
// A camera looks along its transform's +z with +y up. Screen pixels have their origin at the
// bottom-left, y up; viewport coordinates run 0..1 over the camera's pixel rect.

#include "host/Component.h"
#include "host/Math.h"

namespace Host {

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

    // The camera rendering the AR view (the first enabled camera tagged "MainCamera").
    static Camera* main();
    static std::vector<Camera*> allCameras();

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

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Host
