#pragma once
// Host textures of the fonts' glyph atlas pages, for drawing text through the renderer.
//
// One Alpha8 texture per page: shaders see white with the page's signed distance field in alpha
// (the "UIText" shader reads it there). The texture follows the page: when glyphs were added to the page
// since, its pixels are refreshed (and uploaded again at the next draw). Main thread only.

#include "services/text/Font.h"

#include <memory>

namespace Host {
class Texture2D;
}

namespace Services::Text {

// The texture of `page` of `font`'s atlas, current with the page. Null for a page the atlas lacks.
std::shared_ptr<Host::Texture2D> AtlasPageTexture(const std::shared_ptr<Font>& font, int page);

} // namespace Services::Text
