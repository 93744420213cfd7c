/*
 * A text graphic whose mesh step adds no geometry at all.
 */
#include "app/screens/Touchable.h"

#include "host/Reflect.h"

void Touchable::OnPopulateMesh(Host::UIMesh& mesh) {}

HOST_REFLECT(Touchable, "Touchable", Services::Text::TextGraphic) {}
