#pragma once
// The panel above an atom: its name, a remove button and a link to the element's page.
//
// This is the part of the label the atom drives (owner, text, height, link address); the panel's UI
// (text element, buttons, turning to the camera, connectivity) joins it with the label's own work.

#include "host/Component.h"
#include "host/Object.h"
#include "host/ui/Canvas.h"

#include <string>

class AtomController;

namespace Kivenar {

class LabelController : public Host::Component {
public:
    // The world-space panel (scene editor) and its rect transform (taken at creation).
    Host::Ref<Host::Canvas> worldCanvas;
    Host::Ref<Host::RectTransform> worldCanvasRectTransform;
    // The owning atom, given at its initialization.
    Host::Ref<AtomController> atomController;

    // Shows `text` as the element name.
    void SetLabelText(const std::string& text);
    // Puts the panel `height` above the label's origin (the nucleus centre), keeping x and z.
    void SetLabelHeight(float height);
    // The page address the link button opens.
    void SetWikiButtonUrl(const std::string& url);
    void SetAtomController(AtomController* atomController);

    const std::string& labelTextValue() const { return m_text; }
    const std::string& wikiButtonUrl() const { return m_url; }

    void Awake() override;

private:
    std::string m_text;
    std::string m_url;
};

} // namespace Kivenar
