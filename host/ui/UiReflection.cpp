// The 2D canvas components in the reflection registry, so scene files can author canvases.
#include "host/Reflect.h"
#include "host/render/Camera.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "host/ui/Graphic.h"

using namespace Host;

// Registered as getter and setter pairs, so a value assigned through reflection passes through the
// transform's own setters instead of landing directly in a member.
HOST_REFLECT(RectTransform, "Host.RectTransform", Transform) {
    c.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    c.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    c.Property("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    c.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    c.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
}
// Plain fields: reflection reaches these members directly, with no setter run on assignment.
HOST_REFLECT(Canvas, "Host.Canvas", Component) {
    c.Field("renderMode", &Canvas::renderMode);
    c.Field("worldCamera", &Canvas::worldCamera);
    c.Field("planeDistance", &Canvas::planeDistance);
    c.Field("scaleFactor", &Canvas::scaleFactor);
    c.Field("sortingOrder", &Canvas::sortingOrder);
}
HOST_REFLECT(CanvasScaler, "Host.CanvasScaler", Component) {
    c.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    c.Field("scaleFactor", &CanvasScaler::scaleFactor);
    c.Field("referenceResolution", &CanvasScaler::referenceResolution);
    c.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}
HOST_REFLECT(CanvasRenderer, "Host.CanvasRenderer", Component) {
    // The one member here registered with NotStored.
    c.Field("cull", &CanvasRenderer::cull, Reflect::NotStored);
}
// The shared base of Image and RawImage, which name it as their parent; colour and raycast flag
// are therefore listed here and not repeated in their entries.
HOST_REFLECT(Graphic, "Host.Graphic", Component) {
    c.Field("color", &Graphic::color);
    c.Field("raycastTarget", &Graphic::raycastTarget);
}
HOST_REFLECT(Image, "Host.Image", Graphic) {
    c.Field("type", &Image::type);
    c.Field("fillMethod", &Image::fillMethod);
    c.Field("fillAmount", &Image::fillAmount);
    c.Field("preserveAspect", &Image::preserveAspect);
}
// An empty body still registers the type under its name and base; it just lists no members of its
// own.
HOST_REFLECT(RawImage, "Host.RawImage", Graphic) {}
HOST_REFLECT(EventSystem, "Host.EventSystem", Component) {}
HOST_REFLECT(StandaloneInputModule, "Host.StandaloneInputModule", Component) {}
// Button derives from Component, not from Graphic, so it has no colour or raycast flag of its own
// here.
HOST_REFLECT(Button, "Host.Button", Component) {
    c.Field("interactable", &Button::interactable);
}
