// The about screen: a dimmed room with one panel of text; a tap anywhere or the back key closes it.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AboutLayer.h"
#include "tools/content/HudSprites.h"

namespace AtomRoomContent {

using Host::SceneObject;
using State = Halcyra::UI::UILayer::State;

void BuildAbout(SceneObject* canvas) {
    SceneObject* object = Fill("AboutLayer", canvas);
    AddColour(object, {0, 0, 0, 0.6f});
    auto* about = AddLayer<AboutLayer>(object, State::Popped, Look::Fade, 0.25f);
    about->popWhenDeselected = true;
    about->aboutTerm = "about_atom_room";

    SceneObject* panel = Place("Panel", object, {0.5f, 0.5f}, {0, 0}, {920, 640});
    AddImage(panel, "panel", false, kPanelBorder);
    SceneObject* textObject = Fill("Text", panel);
    Rect(textObject)->setOffsetMin({70, 60});
    Rect(textObject)->setOffsetMax({-70, -60});
    auto* text = AddText(textObject, 44);
    // Lines break in the term: a right-to-left text wrapped after its fix would start on its last line.
    text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    about->aboutText = Host::Ref<Services::Text::TextGraphic>(text);
}

} // namespace AtomRoomContent
