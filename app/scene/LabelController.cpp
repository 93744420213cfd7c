#include "app/scene/LabelController.h"

#include "app/scene/AtomController.h"
#include "host/Log.h"
#include "host/Reflect.h"

namespace Kivenar {

void LabelController::Awake() {
    if (worldCanvas) worldCanvasRectTransform = worldCanvas->rectTransform();
}

void LabelController::SetLabelText(const std::string& text) {
    m_text = text;
}

void LabelController::SetLabelHeight(float height) {
    if (!worldCanvasRectTransform) {
        Host::Log::Warning("LabelController: '" + sceneObject()->name() + "' has no world canvas to raise");
        return;
    }
    Host::Vector3 p = worldCanvasRectTransform->localPosition();
    worldCanvasRectTransform->setLocalPosition({p.x, height, p.z});
}

void LabelController::SetWikiButtonUrl(const std::string& url) {
    m_url = url;
}

void LabelController::SetAtomController(AtomController* controller) {
    atomController = controller;
}

} // namespace Kivenar

HOST_REFLECT(Kivenar::LabelController, "Kivenar.LabelController", Host::Component) {
    c.Field("worldCanvas", &Kivenar::LabelController::worldCanvas);
    c.Field("worldCanvasRectTransform", &Kivenar::LabelController::worldCanvasRectTransform,
            Host::Reflect::NotStored);
    c.Field("atomController", &Kivenar::LabelController::atomController, Host::Reflect::NotStored);
}
