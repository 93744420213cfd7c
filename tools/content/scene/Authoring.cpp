/*
 * Creates scene objects and attaches the components, transitions and event filters that the scene
 * builders ask for. Canvas objects all come from Place, which gives them the UI layer and a
 * RectTransform that the other helpers rely on; images, texts and layers are then added on top.
 * Button and layer events become filters that hold a target and a reflected member, appended to
 * the sequence of the button or layer. The one piece of shared state is the set of names of
 * inactive roots, which lasts across scenes until it is cleared.
 */
#include "tools/content/scene/Authoring.h"

#include "app/screens/LocalizedText.h"
#include "host/render/Texture.h"
#include "ui/core/transitions/VidaTransitionFade.h"
#include "ui/core/transitions/VidaTransitionFadeSingle.h"
#include "ui/core/transitions/VidaTransitionMatchParent.h"

#include <set>

namespace AtomRoomContent {

using Host::SceneObject;
using Host::Vector2;

SceneObject* Root(const char* name) {
    // Switched off before it is returned, so whatever the caller adds already finds an inactive
    // root.
    SceneObject* root = SceneObject::Create(name);
    root->SetActive(false);
    return root;
}

// The cast is unchecked: pass only objects made with a RectTransform, as Place and Fill do, never
// a plain Root.
Host::RectTransform* Rect(SceneObject* object) {
    return static_cast<Host::RectTransform*>(object->transform());
}

SceneObject* Place(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent, true);
    object->setLayer(kUiLayer);
    Host::RectTransform* rect = Rect(object);
    // With both anchors on one point the size delta is the full size, whatever the parent
    // measures.
    rect->setAnchorMin(anchor);
    rect->setAnchorMax(anchor);
    rect->setPivot({0.5f, 0.5f});
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return object;
}

SceneObject* Fill(const char* name, SceneObject* parent) {
    SceneObject* object = Place(name, parent, {0, 0}, {0, 0}, {0, 0});
    // Place left both anchors at the lower left corner. Moving the upper one to the opposite
    // corner makes the zero size delta mean "exactly as large as the parent", and callers can
    // inset it with offsets.
    Rect(object)->setAnchorMax({1, 1});
    return object;
}

std::shared_ptr<Host::Sprite> HudSprite(const std::string& name, float border) {
    auto sprite =
        Host::Sprite::Create(Host::Texture2D::Load("hud/" + name), {}, {border, border, border, border});
    sprite->name = "hud/" + name;
    return sprite;
}

Host::Image* AddColour(SceneObject* object, Host::Color colour) {
    // Written with the scene, so a layer's element finds its renderers when it wakes before them.
    object->AddComponent<Host::CanvasRenderer>();
    auto* image = object->AddComponent<Host::Image>();
    image->color = colour;
    return image;
}

Host::Image* AddImage(SceneObject* object, const std::string& sprite, bool raycastTarget, float border) {
    // White leaves the sprite's own colours untinted.
    auto* image = AddColour(object, {1, 1, 1, 1});
    image->sprite = HudSprite(sprite, border);
    image->type = border > 0 ? Host::Image::Type::Sliced : Host::Image::Type::Simple;
    image->raycastTarget = raycastTarget;
    return image;
}

// ---- layers, texts and wiring ------------------------------------------------------------------------

namespace {
std::set<std::string>& InactiveNames() {
    static std::set<std::string> names;
    return names;
}
} // namespace

SceneObject* InactiveRoot(const char* name) {
    // Only the name is kept, so two roots sharing a name would get the same answer from
    // IsInactiveRoot.
    InactiveNames().insert(name);
    return Root(name);
}

bool IsInactiveRoot(const std::string& name) {
    return InactiveNames().count(name) > 0;
}

// Needed between scenes built in one run; otherwise a name from the earlier scene would still mark
// a root in the next.
void ClearInactiveRoots() {
    InactiveNames().clear();
}

