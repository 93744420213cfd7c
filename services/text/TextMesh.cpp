/*
 * Turns a finished layout into rectangles on a UI mesh, setting a new texture when the atlas or
 * page changes from one quad to the next. The layout's font list supplies the owner of each atlas,
 * and quads whose page yields no texture are skipped. One text material is made on demand and
 * shared by callers; the world reset hook drops it, so the next request builds a new one.
 */
#include "services/text/TextMesh.h"

#include "host/World.h"
#include "host/render/Material.h"
#include "host/render/Texture.h"
#include "services/text/AtlasTexture.h"

#include <algorithm>

namespace Services::Text {

namespace {
std::shared_ptr<Host::Material>& TextMaterial() {
    static std::shared_ptr<Host::Material> material;
    return material;
}
Host::WorldReset reset{"Services.Text.TextMesh", [] { TextMaterial().reset(); }};

// Finds the font by the address of its atlas, since a quad holds just a bare pointer. The result
// points into layout.fonts and lasts no longer than that list.
const std::shared_ptr<Font>* OwnerOf(const TextLayout& layout, const GlyphAtlas* atlas) {
    for (const auto& font : layout.fonts)
        if (font && &font->atlas() == atlas) return &font;
    return nullptr;
}
} // namespace

void AppendTextMesh(const TextLayout& layout, float originX, float originY, Host::UIMesh& mesh) {
    const GlyphAtlas* atlas = nullptr;
    int page = -1;
    bool drawable = false;
    for (const GlyphQuad& q : layout.quads) {
        if (q.atlas != atlas || q.page != page) {
            atlas = q.atlas;
            page = q.page;
            const auto* font = OwnerOf(layout, atlas);
            auto texture = font ? AtlasPageTexture(*font, page) : nullptr;
            drawable = texture != nullptr;
            if (drawable) mesh.SetTexture(texture);
        }
        if (!drawable) continue;
        const Host::Color c{q.colour.r, q.colour.g, q.colour.b, q.colour.a};
        // Atlas rows run downwards from v = 0; the texture's v runs upwards from its last row.
        mesh.AddRect(q.x0 + originX, q.y0 + originY, q.x1 + originX, q.y1 + originY, q.u0, 1 - q.v0, q.u1,
                     1 - q.v1, c);
    }
}

std::shared_ptr<Host::Material> DefaultTextMaterial() {
    auto& material = TextMaterial();
    if (!material) {
        material = std::make_shared<Host::Material>(std::string_view("UIText"));
        material->name = "Default Text Material";
        material->SetFloat("_SdfSpread", float(kSdfSpread));
        material->SetFloat("_SdfEdge", float(kSdfEdgeValue) / 255.0f);
    }
    return material;
}

} // namespace Services::Text
