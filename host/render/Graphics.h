#pragma once
// Draws queued from code for this frame (the electron draw): every camera that sees `layer` (or only
// `camera`, when given) draws them with its scene objects; the queue empties at the end of the frame.

#include "host/Math.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <memory>
#include <span>
#include <vector>

namespace Host {

class Camera;

class Graphics {
public:
    // One draw of `mesh` at `matrix`.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<Material> material, int layer = 0, Camera* camera = nullptr,
                         int subMesh = 0, const MaterialPropertyBlock* properties = nullptr);
    // One instanced draw of `mesh`: one instance per world matrix (copied now). A count of 0 draws
    // nothing; a missing mesh logs an error and draws nothing.
    static void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                  std::span<const Matrix4x4> matrices,
                                  const MaterialPropertyBlock* properties = nullptr, int layer = 0,
                                  Camera* camera = nullptr);
    // The same without the copy: the caller keeps `matrices` alive and unchanged until the frame ends.
    static void DrawMeshInstancedInPlace(std::shared_ptr<Mesh> mesh, int subMesh,
                                         std::shared_ptr<Material> material,
                                         std::span<const Matrix4x4> matrices,
                                         const MaterialPropertyBlock* properties = nullptr, int layer = 0,
                                         Camera* camera = nullptr);

    // One instanced draw of `count` instances whose world matrices are in a GPU buffer (64 bytes each),
    // e.g. a compute kernel's output; drawn without reading it back.
    static void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                  BufferBinding matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr, int layer = 0,
                                  Camera* camera = nullptr);
    template <class B>
    requires requires(const B& b) { unsigned(b.NativeBuffer()); }
    static void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                                  const B& matrices, int count,
                                  const MaterialPropertyBlock* properties = nullptr, int layer = 0,
                                  Camera* camera = nullptr) {
        DrawMeshInstanced(std::move(mesh), subMesh, std::move(material),
                          BufferBinding{unsigned(matrices.NativeBuffer())}, count, properties, layer, camera);
    }

    struct Queued {
        std::shared_ptr<Mesh> mesh;
        int subMesh = 0;
        std::shared_ptr<Material> material;
        MaterialPropertyBlock properties;
        Matrix4x4 matrix{1.0f};
        // Empty: a single draw at `matrix` (or from instanceBuffer). The queue's own copy, or the
        // caller's matrices for an in-place draw.
        std::span<const Matrix4x4> instances;
        BufferBinding instanceBuffer;
        int instanceCount = 0;
        int layer = 0;
        Camera* camera = nullptr;
    };
    // Host internals: the pipeline reads the queue and empties it at the end of the frame.
    static const std::vector<Queued>& queued();
    static void ClearQueue();
};

} // namespace Host
