/*
 * Registers VidaText for reflection under TextGraphic, adding no fields.
 */
#include "ui/controls/VidaText.h"

#include "host/Reflect.h"

HOST_REFLECT(Halcyra::UI::VidaText, "Halcyra.UI.VidaText", Services::Text::TextGraphic) {}
