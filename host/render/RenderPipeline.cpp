#include "host/render/RenderPipeline.h"

#include "host/Loop.h"
#include "host/Prefetch.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/Transform.h"
#include "host/World.h"
#include "host/render/Camera.h"
#include "host/render/Graphics.h"
#include "host/render/Light.h"
#include "host/render/MeshRenderer.h"
#include "host/render/RenderSettings.h"
#include "host/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

namespace Host {

Event<> RenderPipeline::OnBeginFrame;
Event<Camera*> RenderPipeline::OnCameraRendered;
Event<> RenderPipeline::OnOverlay;
Event<> RenderPipeline::OnPrepare;

namespace {
WorldReset resetPipeline{"Host.RenderPipeline", [] { RenderPipeline::Uninstall(); }};

// The six planes of the view volume (inside: dot(plane.xyz, p) + plane.w >= 0).
struct Frustum {
    Vector4 planes[6];
    Vector3 reaches[6]; // |normal| of each plane: how far a box's extents reach along it
    explicit Frustum(const Matrix4x4& viewProjection) {
        Matrix4x4 m = glm::transpose(viewProjection);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        for (int i = 0; i < 6; ++i)
            reaches[i] = glm::abs(Vector3(planes[i]));
    }
    bool Sees(const Bounds& b) const {
        for (int i = 0; i < 6; ++i) {
            const Vector4& p = planes[i];
            float reach = glm::dot(reaches[i], b.extents);
            if (glm::dot(Vector3(p), b.center) + p.w + reach < 0) return false;
        }
        return true;
    }
};

// Where a draw of the list stands in the sort: queue, eye-space distance along the view axis (of the
// bounds' far side for opaque renderers, of their centre otherwise), and its place in the list (the
// sort moves these, not the draws).
struct SortKey {
    int queue;
    float depth;
    std::uint32_t index;
};

struct BatchKey {
    const Mesh* mesh;
    int subMesh;
    const Material* material;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.material) << 1) ^
               size_t(k.subMesh);
    }
};

// Working lists of one pass, kept between passes so that a steady scene builds its lists without
// allocating; nothing in them outlives the BuildPass that filled them.
struct Scratch {
    std::vector<MeshRenderer*> visit; // the renderers on the layers the camera sees, in list order
    std::vector<DrawCommand> draws;
    std::vector<SortKey> keys;
    std::vector<std::uint32_t> group; // per sorted place: the first sorted place of its batch
    std::vector<std::uint32_t> next;  // per sorted place: the next place of its batch, or none
    std::vector<std::uint32_t> last;  // per batch leader: its last place so far
    std::vector<bool> mergeable;
    // Batches met so far: a short list searched in order while there are few, then a map.
    std::vector<std::pair<BatchKey, std::uint32_t>> fewGroups;
    std::unordered_map<BatchKey, std::uint32_t, BatchKeyHash> groups;

    // The first sorted place of `key`'s batch; `place` when the batch is new.
    std::uint32_t Leader(const BatchKey& key, std::uint32_t place) {
        constexpr size_t FEW = 16;
        if (groups.empty()) {
            for (const auto& [k, leader] : fewGroups)
                if (k == key) return leader;
            if (fewGroups.size() < FEW) {
                fewGroups.emplace_back(key, place);
                return place;
            }
            groups.insert(fewGroups.begin(), fewGroups.end());
        }
        return groups.try_emplace(key, place).first->second;
    }
};
Scratch& PassScratch() {
    static Scratch scratch;
    return scratch;
}
WorldReset resetScratch{"Host.RenderPipeline.Scratch", [] { PassScratch() = Scratch{}; }};
constexpr std::uint32_t NONE = ~std::uint32_t(0);

bool Sees(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && (camera.cullingMask >> unsigned(layer)) & 1u;
}

void Add(Scratch& s, const DrawCommand& d, float depth) {
    s.keys.push_back({d.queue, depth, std::uint32_t(s.draws.size())});
    s.draws.push_back(d);
}

