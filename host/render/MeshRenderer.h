#pragma once
// Mesh renderers: draw a mesh with materials at their object's transform in every camera that sees
// their object's layer. Sub-mesh i draws with material i (the last material serves the rest).

#include "host/Component.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Host {

class MeshRenderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    // The first material as set, shared with whoever else uses it.
    std::shared_ptr<Material> sharedMaterial() const {
        return m_materials.empty() ? nullptr : m_materials[0];
    }
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own instance of its first material: copied from the shared one on first use,
    // so changes reach this object only. Null when it has no material.
    std::shared_ptr<Material> material();
    // Gives the renderer its own instance (a copy) of `material`.
    void setMaterial(const std::shared_ptr<Material>& material);

    // Values that override the materials' for this object only; an empty block clears them.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_block; }
    bool HasPropertyBlock() const { return !m_block.empty(); }
    const MaterialPropertyBlock& propertyBlock() const { return m_block; }

    // Box around the mesh in world space.
    Bounds bounds() const;
    // Box around what is drawn, in the object's space: the mesh's, unless a renderer that moves the
    // vertices itself (skinning) set its own.
    Bounds localBounds() const;
    void setLocalBounds(const Bounds& b) { m_localBounds = b; }

    // Enabled renderers of active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& allRenderers();
    // The same on one layer (0..31), each with its place in allRenderers' order: a camera visits only
    // the layers it sees. Renderers on layers outside 0..31 are on none of these lists.
    struct Listed {
        std::uint64_t order;
        MeshRenderer* renderer;
    };
    static const std::vector<Listed>& renderersOnLayer(int layer);

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_instanced = false; // m_materials[0] is this renderer's own copy
    MaterialPropertyBlock m_block;
    std::optional<Bounds> m_localBounds;
    // Where this renderer is listed: its order and the layer list it is on (-1: none).
    std::uint64_t m_order = 0;
    int m_listedLayer = -1;
};

} // namespace Host
