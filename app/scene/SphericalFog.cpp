/*
 * Keeps a fog material matched to its object's position and size. OnEnable finds the renderer,
 * turns on the camera's depth texture and assigns the material; Update then writes the sphere into
 * the material the renderer holds.
 */
#include "app/scene/SphericalFog.h"

#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Transform.h"
#include "host/render/Camera.h"
#include "host/render/RenderJson.h"

void SphericalFog::OnEnable() {
    sphericalFogObject = Host::Ref<Host::MeshRenderer>(GetComponent<Host::MeshRenderer>());
    if (!sphericalFogObject) Host::Log::Error("Volume Fog Object must have a MeshRenderer Component!");
    if (Host::Camera* camera = Host::Camera::main()) {
        if (!camera->depthTexture) camera->depthTexture = true;
    } else {
        Host::Log::Warning("SphericalFog: no main camera to render the depth texture the fog reads");
    }
    if (sphericalFogObject) sphericalFogObject->setMaterial(sphericalFogMaterial);
}

void SphericalFog::Update() {
    Host::Vector3 scale = transform()->lossyScale();
    // The mean of the three scales, halved, which takes the mesh to be one unit across: scale (1,
    // 2, 3) gives 6 / 6 = 1. An uneven scale still yields a round fog.
    float radius = (scale.x + scale.y + scale.z) / 6.0f;
    if (!sphericalFogObject) return;
    // Asks the renderer for its material each time, so the parameter goes to the one in use and
    // not to the sphericalFogMaterial field.
    std::shared_ptr<Host::Material> material = sphericalFogObject->material();
    if (!material) return;
    Host::Vector3 centre = transform()->position();
    material->SetVector(FOG_PARAM, {centre.x, centre.y, centre.z, radius * scaleFactor});
}

HOST_REFLECT(SphericalFog, "SphericalFog", Host::Component) {
    c.Field("sphericalFogObject", &SphericalFog::sphericalFogObject, Host::Reflect::NotStored);
    // An asset: clones share it, so it passes as a pointer rather than a copied value.
    c.Property(
        "sphericalFogMaterial", [](const SphericalFog& f) { return f.sphericalFogMaterial; },
        [](SphericalFog& f, std::shared_ptr<Host::Material> m) { f.sphericalFogMaterial = std::move(m); });
    c.Field("scaleFactor", &SphericalFog::scaleFactor);
}
