#include "host/render/MeshRenderer.h"

#include "host/Transform.h"
#include "host/World.h"

#include <algorithm>

namespace Host {

namespace {
std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
WorldReset resetRenderers{"Host.MeshRenderer", [] { Renderers().clear(); }};
} // namespace

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    auto& list = Renderers();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = Renderers();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return Renderers();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty())
        m_materials.push_back(std::move(material));
    else
        m_materials[0] = std::move(material);
    m_instanced = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
    if (m_materials.empty() || !m_materials[0]) return nullptr;
    if (!m_instanced) {
        m_materials[0] = std::make_shared<Material>(*m_materials[0]);
        m_materials[0]->name += " (Instance)";
        m_instanced = true;
    }
    return m_materials[0];
}

void MeshRenderer::setMaterial(const std::shared_ptr<Material>& material) {
    setSharedMaterial(material);
    if (material) this->material();
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform()->position(), Vector3(0)};
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

Bounds MeshRenderer::localBounds() const {
    if (m_localBounds) return *m_localBounds;
    return mesh ? mesh->bounds() : Bounds{};
}

} // namespace Host
