#include "app/screens/LocalizedText.h"

#include "app/scene/AppManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

Services::Text::TextGraphic* LocalizedText::Target() {
    if (!text) text = Host::Ref<Services::Text::TextGraphic>(GetComponent<Services::Text::TextGraphic>());
    return text.get();
}

void LocalizedText::OnLocalize() {
    Services::Text::TextGraphic* target = Target();
    if (!target || term.empty()) {
        Host::Log::Warning("LocalizedText: " + sceneObject()->Path() +
                           (target ? " has no term" : " has no text to show '" + term + "' in"));
        return;
    }
    target->SetTranslation(term, true);
}

void LocalizedText::Awake() {
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &LocalizedText::OnLocalize));
    OnLocalize();
}

void LocalizedText::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &LocalizedText::OnLocalize));
}

HOST_REFLECT(LocalizedText, "LocalizedText", Host::Component) {
    c.Field("text", &LocalizedText::text);
    c.Field("term", &LocalizedText::term);
    c.Method("OnLocalize", &LocalizedText::OnLocalize);
}
