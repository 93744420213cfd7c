/*
 * Carries one set of image settings to host images, to other styles and back from storage. After a
 * read, OnAfterDeserialize restores the colour and LoadResources the sprite and material, which
 * ApplyTo then hands to a graphic.
 */
#include "ui/core/styles/ImageStyle.h"

#include "ui/core/styles/StyleResources.h"

namespace Halcyra::UI {

ImageStyle::ImageStyle(std::string name) : StyleBase(std::move(name)) {}

void ImageStyle::ApplyTo(Host::Graphic* graphic) {
    // The cast gives null for a null graphic as well as for one of another kind.
    auto* image = dynamic_cast<Host::Image*>(graphic);
    if (!image) return;
    image->setSprite(sprite);
    image->material = material;
    image->color = color;
    image->type = type;
    image->preserveAspect = preserveAspect;
    image->raycastTarget = raycastTarget;
    image->SetAllDirty();
}

void ImageStyle::CopyTo(ImageStyle& other) const {
    other.sprite = sprite;
    other.material = material;
    other.color = color;
    other.type = type;
    other.preserveAspect = preserveAspect;
    other.raycastTarget = raycastTarget;
}

void ImageStyle::LoadResources() {
    if (!m_spritePath.empty()) sprite = StyleResources::LoadSprite(m_spritePath);
    if (!m_materialPath.empty()) material = StyleResources::LoadMaterial(m_materialPath);
}

void ImageStyle::OnAfterDeserialize() {
    if (m_colorBytes.empty()) return;
    // Bytes that cannot be read leave the colour as it was; ReadColor has logged the error by
    // then.
    if (auto decoded = StyleResources::ReadColor(m_colorBytes, "ImageStyle \"" + name + "\""))
        color = *decoded;
}

} // namespace Halcyra::UI
