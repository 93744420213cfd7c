// The element card: a dimmed layer with one panel of an element's facts, opened from an atom's name.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/ElementCardLayer.h"
#include "tools/content/HudSprites.h"
#include "ui/core/UIElement.h"

namespace AtomRoomContent {

using Host::SceneObject;
using State = Halcyra::UI::UILayer::State;

void BuildElementCard(SceneObject* canvas) {
    SceneObject* object = Fill("ElementCardLayer", canvas);
    AddColour(object, {0, 0, 0, 0.6f});
    auto* card = AddLayer<ElementCardLayer>(object, State::Popped, Look::Fade, 0.25f);
    card->popWhenDeselected = true;
    card->cardTerm = "card_element";

    SceneObject* panel = Place("Panel", object, {0.5f, 0.5f}, {0, 0}, {960, 760});
    // The panel takes its own taps, so only a tap beside it deselects (and closes) the card.
    AddImage(panel, "panel", true, kPanelBorder);
    panel->AddComponent<Halcyra::UI::UIElement>();
    SceneObject* textObject = Fill("Text", panel);
    Rect(textObject)->setOffsetMin({60, 60});
    Rect(textObject)->setOffsetMax({-60, -60});
    auto* text = AddText(textObject, 46);
    // Lines break in the term: a right-to-left text wrapped after its fix would start on its last line.
    text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    card->cardText = Host::Ref<Services::Text::TextGraphic>(text);
}

} // namespace AtomRoomContent
