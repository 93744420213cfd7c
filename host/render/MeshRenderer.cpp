/*
 * Keeps the registry of enabled renderers and manages each one's materials and bounds. OnEnable
 * gives a renderer the next order number and enters it in the overall list and in one layer list;
 * OnLayerChanged moves it between layer lists and OnDisable removes it from both. Each layer list
 * stays sorted by order number, which is what the binary search in Find relies on. A renderer's
 * m_order and m_listedLayer say where to look, and IsListed confirms it is really there.
 */
#include "host/render/MeshRenderer.h"

#include "host/Transform.h"
#include "host/World.h"

#include <algorithm>

namespace Host {

namespace {
constexpr int LAYERS = 32;
// Index 32 holds renderers on layers outside 0..31, which no camera sees.
int ListOf(int layer) {
    return layer >= 0 && layer < LAYERS ? layer : LAYERS;
}
// The pointers are not owned; a renderer takes itself out on disable or destruction.
struct Lists {
    std::vector<MeshRenderer*> all; // in order of their `order`
    std::vector<MeshRenderer::Listed> byLayer[LAYERS + 1];
    std::uint64_t nextOrder = 0;
};
Lists& Renderers() {
    static Lists lists;
    return lists;
}
// Renderers keep their old m_order and m_listedLayer through this, while numbering restarts at 0.
WorldReset resetRenderers{"Host.MeshRenderer", [] { Renderers() = Lists{}; }};

// Gives the first entry whose order is not below `order`: the entry itself if present, otherwise
// the place to insert it.
std::vector<MeshRenderer::Listed>::iterator Find(std::vector<MeshRenderer::Listed>& list,
                                                 std::uint64_t order) {
    return std::lower_bound(list.begin(), list.end(), order,
                            [](const MeshRenderer::Listed& l, std::uint64_t o) { return l.order < o; });
}
// Whether `r` (listed as `order` on `layerList`) is there: the lists may have been reset since.
bool IsListed(MeshRenderer* r, int layerList, std::uint64_t order) {
    if (layerList < 0) return false;
    auto& list = Renderers().byLayer[layerList];
    auto it = Find(list, order);
    // Comparing the pointer matters: after a reset, an old order number may belong to another
    // renderer.
    return it != list.end() && it->renderer == r;
}
} // namespace

// Without this the lists would keep a dangling pointer. It does nothing if the renderer was
// already taken out.
MeshRenderer::~MeshRenderer() {
    OnDisable();
}

void MeshRenderer::OnEnable() {
    if (IsListed(this, m_listedLayer, m_order)) return;
    auto& lists = Renderers();
    m_order = lists.nextOrder++;
    m_listedLayer = ListOf(sceneObject()->layer());
    // The newest number is the largest, so appending keeps both lists in order.
    lists.all.push_back(this);
    lists.byLayer[m_listedLayer].push_back({m_order, this});
}

void MeshRenderer::OnDisable() {
    if (!IsListed(this, m_listedLayer, m_order)) return;
    auto& lists = Renderers();
    auto& list = lists.byLayer[m_listedLayer];
    list.erase(Find(list, m_order));
    // Renderers leave mostly from the end (an atom's, newest first): search from there.
    auto it = std::find(lists.all.rbegin(), lists.all.rend(), this);
    // A reverse iterator's base() is one element further on, so step once more to erase the
    // element found.
    lists.all.erase(std::next(it).base());
    m_listedLayer = -1;
}

void MeshRenderer::OnLayerChanged() {
    if (!IsListed(this, m_listedLayer, m_order)) return;
    int to = ListOf(sceneObject()->layer());
    if (to == m_listedLayer) return;
    auto& lists = Renderers();
    auto& from = lists.byLayer[m_listedLayer];
    from.erase(Find(from, m_order));
    auto& into = lists.byLayer[to];
    // Goes in by its old number, not at the end: order 7 moving to a layer holding 2, 5 and 9
    // lands before 9. The overall list needs no change.
    into.insert(Find(into, m_order), {m_order, this});
    m_listedLayer = to;
}

// This is the live list: enabling or disabling a renderer while looping over it invalidates the
// iterators.
const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return Renderers().all;
}

const std::vector<MeshRenderer::Listed>& MeshRenderer::renderersOnLayer(int layer) {
    static const std::vector<Listed> none;
    return layer >= 0 && layer < LAYERS ? Renderers().byLayer[layer] : none;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty())
        m_materials.push_back(std::move(material));
    else
        m_materials[0] = std::move(material);
    // The slot now holds a shared material again, so the next material() call must make a new
    // copy.
    m_instanced = false;
}

void MeshRenderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_materials = std::move(materials);
    m_instanced = false;
}

// Once copied, sharedMaterial() returns the instance too, as both read the first slot.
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
    // Copies at once, so later changes to the caller's material do not reach this renderer.
    if (material) this->material();
}

// With no mesh this is a point at the object's position, even if local bounds were set.
Bounds MeshRenderer::bounds() const {
    if (!mesh) return {transform()->position(), Vector3(0)};
    return localBounds().Transformed(transform()->localToWorldMatrix());
}

Bounds MeshRenderer::localBounds() const {
    if (m_localBounds) return *m_localBounds;
    return mesh ? mesh->bounds() : Bounds{};
}

} // namespace Host
