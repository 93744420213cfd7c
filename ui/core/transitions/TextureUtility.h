#pragma once
// Renders one UI layer alone into textures: once over black and once over white, which is what the
// snapshot fade needs to recover the layer's picture with its transparency.
//
// The layer is drawn by its VidaCanvas's camera (or, for an overlay canvas, as the overlay would
// cover the screen). Every other renderer of its root canvas is culled for the two renders and given its
// own cull flag back afterwards, and the camera gets its clear mode, background and target back.
// On a renderer that draws nothing (the null backend) nothing is rendered: one warning is logged.
// Main thread only.

#include "host/render/Shader.h"
#include "host/render/Texture.h"

#include <array>
#include <memory>

namespace Halcyra::UI {
class UILayer;
}

class TextureUtility {
public:
    // Renders `layer` alone into `black` and `white`; with `shader`, every draw uses it instead of
    // its material's shader.
    static void RenderLayer(const std::shared_ptr<Host::RenderTexture>& black,
                            const std::shared_ptr<Host::RenderTexture>& white, Halcyra::UI::UILayer* layer,
                            const std::shared_ptr<Host::Shader>& shader = nullptr);
    // Two new textures [black, white] at the pixel size of the layer's camera (the screen for an
    // overlay canvas), with a 24-bit depth buffer and point filtering, rendered as above. The caller
    // owns them.
    static std::array<std::shared_ptr<Host::RenderTexture>, 2> RenderLayer(Halcyra::UI::UILayer* layer);

    // Pixel size of what the layer's canvas is drawn into: its camera's, else the screen's.
    static Host::Vector2 TargetSize(Halcyra::UI::UILayer* layer);
};
