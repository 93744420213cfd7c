// Registration of the render components with the reflection registry (scene files, Instantiate).
// Meshes and materials are assets: clones share them, so they are registered as properties (a
// getter and setter pass the same pointer) rather than as fields (which copy what they hold).
#include "host/Reflect.h"
#include "host/render/Camera.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderJson.h"

using namespace Host;

HOST_REFLECT(Camera, "Host.Camera", Component) {
    c.Field("fieldOfView", &Camera::fieldOfView);
    c.Field("nearClipPlane", &Camera::nearClipPlane);
    c.Field("farClipPlane", &Camera::farClipPlane);
    c.Field("orthographic", &Camera::orthographic);
    c.Field("orthographicSize", &Camera::orthographicSize);
    c.Field("depth", &Camera::depth);
    c.Field("backgroundColor", &Camera::backgroundColor);
    // BuildPass inverts this into clearColor: when true, the colours already in the target stay
    // and this camera draws over them. Depth is cleared either way.
    c.Field("clearDepthOnly", &Camera::clearDepthOnly);
    // One bit per layer, 0 to 31: a mask of 5 (binary 101) shows layers 0 and 2.
    c.Field("cullingMask", &Camera::cullingMask);
    c.Field("depthTexture", &Camera::depthTexture);
    c.Field("rect", &Camera::rect);
    // Null means the screen. A pass holds only the raw pointer, so the camera's shared pointer
    // must outlive the Execute call.
    c.Property(
        "targetTexture", [](const Camera& cam) { return cam.targetTexture; },
        [](Camera& cam, std::shared_ptr<RenderTexture> t) { cam.targetTexture = std::move(t); },
        Reflect::NotStored);
}

HOST_REFLECT(Light, "Host.Light", Component) {
    c.Field("type", &Light::type);
    c.Field("color", &Light::color);
    c.Field("intensity", &Light::intensity);
    c.Field("colorTemperature", &Light::colorTemperature);
    c.Field("useColorTemperature", &Light::useColorTemperature);
}

HOST_REFLECT(MeshRenderer, "Host.MeshRenderer", Component) {
    c.Property(
        "mesh", [](const MeshRenderer& r) { return r.mesh; },
        [](MeshRenderer& r, std::shared_ptr<Mesh> mesh) { r.mesh = std::move(mesh); });
    // Sub-mesh i takes entry min(i, size - 1) when drawn: with two materials, four sub-meshes use
    // entries 0, 1, 1, 1. An empty list gives the fallback material.
    c.Property(
        "sharedMaterials", [](const MeshRenderer& r) { return r.sharedMaterials(); },
        [](MeshRenderer& r, std::vector<std::shared_ptr<Material>> m) {
            r.setSharedMaterials(std::move(m));
        });
    c.Property(
        "sharedMaterial", [](const MeshRenderer& r) { return r.sharedMaterial(); },
        [](MeshRenderer& r, std::shared_ptr<Material> m) { r.setSharedMaterial(std::move(m)); },
        Reflect::NotStored);
    // Unlike the mesh and materials, the block is returned by value: editing what the getter gave
    // changes nothing on the renderer until it goes back through the setter.
    c.Property(
        "propertyBlock", [](const MeshRenderer& r) { return r.propertyBlock(); },
        [](MeshRenderer& r, MaterialPropertyBlock b) { r.SetPropertyBlock(b); });
}
