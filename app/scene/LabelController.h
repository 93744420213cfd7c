#pragma once
// The panel above an atom: the element's localized name, a remove button and a link button to the
// element's encyclopedia page. It sizes the panel to the name, keeps it facing away from the camera,
// shows its buttons once the atom is placed and hides the link while the device is offline.
//
// Lifecycle:
//   Awake       takes the canvas's rect transform and the main camera's transform; the remove
//               button's click removes the atom
//   Start       follows the connectivity plugin's changes, when the application root created one
//   LateUpdate  turns to look along (label - camera), world up as up
//   OnDestroy   stops following the plugin and the remove button
// Until the atom is placed the buttons keep the state the label template gives them. Main thread only.

#include "app/scene/URLButton.h"
#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/Canvas.h"
#include "host/ui/EventSystem.h"
#include "services/text/TextGraphic.h"

#include <memory>
#include <string>

class AtomController;
class ConnectivityPlugin;

namespace Kivenar {

class LabelController : public Host::Component {
public:
    // Narrowest panel, and the room around the name (canvas units).
    static constexpr float MIN_WIDTH = 64;
    static constexpr float TEXT_MARGIN = 40;

    // The world-space panel (scene editor).
    Host::Ref<Host::Canvas> worldCanvas;
    // Shows the element name (scene editor).
    Host::Ref<Services::Text::TextGraphic> labelText;
    // Removes the atom (scene editor).
    Host::Ref<Host::Button> removeButton;
    // Opens the page address it holds (scene editor).
    Host::Ref<URLButton> wikiButton;
    // The name: a tap opens the element card (scene editor; none: no card).
    Host::Ref<Host::Button> nameButton;
    // The owning atom, given at its initialization.
    Host::Ref<AtomController> atomController;
    // The canvas's rect transform and the main camera's transform, taken at creation.
    Host::Ref<Host::RectTransform> worldCanvasRectTransform;
    Host::Ref<Host::Transform> lookTarget;
    // Whether the buttons are meant to be visible (between ShowButtons and HideButtons).
    bool showButtons = false;

    // Shows `text` as the element name and sizes the panel to max(preferred width + 40, 64), keeping
    // its anchors.
    void SetLabelText(const std::string& text);
    // Puts the panel `height` above the label's origin (the nucleus centre), keeping x and z.
    void SetLabelHeight(float height);
    // The page address the link button opens.
    void SetWikiButtonUrl(const std::string& url);
    void SetAtomController(AtomController* atomController);
    // Shows the remove button, and the link button exactly when the network is known to be available.
    void ShowButtons();
    // Hides both buttons.
    void HideButtons();
    // Asks the atom registry to remove the owning atom, then gives the subtle haptic tick.
    void Remove();
    // Opens the element card of the owning atom (the name's tap).
    void OpenCard();
    // While the buttons are shown, shows or hides the link button to match; otherwise nothing.
    void OnNetworkAvailableChanged(bool isAvailable);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void SetActive(Host::Component* button, bool active);
    // The plugin this label listens to; a later root may replace AppManager's.
    std::weak_ptr<ConnectivityPlugin> m_plugin;
};

} // namespace Kivenar
