/*
 * Fills the about text from a translated format string, once at Start and again whenever the
 * application root reports a localization change. The listener is held from Awake to OnDestroy.
 */
#include "app/screens/AboutLayer.h"

#include "app/scene/AppManager.h"
#include "host/Application.h"
#include "host/Format.h"
#include "host/Reflect.h"
#include "services/localization/LocalizationManager.h"

using Services::Localization::LocalizationManager;

void AboutLayer::OnLocalize() {
    // The text reference may be unset; the screen then stays without a label.
    if (!aboutText) return;
    std::string format = LocalizationManager::GetTranslation(aboutTerm, true);
    aboutText->SetText(Host::Format(format, Host::Application::version(), FRAMEWORK_VERSION));
    // The term came through the right-to-left fix: already in display order.
    aboutText->visualOrder = LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode());
}

void AboutLayer::Awake() {
    UILayer::Awake();
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &AboutLayer::OnLocalize));
}

void AboutLayer::Start() {
    UILayer::Start();
    OnLocalize();
}

void AboutLayer::OnDestroy() {
    // Builds a new delegate, which matches the registered one by object and method.
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &AboutLayer::OnLocalize));
    UILayer::OnDestroy();
}

HOST_REFLECT(AboutLayer, "AboutLayer", Halcyra::UI::UILayer) {
    c.Field("aboutText", &AboutLayer::aboutText);
    c.Field("aboutTerm", &AboutLayer::aboutTerm);
    c.Method("OnLocalize", &AboutLayer::OnLocalize);
}