// The renderers on the layers `camera` sees, in the order of all renderers (so that equal sort keys
// keep the order they would have in one walk of all of them).
const std::vector<MeshRenderer*>& RenderersSeen(const Camera& camera, Scratch& s) {
    const std::vector<MeshRenderer::Listed>* lists[32];
    int count = 0;
    size_t seen = 0;
    for (int layer = 0; layer < 32; ++layer) {
        const auto& list = MeshRenderer::renderersOnLayer(layer);
        if (list.empty() || !Sees(camera, layer)) continue;
        lists[count++] = &list;
        seen += list.size();
    }
    const auto& all = MeshRenderer::allRenderers();
    if (seen == all.size()) return all;
    s.visit.clear();
    if (count == 1) {
        for (const auto& l : *lists[0])
            s.visit.push_back(l.renderer);
        return s.visit;
    }
    // Merged by their order; a camera sees few non-empty layers.
    size_t at[32] = {};
    for (size_t k = 0; k < seen; ++k) {
        int best = -1;
        for (int i = 0; i < count; ++i)
            if (at[i] < lists[i]->size() &&
                (best < 0 || (*lists[i])[at[i]].order < (*lists[best])[at[best]].order))
                best = i;
        s.visit.push_back((*lists[best])[at[best]++].renderer);
    }
    return s.visit;
}

void AddRenderers(const Camera& camera, const Frustum& frustum, const Matrix4x4& view, Scratch& s) {
    // Renderer, object and transform: three objects apart in memory per renderer, each fetched a
    // few renderers ahead.
    constexpr size_t AHEAD = 4;
    const auto& renderers = RenderersSeen(camera, s);
    const size_t n = renderers.size();
    // How far a box's extents reach along the view axis.
    const Vector3 viewAxisReach = glm::abs(Vector3(view[0][2], view[1][2], view[2][2]));
    for (size_t k = 0; k < n; ++k) {
        if (k + 3 * AHEAD < n) Prefetch(renderers[k + 3 * AHEAD]);
        if (k + 2 * AHEAD < n) Prefetch(renderers[k + 2 * AHEAD]->sceneObject());
        if (k + AHEAD < n) Prefetch(renderers[k + AHEAD]->sceneObject()->transform());
        MeshRenderer* r = renderers[k];
        if (!r->mesh || !r->isActiveAndEnabled()) continue;
        Matrix4x4 world = r->transform()->localToWorldMatrix();
        Bounds bounds = r->localBounds().Transformed(world);
        if (!frustum.Sees(bounds)) continue;
        float depth = -(view * Vector4(bounds.center, 1)).z;
        // Opaque draws go by the far side of their bounds: the room's floor and walls reach past what
        // stands in front of them, so that is drawn first and hides the parts of them it covers
        // before they are shaded.
        float farSide = depth + glm::dot(viewAxisReach, bounds.extents);
        const auto& materials = r->sharedMaterials();
        int subMeshes = std::max(r->mesh->subMeshCount(), 1);
        for (int i = 0; i < subMeshes; ++i) {
            const Material* m =
                materials.empty() ? nullptr : materials[size_t(std::min(i, int(materials.size()) - 1))].get();
            DrawCommand d;
            d.mesh = r->mesh.get();
            d.subMesh = i;
            d.material = m;
            d.properties = r->HasPropertyBlock() ? &r->propertyBlock() : nullptr;
            d.objectToWorld = world;
            d.queue = m ? m->renderQueue() : RenderQueue::Geometry;
            d.state = m ? m->renderState() : RenderState{};
            Add(s, d, d.queue >= RenderQueue::FirstTransparent ? depth : farSide);
        }
    }
}

