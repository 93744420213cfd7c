/*
 * Turns the graphics below a root canvas into one render pass and runs it on the active renderer.
 * Install ties the work to the render pipeline's events; each drawing hook picks its canvases in
 * draw order and draws them one by one. For a canvas, Build walks the hierarchy and groups the
 * meshes into batches in the canvas's local space, which AppendDraws then places with the canvas's
 * localToWorldMatrix. Draw and DrawInto share one batcher, and the commands point into it, so each
 * pass has to be executed before the next canvas is built.
 */
#include "host/ui/CanvasDraw.h"

#include "host/Screen.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/render/Camera.h"
#include "host/render/RenderPipeline.h"
#include "host/render/Renderer.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"

#include <algorithm>

namespace Host {

namespace {
struct State {
    CanvasBatcher batcher;
    UIMesh mesh; // one graphic's geometry
};
State& S() {
    static State state;
    return state;
}
WorldReset reset{"Host.CanvasDraw", [] {
                     CanvasDraw::Uninstall();
                     S().batcher.Clear();
                     S().mesh.Clear();
                 }};

bool IsOverlay(const Canvas& c) {
    return c.renderMode == RenderMode::ScreenSpaceOverlay ||
           (c.renderMode == RenderMode::ScreenSpaceCamera && !c.worldCamera);
}

bool Drawn(const Canvas* c) {
    return c->isActiveAndEnabled() && c->isRootCanvas();
}

void AddGraphic(Graphic& g, RectTransform& rt, const Matrix4x4& worldToCanvas, State& s, CanvasBatcher& out) {
    CanvasRenderer* renderer = g.canvasRenderer();
    // The two alphas multiply: a colour alpha of 0.8 with a renderer alpha of 0.5 draws at 0.4.
    // Without a renderer the colour's alpha counts alone.
    float alpha = g.color.a * (renderer ? renderer->alpha : 1);
    if ((renderer && renderer->cull) || alpha <= 0) return;
    // The mesh is reused from graphic to graphic and OnPopulateMesh appends to it, so leftovers
    // would be drawn again with this graphic.
    s.mesh.Clear();
    g.OnPopulateMesh(s.mesh);
    g.ClearDirty();
    if (s.mesh.empty()) return;
    Color tint = g.color;
    tint.a = alpha;
    const Rect* clip = renderer && renderer->hasRectClipping() ? &renderer->clipRect() : nullptr;
    out.Add(s.mesh, worldToCanvas * rt.localToWorldMatrix(), tint, g.materialForRendering(), clip);
}

void Walk(const Transform& t, const Canvas& root, const Matrix4x4& worldToCanvas, State& s,
          CanvasBatcher& out) {
    const SceneObject* o = t.sceneObject();
    // The object's own flag is enough: an inactive parent has already ended the walk above it, and
    // Build checks the ancestors of the canvas.
    if (!o->activeSelf()) return;
    auto* rt = dynamic_cast<RectTransform*>(o->transform());
    Graphic* graphic = nullptr;
    for (const auto& component : o->components()) {
        if (auto* g = dynamic_cast<Graphic*>(component.get())) {
            if (!graphic && g->enabled()) graphic = g;
        } else if (auto* nested = dynamic_cast<Canvas*>(component.get());
                   nested && nested != &root && !nested->enabled()) {
            // Leaves before AddGraphic, so a graphic on the disabled canvas's own object is hidden
            // along with the children.
            return;
        }
    }
    if (graphic && rt) AddGraphic(*graphic, *rt, worldToCanvas, s, out);
    for (int i = 0; i < t.childCount(); ++i)
        Walk(*t.GetChild(i), root, worldToCanvas, s, out);
}

RenderPass OverlayPass(const RenderTexture* target = nullptr) {
    RenderPass pass = RenderPipeline::ScreenPass(target);
    // One unit is one pixel, with the origin at the lower left: in a 1920 by 1080 viewport the
    // view-space point (960, 540) lands in the centre. The wide z range keeps tilted or shifted
    // graphics from being cut off.
    pass.projection = glm::ortho(0.0f, float(pass.viewport.width), 0.0f, float(pass.viewport.height),
                                 -100000.0f, 100000.0f);
    return pass;
}

RenderPass CameraPass(const Camera& camera) {
    RenderPass pass;
    pass.target = camera.targetTexture.get();
    pass.replacementShader = camera.replacementShader();
    pass.viewport = camera.pixelRect();
    // The canvas goes over what the camera has drawn, so clearing would lose that picture or the
    // depth the canvas is tested against.
    pass.clearColor = false;
    pass.clearDepth = false;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform()->position();
    pass.nearClip = camera.nearClipPlane;
    pass.farClip = camera.farClipPlane;
    pass.orthographic = camera.orthographic;
    pass.time = Time::time;
    return pass;
}
} // namespace

void CanvasDraw::Install() {
    // Without this a second Install would register each hook twice and draw the canvases twice a
    // frame.
    Uninstall();
    RenderPipeline::OnBeginFrame += Delegate<>(&Canvas::ForceUpdateCanvases);
    RenderPipeline::OnCameraRendered += Delegate<Camera*>(&CanvasDraw::DrawForCamera);
    RenderPipeline::OnOverlay += Delegate<>(&CanvasDraw::DrawOverlay);
    RenderPipeline::OnPrepare += Delegate<>(&CanvasDraw::Prepare);
}

void CanvasDraw::Uninstall() {
    RenderPipeline::OnBeginFrame -= Delegate<>(&Canvas::ForceUpdateCanvases);
    RenderPipeline::OnCameraRendered -= Delegate<Camera*>(&CanvasDraw::DrawForCamera);
    RenderPipeline::OnOverlay -= Delegate<>(&CanvasDraw::DrawOverlay);
    RenderPipeline::OnPrepare -= Delegate<>(&CanvasDraw::Prepare);
}

void CanvasDraw::Build(const Canvas& canvas, CanvasBatcher& out) {
    // Cleared ahead of the active test, so an inactive canvas yields an empty list and not the
    // batches of the canvas built before it.
    out.Clear();
    if (!canvas.sceneObject()->activeInHierarchy()) return;
    Matrix4x4 worldToCanvas = canvas.transform()->worldToLocalMatrix();
    Walk(*canvas.transform(), canvas, worldToCanvas, S(), out);
    out.Finish();
}

void CanvasDraw::Draw(const Canvas& canvas, const Camera* camera) {
    State& s = S();
    Build(canvas, s.batcher);
    if (s.batcher.size() == 0) return;
    RenderPass pass = camera ? CameraPass(*camera) : OverlayPass();
    s.batcher.AppendDraws(pass, canvas.transform()->localToWorldMatrix(), !camera);
    Renderer& renderer = Renderer::Active();
    // Inside a running frame the pass joins in; called on its own, Draw opens a frame and closes
    // just the one it opened.
    bool ownFrame = !renderer.inFrame();
    if (ownFrame) renderer.BeginFrame(Screen::width, Screen::height);
    renderer.Execute(pass);
    if (ownFrame) renderer.EndFrame();
}

void CanvasDraw::DrawInto(const Canvas& canvas, const RenderTexture& target, const Color& clear,
                          const Shader* replacement) {
    State& s = S();
    Build(canvas, s.batcher);
    // An empty canvas does not return early here as it does in Draw: the pass must still run to
    // clear the target.
    RenderPass pass = OverlayPass(&target);
    pass.clearColor = true;
    pass.clearDepth = true;
    pass.clearValue = clear;
    pass.replacementShader = replacement;
    s.batcher.AppendDraws(pass, canvas.transform()->localToWorldMatrix(), true);
    Renderer& renderer = Renderer::Active();
    bool ownFrame = !renderer.inFrame();
    if (ownFrame) renderer.BeginFrame(Screen::width, Screen::height);
    renderer.Execute(pass);
    if (ownFrame) renderer.EndFrame();
}

std::vector<Canvas*> CanvasDraw::OverlayCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::allCanvases()) // already in sortingOrder
        if (Drawn(c) && IsOverlay(*c)) out.push_back(c);
    return out;
}

