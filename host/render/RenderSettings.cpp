/*
 * Registers a reset that puts the ambient light back to the header's initial values; keep the two
 * in step.
 */
#include "host/render/RenderSettings.h"

#include "host/World.h"

namespace Host {

namespace {
WorldReset resetRenderSettings{"Host.RenderSettings", [] {
                                   RenderSettings::ambientLight = {0.32f, 0.32f, 0.34f, 1.0f};
                                   RenderSettings::ambientIntensity = 1.0f;
                               }};
} // namespace

} // namespace Host
