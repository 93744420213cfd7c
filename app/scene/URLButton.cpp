#include "app/scene/URLButton.h"

#include "app/scene/AppManager.h"
#include "host/Reflect.h"
#include "services/browser/Browser.h"

void URLButton::OnPointerClick(const Host::PointerEventData& data) {
    using Services::Browser::InAppBrowser;
    if (data.button != Host::PointerEventData::InputButton::Left || !IsInteractable()) return;
    // A second tap while a page is showing must not stack another page over it.
    if (InAppBrowser::IsInAppBrowserOpened()) return;
    InAppBrowser::ClearCache();
    Services::Browser::DisplayOptions options;
    options.hideTopBar = true;
    InAppBrowser::OpenURL(url, options);
    AppManager::VibrateSubtle();
}

HOST_REFLECT(URLButton, "URLButton", Host::Button) {
    c.Field("url", &URLButton::url);
}
