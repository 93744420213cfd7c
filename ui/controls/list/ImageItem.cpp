/*
 * Puts an image on the view's own object and lets an item apply its style to it; the image is
 * there only once CreateComponents has run, which is why SyncTo tests for it.
 */
#include "ui/controls/list/ImageItem.h"

#include "host/Reflect.h"
#include "host/render/Material.h"
#include "host/render/RenderJson.h"

namespace Halcyra::UI::List {

void ImageView::CreateComponents() {
    m_image = sceneObject()->AddComponent<VidaImage>();
}

void ImageItem::SyncTo(ViewBase* view) {
    // A null view or one of another type fails the cast and is left alone.
    auto* shown = dynamic_cast<ImageView*>(view);
    if (!shown || !imageStyle) return;
    if (VidaImage* image = shown->image()) imageStyle->ApplyTo(image);
}

} // namespace Halcyra::UI::List

HOST_REFLECT(Halcyra::UI::List::ImageView, "Halcyra.UI.List.ImageView", Halcyra::UI::List::ViewBase) {}

HOST_REFLECT(Halcyra::UI::List::ImageItem, "Halcyra.UI.List.ImageItem", Halcyra::UI::List::ItemBase) {
    c.Field("imageStyle", &Halcyra::UI::List::ImageItem::imageStyle);
}
