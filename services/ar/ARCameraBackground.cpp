#include "services/ar/ARCameraBackground.h"

#include "host/SceneObject.h"
#include "host/render/Light.h"
#include "host/render/Room.h"

namespace Services::Ar {

void ARCameraBackground::Awake() {
    Host::RoomObjects room = Host::Room::Build();
    m_room = room.root;
    m_light = room.light;
}

void ARCameraBackground::OnDestroy() {
    if (m_room) Host::Destroy(m_room.get());
}

} // namespace Services::Ar
