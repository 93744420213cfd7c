/*
 * Draws one UI layer by itself into a black-backed and a white-backed texture. The overload that
 * takes just a layer creates the pair and hands it to the other, which brings the canvases up to
 * date, culls the rest of the root canvas through RenderAlone and renders twice. Cull flags come
 * back in RenderAlone's destructor, also on the early return without a camera; the camera's own
 * settings are put back by hand at the end.
 */
#include "ui/core/transitions/TextureUtility.h"

#include "framework/log/LogManager.h"
#include "host/Screen.h"
#include "host/World.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasDraw.h"
#include "host/ui/Graphic.h"
#include "ui/core/layers/UILayer.h"

#include <utility>
#include <vector>

namespace {

// Shared by all calls, so the warning is logged once per world and not once per snapshot.
bool warnedNullRenderer = false;
Host::WorldReset reset{"TextureUtility", [] { warnedNullRenderer = false; }};

// Culls every renderer under the canvas but those of the layer; gives each its flag back when done.
class RenderAlone {
public:
    RenderAlone(Host::Canvas& canvas, Halcyra::UI::UILayer& layer) {
        // Everything is saved and culled first, then the layer's renderers are shown again. The
        // layer lies under this canvas, so its renderers are in m_saved too and get their old
        // flags back.
        for (Host::CanvasRenderer* r :
             canvas.sceneObject()->GetComponentsInChildren<Host::CanvasRenderer>(true)) {
            m_saved.emplace_back(r, r->cull);
            r->cull = true;
        }
        for (Host::CanvasRenderer* r :
             layer.sceneObject()->GetComponentsInChildren<Host::CanvasRenderer>(true))
            r->cull = false;
    }
    ~RenderAlone() {
        // The reference is tested because a renderer may be gone by the time the flags are
        // restored.
        for (auto& [renderer, cull] : m_saved)
            if (renderer) renderer->cull = cull;
    }
    RenderAlone(const RenderAlone&) = delete;
    RenderAlone& operator=(const RenderAlone&) = delete;

private:
    std::vector<std::pair<Host::Ref<Host::CanvasRenderer>, bool>> m_saved;
};

} // namespace

Host::Vector2 TextureUtility::TargetSize(Halcyra::UI::UILayer* layer) {
    if (layer)
        if (Host::Camera* camera = layer->uiCamera())
            return {float(camera->pixelWidth()), float(camera->pixelHeight())};
    return {float(Host::Screen::width), float(Host::Screen::height)};
}

void TextureUtility::RenderLayer(const std::shared_ptr<Host::RenderTexture>& black,
                                 const std::shared_ptr<Host::RenderTexture>& white,
                                 Halcyra::UI::UILayer* layer, const std::shared_ptr<Host::Shader>& shader) {
    if (!layer || !black || !white) return;
    if (!Host::Renderer::Active().drawsPixels()) {
        if (!warnedNullRenderer)
            Halcyra::Log::LogManager::LogWarning(
                "TextureUtility.RenderLayer: the {0} renderer draws nothing; "
                "layer snapshots stay empty",
                std::string(Host::Renderer::Active().backendName()));
        warnedNullRenderer = true;
        return;
    }
    // Culling has to start at the root canvas: from a nested one, renderers elsewhere under the
    // root would stay in the picture.
    Host::Canvas* nearest = layer->sceneObject()->GetComponentInParent<Host::Canvas>();
    Host::Canvas* root = nearest ? nearest->rootCanvas() : nullptr;
    if (!root) {
        Halcyra::Log::LogManager::LogError("TextureUtility.RenderLayer: layer {0} lies under no canvas",
                                           layer->sceneObject()->Path());
        return;
    }
    Host::Canvas::ForceUpdateCanvases();
    // Built after the forced update, so the flags it saves are those the update left.
    RenderAlone alone(*root, *layer);
    Host::Camera* camera = layer->uiCamera();
    if (!camera) {
        Host::CanvasDraw::DrawInto(*root, *black, {0, 0, 0, 1}, shader.get());
        Host::CanvasDraw::DrawInto(*root, *white, {1, 1, 1, 1}, shader.get());
        return;
    }
    bool clearDepthOnly = camera->clearDepthOnly;
    Host::Color background = camera->backgroundColor;
    std::shared_ptr<Host::RenderTexture> target = camera->targetTexture;
    // A depth-only clear would leave out the background colour that sets the two renders apart.
    camera->clearDepthOnly = false;
    // With ordinary alpha blending the pair gives back alpha and colour: a channel of 0.8 at alpha
    // 0.5 comes out as 0.4 over black and 0.9 over white, so alpha is 1 - (0.9 - 0.4) = 0.5 and
    // the channel 0.4 / 0.5 = 0.8.
    for (auto& [texture, colour] :
         {std::pair{black, Host::Color{0, 0, 0, 1}}, std::pair{white, Host::Color{1, 1, 1, 1}}}) {
        camera->backgroundColor = colour;
        camera->targetTexture = texture;
        if (shader)
            camera->RenderWithShader(shader);
        else
            camera->Render();
    }
    camera->clearDepthOnly = clearDepthOnly;
    camera->backgroundColor = background;
    camera->targetTexture = target;
}

// A null layer gives two null pointers. When the renderer draws nothing or the layer has no
// canvas, the new textures are still returned, with nothing rendered into them.
std::array<std::shared_ptr<Host::RenderTexture>, 2> TextureUtility::RenderLayer(Halcyra::UI::UILayer* layer) {
    if (!layer) return {};
    Host::Vector2 size = TargetSize(layer);
    std::array<std::shared_ptr<Host::RenderTexture>, 2> textures;
    for (auto& t : textures) {
        t = std::make_shared<Host::RenderTexture>(int(size.x), int(size.y), 24);
        t->setFilterMode(Host::FilterMode::Point);
    }
    RenderLayer(textures[0], textures[1], layer, nullptr);
    return textures;
}
