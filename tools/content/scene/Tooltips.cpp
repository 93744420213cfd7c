// The short messages: no more atoms, the two remove-all readouts and the two model names above the
// add row, the time value beside the meter, and the placement prompt at the top.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AtomPlacementLayer.h"
#include "app/screens/TooltipLayer.h"
#include "tools/content/HudSprites.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;
using Host::Vector2;
using State = Halcyra::UI::UILayer::State;

// A tooltip plate at `position` of `anchor`: the layer sizes itself to the message's width.
template <class T>
T* Tooltip(const char* name, SceneObject* canvas, Vector2 anchor, Vector2 position, float width,
           const std::string& term, float durationSeconds) {
    SceneObject* object = Place(name, canvas, anchor, position, {width, 130});
    AddImage(object, "tooltip", false, kTooltipBorder);
    // A fade takes over from where it is when pushed again while coming in (the slider pushes on every move).
    T* layer = AddLayer<T>(object, State::Popped, Look::Fade, 0.2f);
    SceneObject* textObject = Fill("Text", object);
    auto* text = AddText(textObject, 46);
    // One line: the layer's width is the text's own width plus the plate's margins.
    text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    layer->tooltipText = Host::Ref<Services::Text::TextGraphic>(text);
    layer->tooltipTerm = term;
    layer->durationSeconds = durationSeconds;
    return layer;
}
} // namespace

void BuildTooltips(SceneObject* canvas) {
    const Vector2 aboveAddRow{0, 480};
    // The readouts above the add row share their place: one at a time.
    for (TooltipLayer* readout : {
             Tooltip<TooltipLayer>("NoMoreAtomsTooltip", canvas, {0.5f, 0}, aboveAddRow, 800,
                                   "tooltip_no_more_atoms", 2),
             Tooltip<TooltipLayer>("NothingToRemoveReadout", canvas, {0.5f, 0}, aboveAddRow, 800,
                                   "readout_nothing_to_remove", 1.5f),
             Tooltip<TooltipLayer>("AllRemovedReadout", canvas, {0.5f, 0}, aboveAddRow, 800,
                                   "readout_all_atoms_removed", 1.5f),
             Tooltip<TooltipLayer>("BohrTooltip", canvas, {0.5f, 0}, aboveAddRow, 600, "tooltip_bohr_model",
                                   1.5f),
             Tooltip<TooltipLayer>("QuantumTooltip", canvas, {0.5f, 0}, aboveAddRow, 600,
                                   "tooltip_quantum_model", 1.5f),
         })
        readout->place = "above the add row";
    // The slider writes the value itself and shows it as long as the finger is down.
    Tooltip<TooltipLayer>("TimeTooltip", canvas, {1, kTrackTop / 2}, {-330, kTrackBottom / 2}, 220, "", -1);
    // Stays until the tap that places the atom.
    Tooltip<AtomPlacementLayer>("PlacementPrompt", canvas, {0.5f, 1}, {0, -340}, 800, "prompt_place_atom",
                                -1);
}

} // namespace AtomRoomContent
