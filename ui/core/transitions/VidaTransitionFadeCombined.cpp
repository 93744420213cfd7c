/*
 * Crossfades a flat picture of the layer in place of its live graphics. Initialize makes the two
 * textures and finds or adds the raw image that shows them. Begin takes the picture when the
 * render behaviour asks for it, saves and sets the cull flags, and the ticks then change only the
 * picture's alpha. The end steps put the flags back, and m_culled holds them in between, so a
 * non-empty list means a run of directions is still open.
 */
#include "ui/core/transitions/VidaTransitionFadeCombined.h"

#include "framework/log/LogManager.h"
#include "host/render/Camera.h"
#include "host/ui/RectTransformUtility.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/transitions/TextureUtility.h"

#include <algorithm>

namespace Halcyra::UI {

void VidaTransitionFadeCombined::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    Host::Vector2 size = TextureUtility::TargetSize(layer());
    // The size is read once here, and later snapshots reuse these textures.
    black = std::make_shared<Host::RenderTexture>(int(size.x), int(size.y), 0);
    white = std::make_shared<Host::RenderTexture>(int(size.x), int(size.y), 0);
    for (const auto& t : {black, white}) {
        t->setFilterMode(Host::FilterMode::Point);
        t->setWrapMode(Host::TextureWrapMode::Clamp);
    }
    shader = Host::Shader::Find("AlphaRender");
    if (!shader) Log::LogManager::LogError("Unable to find shader named: {0}", SHADER_FILE);
    if (!owner) return;
    Host::SceneObject* object = owner->sceneObject();
    image = nullptr;
    // A clone (or a second initialisation) finds the snapshot image already there.
    for (Host::RawImage* raw : object->GetComponents<Host::RawImage>())
        if (raw->material && raw->material->shader() && raw->material->shader()->name() == "AlphaRender")
            image = raw;
    // Only an image already using AlphaRender is adopted. Another graphic on the object is
    // reported, but the snapshot image is still added.
    if (!image) {
        if (Host::Graphic* other = object->GetComponent<Host::Graphic>())
            Log::LogManager::LogError("VidaTransitionFadeCombined.Initialize: {0} already draws a {1}; the "
                                      "snapshot on the same object will not show",
                                      object->Path(), other->ClassName());
        image = object->AddComponent<Host::RawImage>();
    }
    image->raycastTarget = false;
    // An adopted image gets a new material too, so a clone never writes its textures into the
    // material of the object it was copied from.
    image->material = std::make_shared<Host::Material>(shader);
    image->texture = black;
    image->color = {1, 1, 1, 0}; // nothing to show before the first snapshot
    // An inactive object gets the image's renderer only at its Awake: make it now.
    canvasRenderer = object->GetComponent<Host::CanvasRenderer>();
    if (!canvasRenderer) canvasRenderer = object->AddComponent<Host::CanvasRenderer>();
}

void VidaTransitionFadeCombined::Render() {
    UILayer* l = layer();
    Host::RawImage* snapshot = image.get();
    if (!l) return;
    // Remembered so that an image that was disabled stays disabled after the render.
    bool shown = snapshot && snapshot->enabled();
    if (snapshot) snapshot->setEnabled(false); // never sample a texture while drawing into it
    TextureUtility::RenderLayer(black, white, l, nullptr);
    if (snapshot) snapshot->setEnabled(shown);
    renderedOnce = true;
    // The textures cover the camera's whole target: show the part under the snapshot's own rect.
    if (snapshot && owner && black && black->width() > 0 && black->height() > 0) {
        Host::Vector3 corners[4];
        owner->GetWorldCorners(corners);
        Host::Vector2 a = Host::RectTransformUtility::WorldToScreenPoint(l->uiCamera(), corners[0]);
        Host::Vector2 b = Host::RectTransformUtility::WorldToScreenPoint(l->uiCamera(), corners[2]);
        float w = float(black->width()), h = float(black->height());
        // On a 1920 × 1080 texture, corners at (480, 270) and (1440, 810) give the rect 0.25,
        // 0.25, 0.5, 0.5. The min and abs calls keep the size positive whichever corner comes
        // first.
        snapshot->uvRect = {std::min(a.x, b.x) / w, std::min(a.y, b.y) / h, std::abs(b.x - a.x) / w,
                            std::abs(b.y - a.y) / h};
        snapshot->SetVerticesDirty();
    }
}

void VidaTransitionFadeCombined::SetAlpha(float alpha) {
    if (Host::RawImage* snapshot = image.get()) {
        // The clamp is needed because the eased value arrives as the interpolator made it: 1.1 is
        // drawn as 1.
        snapshot->color = {1, 1, 1, std::clamp(alpha, 0.0f, 1.0f)};
        snapshot->SetVerticesDirty();
    }
}

void VidaTransitionFadeCombined::Begin(float alpha) {
    // With Once, the first successful render serves all later directions. Without a layer Render
    // returns before setting renderedOnce, so the next start tries again.
    if (!renderedOnce || renderBehavior != RenderBehavior::Once) Render();
    SetAlpha(alpha);
    if (image && image->material) {
        image->material->SetTexture("_WhiteTex", white);
        image->SetMaterialDirty();
    }
    if (!owner) return;
    // Remember the flags once per run of directions: a direction started while another runs finds
    // the layer already culled.
    if (m_culled.empty())
        for (Host::CanvasRenderer* r :
             owner->sceneObject()->GetComponentsInChildren<Host::CanvasRenderer>(true))
            m_culled.emplace_back(r, r->cull);
    for (auto& [renderer, cull] : m_culled)
        if (renderer) renderer->cull = true;
    // The snapshot's renderer sits on the owner's object and was culled with the rest, so this
    // must follow the loop.
    if (canvasRenderer) canvasRenderer->cull = false;
}

void VidaTransitionFadeCombined::RestoreRenderers() {
    for (auto& [renderer, cull] : m_culled)
        if (renderer) renderer->cull = cull;
    // Emptying the list lets the next Begin record flags afresh. Had an interrupting direction
    // recorded them again, each would have been saved as true and the layer would stay culled
    // after the restore.
    m_culled.clear();
}

void VidaTransitionFadeCombined::OnBeginTransitionIn(bool) {
    Begin(0);
}

void VidaTransitionFadeCombined::OnTransitionIn(float lerp) {
    if (renderBehavior == RenderBehavior::Always) Render();
    SetAlpha(lerp);
}

void VidaTransitionFadeCombined::OnEndTransitionIn(float lerp) {
    OnTransitionIn(lerp);
    RestoreRenderers();
}

void VidaTransitionFadeCombined::OnBeginTransitionOut(bool) {
    Begin(1);
}

void VidaTransitionFadeCombined::OnTransitionOut(float lerp) {
    if (renderBehavior == RenderBehavior::Always) Render();
    SetAlpha(1 - lerp);
}

void VidaTransitionFadeCombined::OnEndTransitionOut(float lerp) {
    OnTransitionOut(lerp);
    // The flags go back before the base culls the layer, so restoring them cannot undo that cull.
    RestoreRenderers();
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

} // namespace Halcyra::UI
