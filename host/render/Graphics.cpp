/*
 * Collects draws requested from code into one static list, which queued() exposes for reading and
 * ClearQueue empties. Each draw call checks its input, appends a record through Enqueue and then
 * fills in the fields that say where its matrices come from: one matrix, a span or a GPU buffer.
 * Arrays given to the copying overload live in a second list that the records point into, so both
 * are cleared together. Neither list is locked, so calls must not overlap across threads.
 */
#include "host/render/Graphics.h"

#include "host/Log.h"
#include "host/World.h"

namespace Host {

namespace {
std::vector<Graphics::Queued>& Queue() {
    static std::vector<Graphics::Queued> queue;
    return queue;
}
// The matrices copied for this frame's draws, each in a block of its own so that a draw's span stays
// valid as the queue grows.
std::vector<std::unique_ptr<std::vector<Matrix4x4>>>& Copies() {
    static std::vector<std::unique_ptr<std::vector<Matrix4x4>>> copies;
    return copies;
}
WorldReset resetGraphics{"Host.Graphics", [] { Graphics::ClearQueue(); }};

// Queues a draw with what every kind shares; the caller sets where its instances come from.
Graphics::Queued& Enqueue(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                          const MaterialPropertyBlock* properties, int layer, Camera* camera) {
    // The returned reference points into the vector and dies when the next draw makes it grow, so
    // callers fill it in at once.
    Graphics::Queued& q = Queue().emplace_back();
    q.mesh = std::move(mesh);
    q.subMesh = subMesh;
    q.material = std::move(material);
    // Copied by value, so the caller may change or drop its block after the call; null leaves the
    // record's block empty.
    if (properties) q.properties = *properties;
    q.layer = layer;
    q.camera = camera;
    return q;
}
} // namespace

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<Material> material, int layer, Camera* camera, int subMesh,
                        const MaterialPropertyBlock* properties) {
    if (!mesh) {
        Log::Error("Graphics.DrawMesh: no mesh");
        return;
    }
    Enqueue(std::move(mesh), subMesh, std::move(material), properties, layer, camera).matrix = matrix;
}

void Graphics::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                 std::span<const Matrix4x4> matrices, const MaterialPropertyBlock* properties,
                                 int layer, Camera* camera) {
    if (!mesh) {
        Log::Error("Graphics.DrawMeshInstanced: no mesh");
        return;
    }
    // An empty span in a record means a single draw at `matrix`, so queuing it would draw one mesh
    // at the identity instead of none.
    if (matrices.empty()) return;
    auto& copy =
        Copies().emplace_back(std::make_unique<std::vector<Matrix4x4>>(matrices.begin(), matrices.end()));
    Enqueue(std::move(mesh), subMesh, std::move(material), properties, layer, camera).instances = *copy;
}

void Graphics::DrawMeshInstancedInPlace(std::shared_ptr<Mesh> mesh, int subMesh,
                                        std::shared_ptr<Material> material,
                                        std::span<const Matrix4x4> matrices,
                                        const MaterialPropertyBlock* properties, int layer, Camera* camera) {
    if (!mesh) {
        Log::Error("Graphics.DrawMeshInstanced: no mesh");
        return;
    }
    if (matrices.empty()) return;
    Enqueue(std::move(mesh), subMesh, std::move(material), properties, layer, camera).instances = matrices;
}

void Graphics::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                 BufferBinding matrices, int count, const MaterialPropertyBlock* properties,
                                 int layer, Camera* camera) {
    if (!mesh) {
        Log::Error("Graphics.DrawMeshInstanced: no mesh");
        return;
    }
    // Tested before the buffer, so a zero or negative count returns quietly even when there is no
    // storage.
    if (count <= 0) return;
    if (!matrices.glBuffer) {
        Log::Error("Graphics.DrawMeshInstanced: the matrix buffer has no GPU storage");
        return;
    }
    Queued& q = Enqueue(std::move(mesh), subMesh, std::move(material), properties, layer, camera);
    // `instances` stays empty here, so a reader must check the buffer before taking the record for
    // a single draw.
    q.instanceBuffer = matrices;
    q.instanceCount = count;
}

const std::vector<Graphics::Queued>& Graphics::queued() {
    return Queue();
}

// Ends the life of every copied matrix block and of references obtained from queued(), so nothing
// may still be reading them.
void Graphics::ClearQueue() {
    Queue().clear();
    Copies().clear();
}

} // namespace Host
