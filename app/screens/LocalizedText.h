#pragma once
// A scene text that shows a localization term: set from its creation on and again on every localize
// of the application root, right-to-left fix on, so static labels follow the language as tooltips and
// the about screen do.
//
// A right-to-left text that wraps is broken into lines here, in reading order, before the fix puts
// each line in display order: wrapping the fixed text would start it on the last line.
//
// Lifecycle:
//   Awake      registers OnLocalize with the application root, then runs it
//   Start      runs it again (the rect has its final width now)
//   OnDestroy  unregisters
// Main thread only.

#include "host/Component.h"
#include "services/text/TextGraphic.h"

#include <string>

class LocalizedText : public Host::Component {
public:
    // The text to fill; none: the text graphic on this object (scene editor).
    Host::Ref<Services::Text::TextGraphic> text;
    // The localization term shown (scene editor).
    std::string term;

    // Shows the term in the current language; logs a warning without a text or a term.
    void OnLocalize();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Services::Text::TextGraphic* Target();
};