void AddQueued(const Camera& camera, const Matrix4x4& view, Scratch& s) {
    for (auto& q : Graphics::queued()) {
        if (q.camera ? q.camera != &camera : !Sees(camera, q.layer)) continue;
        const Material* m = q.material.get();
        DrawCommand d;
        d.mesh = q.mesh.get();
        d.subMesh = q.subMesh;
        d.material = m;
        d.properties = q.properties.empty() ? nullptr : &q.properties;
        bool fromBuffer = q.instanceBuffer.glBuffer != 0;
        d.objectToWorld = q.instances.empty() && !fromBuffer ? q.matrix : Matrix4x4(1.0f);
        d.instances = q.instances.empty() ? nullptr : q.instances.data();
        d.instanceBuffer = q.instanceBuffer.glBuffer;
        d.instanceCount = fromBuffer ? q.instanceCount : int(q.instances.size());
        d.queue = m ? m->renderQueue() : RenderQueue::Geometry;
        d.state = m ? m->renderState() : RenderState{};
        float depth = !q.instances.empty() ? -(view * q.instances[0][3]).z
                      : fromBuffer         ? 0.0f
                                           : -(view * q.matrix[3]).z;
        Add(s, d, depth);
    }
}

// Single opaque draws of one mesh and material that only differ in their (uniformly scaled) matrix,
// drawn by a shader that places vertices with ar_Model().
bool Mergeable(const DrawCommand& d) {
    if (d.instanced() || d.properties || !d.material || d.queue >= RenderQueue::FirstTransparent)
        return false;
    const Shader* shader = d.material->shader().get();
    if (!shader || !shader->instancing() || !shader->isSupported()) return false;
    float x = glm::length(Vector3(d.objectToWorld[0])), y = glm::length(Vector3(d.objectToWorld[1])),
          z = glm::length(Vector3(d.objectToWorld[2]));
    return std::abs(x - y) <= 1e-3f * x && std::abs(x - z) <= 1e-3f * x;
}

// Opaque near to far (fewer shaded pixels), transparent far to near (correct blending); then draws
// that can share one instanced draw are gathered where the nearest of them stands, and merged.
void SortAndMerge(Scratch& s, RenderPass& pass) {
    std::stable_sort(s.keys.begin(), s.keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= RenderQueue::FirstTransparent) return a.depth > b.depth;
        return a.depth < b.depth;
    });
    const size_t n = s.keys.size();
    auto drawAt = [&](size_t place) -> const DrawCommand& { return s.draws[s.keys[place].index]; };
    s.groups.clear();
    s.fewGroups.clear();
    s.group.assign(n, NONE);
    s.next.assign(n, NONE);
    s.last.assign(n, NONE);
    s.mergeable.assign(n, false);
    size_t mergeableCount = 0;
    for (size_t i = 0; i < n; ++i) {
        const DrawCommand& d = drawAt(i);
        s.mergeable[i] = Mergeable(d);
        std::uint32_t leader = std::uint32_t(i);
        if (s.mergeable[i]) {
            ++mergeableCount;
            leader = s.Leader(BatchKey{d.mesh, d.subMesh, d.material}, leader);
        }
        s.group[i] = leader;
        if (leader != i) s.next[s.last[leader]] = std::uint32_t(i);
        s.last[leader] = std::uint32_t(i);
    }
    // A batch shares one material, hence one queue: listing each batch whole where its first draw
    // stands keeps the queue order.
    pass.mergedInstances.reserve(mergeableCount); // draws point into it: it must not grow later
    pass.draws.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (s.group[i] != i) continue;
        if (s.next[i] == NONE) {
            pass.draws.push_back(drawAt(i));
            continue;
        }
        DrawCommand merged = drawAt(i);
        merged.instances = pass.mergedInstances.data() + pass.mergedInstances.size();
        merged.objectToWorld = Matrix4x4(1.0f);
        int count = 0;
        for (std::uint32_t m = std::uint32_t(i); m != NONE; m = s.next[m], ++count)
            pass.mergedInstances.push_back(drawAt(m).objectToWorld);
        merged.instanceCount = count;
        pass.draws.push_back(merged);
    }
}
} // namespace