std::shared_ptr<Halcyra::UI::VidaTransitionBase> MakeTransition(SceneObject* owner, Look look,
                                                                float seconds) {
    std::shared_ptr<Halcyra::UI::VidaTransitionBase> transition;
    // A new Look needs its own case, because the result is used right after the switch.
    switch (look) {
    case Look::Fade:
        transition = std::make_shared<Halcyra::UI::VidaTransitionFade>();
        break;
    case Look::FadeSingle:
        transition = std::make_shared<Halcyra::UI::VidaTransitionFadeSingle>();
        break;
    case Look::MatchParent:
        transition = std::make_shared<Halcyra::UI::VidaTransitionMatchParent>();
        break;
    }
    transition->inInterpolator = std::make_shared<Halcyra::DecelerateInterpolator>();
    transition->outInterpolator = std::make_shared<Halcyra::AccelerateInterpolator>();
    transition->inDurationSeconds = seconds;
    transition->outDurationSeconds = seconds;
    transition->owner = Host::Ref<Host::RectTransform>(Rect(owner));
    return transition;
}

void SetStoredState(Halcyra::UI::UILayer* layer, Halcyra::UI::UILayer::State state) {
    // The field is looked up by its name, so renaming `_state` in the layer class must be matched
    // here. It may be declared in a base of the layer's class, hence the upcast to the field's
    // owner before the write.
    const Host::Reflect::ClassInfo* info = Host::Reflect::Registry::Of(layer);
    const Host::Reflect::FieldInfo* field = info->FindField("_state");
    void* at = Host::Reflect::Upcast(info, info->cast(layer), field->owner);
    field->set(at, Host::Reflect::Value(static_cast<int>(state)));
}

Halcyra::UI::VidaText* AddText(SceneObject* object, float fontSize, Services::Text::TextAnchor alignment) {
    object->AddComponent<Host::CanvasRenderer>();
    auto* text = object->AddComponent<Halcyra::UI::VidaText>();
    text->color = {1, 1, 1, 1};
    text->fontSize = fontSize;
    text->alignment = alignment;
    // Lets a tap on a label reach the button or card underneath, which the label often covers
    // completely.
    text->raycastTarget = false;
    return text;
}

LocalizedText* Localize(SceneObject* object, const std::string& term) {
    auto* localized = object->AddComponent<LocalizedText>();
    localized->term = term;
    return localized;
}

std::optional<Halcyra::Sequences::MemberDescriptor> MethodOf(const Host::Reflect::ClassInfo* type,
                                                             std::string_view method, size_t arguments) {
    // An unregistered type ends like an unknown method: no descriptor, which Method turns into an
    // exception.
    if (!type) return std::nullopt;
    return Halcyra::Sequences::MemberDescriptor::Method(type->fullName, method, arguments);
}

void OnRelease(Halcyra::UI::VidaButton* button, SceneObject* target,
               Halcyra::Sequences::MemberDescriptor member, std::vector<Host::Reflect::Value> arguments,
               bool functional) {
    auto filter = std::make_shared<Halcyra::Sequences::Filter>();
    filter->target = Host::Ref<Host::Object>(target);
    filter->member = std::move(member);
    filter->SetArguments(std::move(arguments));
    filter->functional = functional;
    filter->phase = Halcyra::Sequences::Filter::Phase::Ended;
    // Appended, so several calls on one button add up and keep their order.
    button->sequence.filters.push_back(std::move(filter));
}

void OnLayerEvent(Halcyra::UI::UILayer* layer, Halcyra::Sequences::LayerFilter::LayerEvent event,
                  SceneObject* target, Halcyra::Sequences::MemberDescriptor member,
                  std::vector<Host::Reflect::Value> arguments) {
    auto filter = std::make_shared<Halcyra::Sequences::LayerFilter>();
    filter->target = Host::Ref<Host::Object>(target);
    filter->member = std::move(member);
    filter->SetArguments(std::move(arguments));
    // Differs from OnRelease in what triggers it: a layer event in place of a press phase, stored
    // in the layer's own sequence.
    filter->layerEvent = event;
    layer->layerSequence.filters.push_back(std::move(filter));
}

} // namespace AtomRoomContent