std::vector<Canvas*> CanvasDraw::CameraCanvases(const Camera& camera) {
    std::vector<std::pair<Canvas*, float>> found;
    Vector3 eye = camera.transform()->position();
    for (Canvas* c : Canvas::allCanvases()) {
        if (!Drawn(c) || IsOverlay(*c)) continue;
        int layer = c->sceneObject()->layer();
        // Layer 5 is seen when bit 5 of the mask is set. The range test comes first to keep the
        // shift between 0 and 31.
        bool sees = c->renderMode == RenderMode::WorldSpace
                        ? layer >= 0 && layer < 32 && ((camera.cullingMask >> unsigned(layer)) & 1u)
                        : c->worldCamera.get() == &camera;
        if (sees) found.push_back({c, glm::length(c->transform()->position() - eye)});
    }
    // Of two canvases with equal sortingOrder, one 10 units away draws before one 4 units away and
    // so ends up beneath it. Full ties keep the order of allCanvases, which is why the sort is
    // stable.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second > b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, distance] : found)
        out.push_back(c);
    return out;
}

void CanvasDraw::DrawOverlay() {
    for (Canvas* c : OverlayCanvases())
        Draw(*c);
}

void CanvasDraw::Prepare() {
    Canvas::ForceUpdateCanvases();
    std::vector<std::pair<const Canvas*, const Camera*>> drawn;
    for (Camera* camera : Camera::allCameras())
        if (camera->isActiveAndEnabled())
            for (Canvas* c : CameraCanvases(*camera))
                drawn.push_back({c, camera});
    for (Canvas* c : OverlayCanvases())
        drawn.push_back({c, nullptr});
    // Every canvas laid out before any is prepared: a later canvas's text may add glyphs to an atlas
    // page an earlier one draws from, which would then be uploaded twice.
    std::vector<CanvasBatcher> batches(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        Build(*drawn[i].first, batches[i]);
    Renderer& renderer = Renderer::Active();
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (batches[i].size() == 0) continue;
        const auto [canvas, camera] = drawn[i];
        // Chooses the pass the way Draw does, so what is made ready here matches what Draw will
        // execute.
        RenderPass pass = camera ? CameraPass(*camera) : OverlayPass();
        batches[i].AppendDraws(pass, canvas->transform()->localToWorldMatrix(), !camera);
        renderer.Prepare(pass);
    }
}

void CanvasDraw::DrawForCamera(Camera* camera) {
    if (!camera) return;
    for (Canvas* c : CameraCanvases(*camera))
        Draw(*c, camera);
}

} // namespace Host
