// Registration of the canvas classes with the reflection registry (scene files, Instantiate).
// Sprites, textures and materials are assets: clones share them, so they are properties (a getter and
// setter pass the same pointer) rather than fields (which copy what they hold).
#include "host/Reflect.h"
#include "host/render/Camera.h"
#include "host/render/RenderJson.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/UIJson.h"

using namespace Host;

namespace {
// Graphic is a base only: a bare one must not come out of a scene file.
[[maybe_unused]] const bool graphicRegistered = [] {
    Reflect::ClassInfo info;
    info.fullName = "Host.Graphic";
    info.type = typeid(Graphic);
    info.baseType = typeid(Component);
    info.cast = [](Object* o) -> void* { return dynamic_cast<Graphic*>(o); };
    Reflect::ClassBuilder<Graphic> c(info);
    c.Field("color", &Graphic::color);
    c.Field("raycastTarget", &Graphic::raycastTarget);
    c.Property(
        "material", [](const Graphic& g) { return g.material; },
        [](Graphic& g, std::shared_ptr<Material> m) {
            g.material = std::move(m);
            g.SetMaterialDirty();
        });
    Reflect::Registry::Add(std::move(info));
    return true;
}();
} // namespace

HOST_REFLECT(RectTransform, "Host.RectTransform", Transform) {
    // Anchors before the pivot and position, as the layout reads them.
    c.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    c.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    c.Property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    c.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    c.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    c.Property("offsetMin", &RectTransform::offsetMin, &RectTransform::setOffsetMin, Reflect::NotStored);
    c.Property("offsetMax", &RectTransform::offsetMax, &RectTransform::setOffsetMax, Reflect::NotStored);
    c.Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
}

HOST_REFLECT(Canvas, "Host.Canvas", Component) {
    c.Field("renderMode", &Canvas::renderMode);
    c.Field("worldCamera", &Canvas::worldCamera);
    c.Field("planeDistance", &Canvas::planeDistance);
    c.Field("scaleFactor", &Canvas::scaleFactor);
    c.Field("sortingOrder", &Canvas::sortingOrder);
    c.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
}

HOST_REFLECT(CanvasScaler, "Host.CanvasScaler", Component) {
    c.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.Field("scaleFactor", &CanvasScaler::scaleFactor);
    c.Field("referenceResolution", &CanvasScaler::referenceResolution);
    c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

HOST_REFLECT(CanvasRenderer, "Host.CanvasRenderer", Component) {
    c.Field("cull", &CanvasRenderer::cull);
    c.Field("alpha", &CanvasRenderer::alpha);
}

HOST_REFLECT(Image, "Host.Image", Graphic) {
    c.Property(
        "sprite", [](const Image& i) { return i.sprite; },
        [](Image& i, std::shared_ptr<Sprite> s) { i.setSprite(std::move(s)); });
    c.Field("type", &Image::type);
    c.Field("fillMethod", &Image::fillMethod);
    c.Field("fillAmount", &Image::fillAmount);
    c.Field("fillClockwise", &Image::fillClockwise);
    c.Field("fillOrigin", &Image::fillOrigin);
    c.Field("preserveAspect", &Image::preserveAspect);
    c.Field("fillCenter", &Image::fillCenter);
    c.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    c.Method("SetNativeSize", &Image::SetNativeSize);
}

HOST_REFLECT(RawImage, "Host.RawImage", Graphic) {
    c.Property(
        "texture", [](const RawImage& r) { return r.texture; },
        [](RawImage& r, std::shared_ptr<Texture> t) { r.texture = std::move(t); });
    c.Field("uvRect", &RawImage::uvRect);
}
