#pragma once
// Small builders the main scene is assembled with: roots, canvas children laid out in the canvas
// units of an upright phone (1080 x 1920), the HUD's sprites and images.

#include "framework/interpolators/Interpolators.h"
#include "host/Math.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "services/text/TextTypes.h"
#include "ui/controls/VidaButton.h"
#include "ui/controls/VidaText.h"
#include "ui/core/layers/UILayer.h"
#include "ui/core/sequences/Filter.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/sequences/MemberDescriptor.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class LocalizedText;

namespace AtomRoomContent {

// The layer the UI camera draws and the AR camera leaves out.
constexpr int kUiLayer = 5;
// The physics layer named "Atom".
constexpr int kAtomLayer = 8;
// The canvas reference size: a phone held upright.
constexpr Host::Vector2 kReference{1080, 1920};
// The time meter's track: from this height above the bottom edge up to this fraction of the height.
constexpr float kTrackBottom = 470;
constexpr float kTrackTop = 0.7f;

// A root that gets no lifecycle calls while it is built (its "active" flag is dropped when written).
Host::SceneObject* Root(const char* name);
Host::RectTransform* Rect(Host::SceneObject* object);
// A canvas child at `anchor` (fraction of the parent), centred on it at `position`, of `size`.
Host::SceneObject* Place(const char* name, Host::SceneObject* parent, Host::Vector2 anchor,
                         Host::Vector2 position, Host::Vector2 size);
// Stretched over its parent.
Host::SceneObject* Fill(const char* name, Host::SceneObject* parent);

// The HUD texture "hud/<name>" as a sprite, nine-sliced by `border` texture pixels when not 0.
std::shared_ptr<Host::Sprite> HudSprite(const std::string& name, float border = 0);
// A plain rect of one colour (a hit area too).
Host::Image* AddColour(Host::SceneObject* object, Host::Color colour);
Host::Image* AddImage(Host::SceneObject* object, const std::string& sprite, bool raycastTarget,
                      float border = 0);

// ---- layers, texts and wiring ----------------------------------------------------------------------------

// A root stored inactive in the scene file (other roots are stored active).
Host::SceneObject* InactiveRoot(const char* name);
// Whether the root of that name was made with InactiveRoot since the last ClearInactiveRoots.
bool IsInactiveRoot(const std::string& name);
void ClearInactiveRoots();

// How a layer comes in and goes out.
enum class Look {
    Fade,        // every graphic of the layer fades
    FadeSingle,  // only the layer's own graphic fades (its children follow their own rules)
    MatchParent, // nothing of its own: shown and hidden with the events only
};
// A layer of type L on `object`, stored in `state`, with its transition over `seconds` both ways.
template <class L>
L* AddLayer(Host::SceneObject* object, Halcyra::UI::UILayer::State state, Look look, float seconds = 0.25f);
std::shared_ptr<Halcyra::UI::VidaTransitionBase> MakeTransition(Host::SceneObject* owner, Look look,
                                                                float seconds);
// Writes a layer's stored state as a scene file holds it.
void SetStoredState(Halcyra::UI::UILayer* layer, Halcyra::UI::UILayer::State state);

// A white text on `object` in the default font.
Halcyra::UI::VidaText*
AddText(Host::SceneObject* object, float fontSize,
        Services::Text::TextAnchor alignment = Services::Text::TextAnchor::MiddleCenter);
// The text on `object` shows `term` in the current language.
LocalizedText* Localize(Host::SceneObject* object, const std::string& term);

// A filter that calls `method` of T (with that many arguments) on `target`'s component.
std::optional<Halcyra::Sequences::MemberDescriptor> MethodOf(const Host::Reflect::ClassInfo* type,
                                                             std::string_view method, size_t arguments);
template <class T> Halcyra::Sequences::MemberDescriptor Method(std::string_view method, size_t arguments) {
    auto member = MethodOf(Host::Reflect::Registry::Of(typeid(T)), method, arguments);
    if (!member) throw std::runtime_error("no invocable method " + std::string(method));
    return *member;
}
// A press on `button` that ends on it calls `member` on `target` with `arguments`; with
// `functional` false only while the button is switched off.
void OnRelease(Halcyra::UI::VidaButton* button, Host::SceneObject* target,
               Halcyra::Sequences::MemberDescriptor member, std::vector<Host::Reflect::Value> arguments = {},
               bool functional = true);
// `event` of `layer` calls `member` on `target` with `arguments`.
void OnLayerEvent(Halcyra::UI::UILayer* layer, Halcyra::Sequences::LayerFilter::LayerEvent event,
                  Host::SceneObject* target, Halcyra::Sequences::MemberDescriptor member,
                  std::vector<Host::Reflect::Value> arguments = {});

template <class L>
L* AddLayer(Host::SceneObject* object, Halcyra::UI::UILayer::State state, Look look, float seconds) {
    L* layer = object->AddComponent<L>();
    layer->transition = MakeTransition(object, look, seconds);
    SetStoredState(layer, state);
    return layer;
}

} // namespace AtomRoomContent
