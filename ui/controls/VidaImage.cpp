/*
 * Registers the image type for reflection, adding no fields.
 */
#include "ui/controls/VidaImage.h"

#include "host/Reflect.h"

HOST_REFLECT(Halcyra::UI::VidaImage, "Halcyra.UI.VidaImage", Host::Image) {}
