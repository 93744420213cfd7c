/*
 * Shows the translation of a term in a text graphic and refreshes it when the language changes.
 * OnLocalize does all the work, called by Awake, by Start and by AppManager's localize listeners.
 * Most texts go straight to SetTranslation; a wrapping text in a right-to-left language is broken
 * into lines here first and then put in display order.
 */
#include "app/screens/LocalizedText.h"

#include "app/scene/AppManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/TextLayout.h"

#include <algorithm>

namespace {
using Services::Localization::LocalizationManager;

// `text` with line breaks added between words so that each line fits `width` (a word longer than
// that keeps a line of its own); its own line breaks stay.
std::string BreakLines(const std::string& text, const Services::Text::TextSettings& settings, float width) {
    std::string out;
    size_t from = 0;
    while (from <= text.size()) {
        // Without a further line break find gives npos, and min turns that into the end of the
        // text. The search for spaces below is limited to the current line in the same way.
        size_t end = std::min(text.find('\n', from), text.size());
        std::string line;
        size_t at = from;
        while (at < end) {
            size_t space = std::min(text.find(' ', at), end);
            std::string word = text.substr(at, space - at);
            std::string longer = line.empty() ? word : line + " " + word;
            // If "one two" fits but "one two three" does not, the result is "one two", a break,
            // then "three". The check for an empty line keeps a too long first word from leaving a
            // blank line above it.
            if (!line.empty() && Services::Text::PreferredWidth(longer, settings) > width) {
                out += line + "\n";
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        out += line;
        if (end < text.size()) out += "\n";
        from = end + 1;
    }
    return out;
}
} // namespace

Services::Text::TextGraphic* LocalizedText::Target() {
    // An authored reference wins; otherwise the graphic on the same object is looked up and kept.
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
    // Without a positive width there is nothing to break against, so such a text takes the plain
    // path.
    const bool wraps = target->horizontalOverflow == Services::Text::HorizontalWrapMode::Wrap &&
                       target->rectTransform() && target->rectTransform()->rect().width > 0;
    if (!wraps || !LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode())) {
        target->SetTranslation(term, true);
        return;
    }
    // Lines are broken in logical order, before the reordering. In display order the first words
    // of a right-to-left sentence stand at the end of the string, so wrapping afterwards would put
    // them on the last line.
    std::string lines = BreakLines(LocalizationManager::GetTranslation(term, false), target->settings(),
                                   target->rectTransform()->rect().width);
    target->SetText(LocalizationManager::ApplyRTLfix(lines));
    target->visualOrder = true;
}

void LocalizedText::Awake() {
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &LocalizedText::OnLocalize));
    OnLocalize();
}

void LocalizedText::Start() {
    // Runs again because the line breaks depend on the rect's width, which may differ from what
    // Awake saw.
    if (Target() && !term.empty()) OnLocalize(); // a missing one was reported at Awake
}

void LocalizedText::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &LocalizedText::OnLocalize));
}

HOST_REFLECT(LocalizedText, "LocalizedText", Host::Component) {
    c.Field("text", &LocalizedText::text);
    c.Field("term", &LocalizedText::term);
    c.Method("OnLocalize", &LocalizedText::OnLocalize);
}
