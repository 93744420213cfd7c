#include "services/ar/ARCameraBackground.h"

#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/Room.h"
#include "services/ar/ARCameraManager.h"

namespace Services::Ar {

void ARCameraBackground::Awake() {
    Host::RoomObjects room = Host::Room::Build();
    m_room = room.root;
    m_light = room.light;
    // The daylight of the light estimate comes in through the room's window.
    if (Host::SceneObject* sky = room.root->Find("Window/Sky"))
        RoomLight::window = sky->transform()->position();
}

void ARCameraBackground::OnDestroy() {
    RoomLight::window.reset();
    if (m_room) Host::Destroy(m_room.get());
}

} // namespace Services::Ar
