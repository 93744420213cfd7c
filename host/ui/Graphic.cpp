#include "host/ui/Graphic.h"

#include "host/ui/Canvas.h"

namespace Host {

CanvasRenderer* Graphic::canvasRenderer() const {
    return GetComponent<CanvasRenderer>();
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::Awake() {
    if (!GetComponent<CanvasRenderer>()) sceneObject()->AddComponent<CanvasRenderer>();
}

void Image::SetNativeSize() {
    if (!sprite || !rectTransform()) return;
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width);
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height);
    SetVerticesDirty();
}

} // namespace Host