RenderPass RenderPipeline::BuildPass(const Camera& camera) {
    RenderPass pass;
    pass.target = camera.targetTexture.get();
    pass.replacementShader = camera.replacementShader();
    pass.viewport = camera.pixelRect();
    pass.clearColor = !camera.clearDepthOnly;
    pass.clearDepth = true;
    pass.clearValue = camera.backgroundColor;
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix();
    pass.cameraPosition = camera.transform()->position();
    pass.nearClip = camera.nearClipPlane;
    pass.farClip = camera.farClipPlane;
    pass.orthographic = camera.orthographic;
    pass.depthTexture = camera.depthTexture;
    Color a = RenderSettings::ambientLight;
    float k = RenderSettings::ambientIntensity;
    pass.ambient = {a.r * k, a.g * k, a.b * k, 1};
    for (Light* light : Light::allLights()) {
        if (pass.lights.size() == 4) break;
        if (light->isActiveAndEnabled()) pass.lights.push_back({light->direction(), light->finalColor()});
    }
    pass.time = Time::time;

    Scratch& scratch = PassScratch();
    scratch.draws.clear();
    scratch.keys.clear();
    Frustum frustum(pass.projection * pass.view);
    AddRenderers(camera, frustum, pass.view, scratch);
    AddQueued(camera, pass.view, scratch);
    SortAndMerge(scratch, pass);
    return pass;
}

RenderPass RenderPipeline::ScreenPass(const RenderTexture* target) {
    RenderPass pass;
    pass.target = target;
    int w = target ? target->width() : Screen::width, h = target ? target->height() : Screen::height;
    pass.viewport = {0, 0, w, h};
    pass.clearColor = false;
    pass.clearDepth = false;
    pass.view = glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1));
    pass.projection = glm::ortho(0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    pass.nearClip = -1;
    pass.farClip = 1;
    pass.orthographic = true;
    pass.ambient = {1, 1, 1, 1};
    pass.time = Time::time;
    return pass;
}

void RenderPipeline::RenderCamera(Camera& camera) {
    Renderer& renderer = Renderer::Active();
    bool ownFrame = !renderer.inFrame();
    if (ownFrame) renderer.BeginFrame(Screen::width, Screen::height);
    Camera::SetCurrent(&camera);
    renderer.Execute(BuildPass(camera));
    OnCameraRendered(&camera);
    Camera::SetCurrent(nullptr);
    if (ownFrame) renderer.EndFrame();
}

void RenderPipeline::RenderFrame() {
    Renderer& renderer = Renderer::Active();
    if (renderer.inFrame()) renderer.EndFrame();
    renderer.BeginFrame(Screen::width, Screen::height);
    OnBeginFrame();
    for (Camera* camera : Camera::allCameras())
        if (camera->isActiveAndEnabled()) RenderCamera(*camera);
    OnOverlay();
}

void RenderPipeline::Prepare() {
    Renderer& renderer = Renderer::Active();
    renderer.PrepareScreen(Screen::width, Screen::height);
    for (Camera* camera : Camera::allCameras())
        if (camera->isActiveAndEnabled()) renderer.Prepare(BuildPass(*camera));
    OnPrepare();
}

void RenderPipeline::FinishFrame() {
    Renderer& renderer = Renderer::Active();
    if (renderer.inFrame()) renderer.EndFrame();
    Graphics::ClearQueue();
}

void RenderPipeline::Install() {
    Loop::OnRender -= Delegate<>(&RenderPipeline::RenderFrame);
    Loop::OnRender += Delegate<>(&RenderPipeline::RenderFrame);
    Loop::OnEndOfFrame -= Delegate<>(&RenderPipeline::FinishFrame);
    Loop::OnEndOfFrame += Delegate<>(&RenderPipeline::FinishFrame);
}

void RenderPipeline::Uninstall() {
    Loop::OnRender -= Delegate<>(&RenderPipeline::RenderFrame);
    Loop::OnEndOfFrame -= Delegate<>(&RenderPipeline::FinishFrame);
}

} // namespace Host
