#pragma once
// What the AR camera shows behind the scene: on a phone the camera feed; on the desktop a rendered
// room (floor, walls, a table), built once when this component wakes.

#include "host/Component.h"
#include "host/Object.h"
#include "host/render/Light.h"

namespace Services::Ar {

class ARCameraBackground : public Host::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    // The room's light, which the AR light estimate drives.
    Host::Light* roomLight() const { return m_light.get(); }

private:
    Host::Ref<Host::SceneObject> m_room;
    Host::Ref<Host::Light> m_light;
};

} // namespace Services::Ar
