#pragma once
// Drawing the canvases through the active renderer.
//
// Each frame (once installed):
//   1. RenderPipeline::OnBeginFrame: Canvas::ForceUpdateCanvases (canvas rects, willRenderCanvases)
//   2. OnCameraRendered(camera): the world-space canvases on layers the camera sees, and the
//      screen-space-camera canvases of that camera, over its picture (depth-tested, not written)
//   3. OnOverlay: the screen-space overlay canvases (and screen-space-camera ones without a camera)
//      over the whole screen
// and, once before the first frame, RenderPipeline::OnPrepare: Prepare.
// Canvases draw in increasing sortingOrder (world-space ones of equal order far to near). Within a
// root canvas, graphics draw in hierarchy order: an object before its children, siblings in order;
// inactive objects, disabled graphics, culled canvas renderers, fully transparent graphics and the
// children of a disabled nested canvas are skipped. Each canvas is one pass.

#include "host/ui/CanvasBatch.h"

namespace Host {

class Camera;
class Canvas;
class RenderTexture;
class Shader;

class CanvasDraw {
public:
    static void Install();
    static void Uninstall();

    // The draw list of a root canvas as it stands now (nested canvases draw with their root).
    static void Build(const Canvas& canvas, CanvasBatcher& out);
    // Draws one root canvas now: over the screen, or with `camera` into its target.
    static void Draw(const Canvas& canvas, const Camera* camera = nullptr);
    // Draws one overlay root canvas now into `target` as it would cover the screen, after clearing
    // the target to `clear`; with `replacement`, every graphic draws with that shader.
    static void DrawInto(const Canvas& canvas, const RenderTexture& target, const Color& clear,
                         const Shader* replacement = nullptr);

    // What the hooks run: the overlay canvases, and the canvases one camera draws.
    static void DrawOverlay();
    static void DrawForCamera(Camera* camera);
    // Before the first frame (RenderPipeline::OnPrepare): lays out every canvas drawn now and makes
    // ready on the renderer what it draws, drawing nothing.
    static void Prepare();
    // The root canvases each hook draws, in draw order.
    static std::vector<Canvas*> OverlayCanvases();
    static std::vector<Canvas*> CameraCanvases(const Camera& camera);
};

} // namespace Host
