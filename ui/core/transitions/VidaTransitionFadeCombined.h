#pragma once
// Fades a layer as one picture: the layer is rendered alone over black and over white, and a raw
// image on the owner's object shows that snapshot through the "AlphaRender" shader, which recovers
// the picture's colour and transparency from the two renders; only the snapshot's alpha is animated.
// While a direction runs every renderer of the layer is culled but the snapshot's, so overlapping
// graphics never show through each other; at the end each gets its own cull flag back.
//
// The snapshot is taken at the start of a direction (once per run with Once, at every start with
// Interim, and on every tick too with Always) and the two textures made at initialisation are
// reused. The snapshot image never draws itself into a snapshot. The owner's object should carry no
// graphic of its own: the canvas draws one graphic per object, and the snapshot would be hidden.

#include "host/render/Material.h"
#include "host/render/Shader.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"
#include "ui/core/transitions/VidaTransitionBase.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Halcyra::UI {

class VidaTransitionFadeCombined : public VidaTransitionBase {
public:
    static constexpr const char* SHADER_FILE = "Halcyra/UI/Alpha Render";

    // "Determines how often the expensive rendering process is performed. Interim will update the
    // rendered image at the start of each transition."
    enum class RenderBehavior : int32_t { Once = 0, Interim = 1, Always = 2 };
    RenderBehavior renderBehavior = RenderBehavior::Interim;

    // Made by Initialize.
    std::shared_ptr<Host::RenderTexture> black;
    std::shared_ptr<Host::RenderTexture> white;
    std::shared_ptr<Host::Shader> shader;
    Host::Ref<Host::RawImage> image;
    bool renderedOnce = false;
    Host::Ref<Host::CanvasRenderer> canvasRenderer;

    void Initialize(VidaTransitionManager* transitionManager) override;

protected:
    void OnBeginTransitionIn(bool fromFullOut) override;
    void OnTransitionIn(float lerp) override;
    void OnEndTransitionIn(float lerp) override;
    void OnBeginTransitionOut(bool fromFullIn) override;
    void OnTransitionOut(float lerp) override;
    void OnEndTransitionOut(float lerp) override;

private:
    void Begin(float alpha);
    void Render();
    void SetAlpha(float alpha);
    // Gives every renderer of the layer the cull flag it had when the direction began.
    void RestoreRenderers();
    std::vector<std::pair<Host::Ref<Host::CanvasRenderer>, bool>> m_culled;
};

} // namespace Halcyra::UI
