#pragma once
// Feeds a volume-fog material with the sphere that carries it: the material's "FogParam" is the sphere's
// world centre (xyz) and radius times scaleFactor (w), every frame. The fog reads the scene depth, so
// the main camera is made to render a depth texture.

#include "host/Component.h"
#include "host/Object.h"
#include "host/render/Material.h"
#include "host/render/MeshRenderer.h"

#include <memory>

class SphericalFog : public Host::Component {
public:
    static constexpr const char* FOG_PARAM = "FogParam";

    // The renderer on the same object, taken when enabled.
    Host::Ref<Host::MeshRenderer> sphericalFogObject;
    // The volume-fog material given to that renderer as its own instance (scene editor).
    std::shared_ptr<Host::Material> sphericalFogMaterial;
    // Multiplier of the fog radius (scene editor).
    float scaleFactor = 1.0f;

    void OnEnable() override;
    void Update() override;
};
