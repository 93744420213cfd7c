#pragma once
// Laid-out text as canvas geometry: one quad per glyph, in parts of one atlas page texture each.

#include "host/ui/UIMesh.h"
#include "services/text/TextTypes.h"

#include <memory>

namespace Host {
class Material;
}

namespace Services::Text {

// Adds the glyph quads of `layout`, moved by (originX, originY), to `mesh`; each vertex carries its
// glyph's colour. Refreshes the atlas page textures the quads sample.
void AppendTextMesh(const TextLayout& layout, float originX, float originY, Host::UIMesh& mesh);

// The shared material of the "UIText" shader (signed distance field text) texts draw with.
std::shared_ptr<Host::Material> DefaultTextMaterial();

} // namespace Services::Text
