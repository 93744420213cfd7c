// The element picker: a full-screen panel with its title, a close button and the list the atom
// manager fills with rows of element cells.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AnimatedButton.h"
#include "ui/controls/list/VidaList.h"

namespace AtomRoomContent {

using Host::SceneObject;
using State = Halcyra::UI::UILayer::State;

void BuildPicker(SceneObject* canvas) {
    SceneObject* panel = Fill("AtomListLayer", canvas);
    AddColour(panel, {0.04f, 0.05f, 0.09f, 0.94f});
    AddLayer<Halcyra::UI::UILayer>(panel, State::Popped, Look::Fade, 0.25f);

    SceneObject* title = Place("Title", panel, {0.5f, 1}, {0, -150}, {760, 110});
    AddText(title, 64);
    Localize(title, "picker_title");

    SceneObject* close = Place("CloseButton", panel, {1, 1}, {-120, -150}, {150, 150});
    AddImage(close, "button", true);
    auto* button = close->AddComponent<AnimatedButton>();
    button->normalSprite = HudSprite("button");
    button->pressedSprite = HudSprite("button_pressed");
    button->child = Host::Ref<Host::Graphic>(AddImage(Fill("Icon", close), "close", false));

    // The rows lay their cells out in the list's own units, sized for a list about twice the canvas's
    // width: the list is twice its area in both directions, centred on it, and drawn at half scale.
    SceneObject* area = Fill("AtomListArea", panel);
    Rect(area)->setOffsetMin({24, 40});
    Rect(area)->setOffsetMax({-24, -260});
    SceneObject* listObject = Place("AtomList", area, {-0.5f, -0.5f}, {0, 0}, {0, 0});
    Host::RectTransform* listRect = Rect(listObject);
    listRect->setAnchorMax({1.5f, 1.5f});
    listRect->setLocalScale({0.5f, 0.5f, 1});
    auto* list = listObject->AddComponent<Halcyra::UI::List::VidaList>();
    list->scrollbar = Halcyra::UI::List::VidaList::Scrollbar::Automatic;
    list->itemSpacing = 12;
    // Drags count canvas units; the rows move with the finger at half scale.
    list->scrollSpeedMultiplier = 2;
}

} // namespace AtomRoomContent
