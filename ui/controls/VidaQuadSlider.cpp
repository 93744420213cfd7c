// The quad slider. Index: 1. parts  2. values  3. grabbing and dragging  4. reflection
#include "ui/controls/VidaQuadSlider.h"

#include "framework/log/LogManager.h"
#include "host/Format.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/ui/RectTransformUtility.h"
#include "services/text/TextGraphic.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {
using Log::LogManager;
using Phase = Input::Interaction::Phase;
using Services::Text::TextAnchor;
using Services::Text::TextGraphic;

// The factor is clamped to 0..1, so the result cannot leave the span between a and b. Dragging
// relies on this: with a minOffset of 64, a pointer 100 pixels inside the outer boundary still
// gives an offset of 64.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The direct child of `parent` with that name, or none.
Host::SceneObject* Child(Host::SceneObject* parent, const std::string& name) {
    for (const auto& child : parent->children())
        if (child->name() == name) return child.get();
    return nullptr;
}

// The canvas renderer is added only when the object has none after the image went on, so it never
// gets a second one from here.
Host::Image* AddImage(Host::SceneObject* object, Host::Color color) {
    auto* image = object->AddComponent<Host::Image>();
    if (!object->GetComponent<Host::CanvasRenderer>()) object->AddComponent<Host::CanvasRenderer>();
    image->color = color;
    return image;
}

// With the anchors on the parent's corners, both offsets are insets from the parent's edges: a
// positive offsetMin and a negative offsetMax move inward. {8, 8} with {-8, -8} leaves an 8 unit
// border all round.
void Stretch(Host::RectTransform* rect, Host::Vector2 offsetMin, Host::Vector2 offsetMax) {
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    rect->setOffsetMin(offsetMin);
    rect->setOffsetMax(offsetMax);
}
} // namespace

const std::map<std::string_view, std::string_view>& VidaQuadSlider::Tooltips() {
    // Built once, on the first call. The keys repeat the field names registered in section 4, so a
    // renamed field needs its key renamed too; settings without an entry simply have no text.
    static const std::map<std::string_view, std::string_view> tooltips{
        {"minOffset", "How many pixels within this rect represents the minimum slider values?"},
        {"handleThickness", "The thickness in pixels of each slider, for being grabbed by touch input."},
        {"leftRange", "(min, max, initial)"},
        {"rightRange", "(min, max, initial)"},
        {"topRange", "(min, max, initial)"},
        {"bottomRange", "(min, max, initial)"},
    };
    return tooltips;
}

VidaQuadSlider::VidaQuadSlider() = default;
VidaQuadSlider::~VidaQuadSlider() = default;

// Returns a reference, so Awake can repair the stored range in place. Any value other than Left,
// Right or Top lands on the bottom edge, here and in Changed and Label.
Host::Vector3& VidaQuadSlider::Range(Slider slider) {
    switch (slider) {
    case Slider::Left:
        return leftRange;
    case Slider::Right:
        return rightRange;
    case Slider::Top:
        return topRange;
    default:
        return bottomRange;
    }
}

Host::Event<float, bool>& VidaQuadSlider::Changed(Slider slider) {
    switch (slider) {
    case Slider::Left:
        return OnLeftSliderChanged;
    case Slider::Right:
        return OnRightSliderChanged;
    case Slider::Top:
        return OnTopSliderChanged;
    default:
        return OnBottomSliderChanged;
    }
}

// May be null when the reference is empty; callers test it before writing text.
TextGraphic* VidaQuadSlider::Label(Slider slider) const {
    switch (slider) {
    case Slider::Left:
        return leftSliderText.get();
    case Slider::Right:
        return rightSliderText.get();
    case Slider::Top:
        return topSliderText.get();
    default:
        return bottomSliderText.get();
    }
}

// Screen pixels divided by this give the canvas units that rect offsets are set in. Without a
// canvas, or with a scale of zero or less, it is 1, because BuildParts and Apply divide by it.
float VidaQuadSlider::CanvasScale() const {
    Host::Canvas* c = canvas();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

// ---- 1. parts -------------------------------------------------------------------------------------------

void VidaQuadSlider::Awake() {
    UIElement::Awake();
    const std::string& name = sceneObject()->name();
    // Only reported here; OnInteraction tests Travels again before each move, so such a slider can
    // still be grabbed and released.
    if (!Travels())
        LogManager::LogError("VidaQuadSlider - Awake - \"{0}\" has a minOffset of {1}; its edges cannot move",
                             name, minOffset);
    static constexpr const char* EDGES[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i) {
        Host::Vector3& r = Range(static_cast<Slider>(i));
        // The repair has to precede BuildParts, which divides by max - min. An inverted (5, 2) is
        // logged and becomes (5, 6); an equal pair such as (3, 3) becomes (3, 4) without a log.
        if (r.x > r.y)
            LogManager::LogError("VidaQuadSlider - Awake - \"{0}\" has an inverted {1} range ({2}, {3}); "
                                 "using ({2}, {4})",
                                 name, EDGES[i], r.x, r.y, r.x + 1);
        if (r.x >= r.y) r.y = r.x + 1; // an empty range (the all-zero default) becomes one unit wide
        // An initial value outside the range starts at the nearer end: (0, 10, 12) gives 10. No
        // event is raised for initial values.
        m_values[i] = std::clamp(r.z, r.x, r.y);
    }
    BuildParts();
    // Makes the first contact that matters recompute the cached boundaries.
    rectTransform()->hasChanged = true;
}

void VidaQuadSlider::BuildParts() {
    const std::string& name = sceneObject()->name();
    const float s = CanvasScale();
    // Parts are looked up by exact name among direct children, so ones already in the scene are
    // reused. The names contain the element's own name: after renaming the element, a new
    // BuildParts would no longer find the old parts.
    Host::SceneObject* quad = Child(sceneObject(), name + " Quad Slider");
    if (!quad) {
        quad = Host::SceneObject::Create(name + " Quad Slider", sceneObject(), true);
        AddImage(quad, {0, 0, 0, 1});
    }
    quadTransform = static_cast<Host::RectTransform*>(quad->transform());
    // The initial value's fraction of its range. It reads the unclamped initial value, but Lerp
    // clamps the fraction, so the edge agrees with m_values.
    auto f = [](const Host::Vector3& r) { return (r.z - r.x) / (r.y - r.x); };
    // The inverse of the mapping in Apply. With minOffset 64 and a left range of (0, 10, 2.5) the
    // fraction is 0.25, so the edge starts 48 screen pixels inward; Apply with offset 48 gives 2.5
    // again. Right and top use negative offsets because inward is negative for offsetMax.
    Stretch(quadTransform.get(),
            {Lerp(minOffset, 0, f(leftRange)) / s, Lerp(minOffset, 0, f(bottomRange)) / s},
            {Lerp(-minOffset, 0, f(rightRange)) / s, Lerp(-minOffset, 0, f(topRange)) / s});

    Host::SceneObject* interior = Child(quad, name + " Quad Interior");
    if (!interior) {
        interior = Host::SceneObject::Create(name + " Quad Interior", quad, true);
        AddImage(interior, {1, 1, 1, 1});
    }
    Stretch(static_cast<Host::RectTransform*>(interior->transform()), {8, 8}, {-8, -8});

    struct LabelSpec {
        const char* suffix;
        Host::Ref<TextGraphic>* field;
        Host::Vector2 pivot, anchor;
        TextAnchor alignment;
    };
    // Each pivot lies on the side of the label that faces the quad, and each anchor on the middle
    // of the matching quad edge, so the label sits outside and follows that edge as it moves. The
    // left label, for example, hangs by its right side from the quad's left edge.
    const LabelSpec labels[] = {
        {" Left Slider Text", &leftSliderText, {1, 0.5f}, {0, 0.5f}, TextAnchor::MiddleRight},
        {" Right Slider Text", &rightSliderText, {0, 0.5f}, {1, 0.5f}, TextAnchor::MiddleLeft},
        {" Top Slider Text", &topSliderText, {0.5f, 0}, {0.5f, 1}, TextAnchor::LowerCenter},
        {" Bottom Slider Text", &bottomSliderText, {0.5f, 1}, {0.5f, 0}, TextAnchor::UpperCenter},
    };
    for (const LabelSpec& spec : labels) {
        Host::SceneObject* object = Child(quad, name + spec.suffix);
        TextGraphic* text = object ? object->GetComponent<TextGraphic>() : nullptr;
        // Layout and font are set only when the text graphic is created here; one that already
        // exists keeps the look it has in the scene. An object of the right name without a text
        // graphic is completed rather than duplicated.
        if (!text) {
            if (!object) object = Host::SceneObject::Create(name + spec.suffix, quad, true);
            if (!object->GetComponent<Host::CanvasRenderer>()) object->AddComponent<Host::CanvasRenderer>();
            text = object->AddComponent<TextGraphic>();
            auto* rect = static_cast<Host::RectTransform*>(object->transform());
            rect->setPivot(spec.pivot);
            rect->setAnchorMin(spec.anchor);
            rect->setAnchorMax(spec.anchor);
            rect->setSizeDelta({256, 64});
            rect->setAnchoredPosition({0, 0});
            text->font = "Arial";
            text->fontSize = 24;
            text->fontStyle = Services::Text::FontStyle::Bold;
            text->resizeTextForBestFit = true;
            text->alignment = spec.alignment;
        }
        *spec.field = text;
    }
    // Uses the values Awake has already clamped, so the labels overwrite whatever text reused
    // graphics held.
    for (int i = 0; i < 4; ++i)
        if (TextGraphic* label = Label(static_cast<Slider>(i)))
            label->SetText(Host::Format("{0:N2}", m_values[i]));
    UpdateComponentReferences();
}

// ---- 2. values ------------------------------------------------------------------------------------------

void VidaQuadSlider::SetSlider(Slider slider, float, float, float current) {
    // The value is stored as given, without clamping to the edge's range, and the next drag step
    // on that edge replaces it with one derived from the pointer. The format string built below is
    // "{0:0.00}".
    m_values[static_cast<int>(slider)] = current;
    if (TextGraphic* label = Label(slider))
        label->SetText(Host::Format(std::string("{0:") + FLOAT_FORMAT + "}", current));
    Changed(slider).Invoke(current, true);
}

void VidaQuadSlider::SetSlider(Host::Vector4) {}

// Takes an offset from 0 (outer boundary) to minOffset (full inward travel). minOffset must be
// positive because it is a divisor; OnInteraction checks that before calling.
void VidaQuadSlider::Apply(Slider slider, float offset) {
    const float s = CanvasScale();
    Host::RectTransform* quad = quadTransform.get();
    // Without a quad nothing happens at all: no value, no label, no event.
    if (!quad) return;
    // Each case rewrites one coordinate and reads the other back, since offsetMin holds left and
    // bottom together and offsetMax holds right and top.
    switch (slider) {
    case Slider::Left:
        quad->setOffsetMin({offset / s, quad->offsetMin().y});
        break;
    case Slider::Right:
        quad->setOffsetMax({-offset / s, quad->offsetMax().y});
        break;
    case Slider::Top:
        quad->setOffsetMax({quad->offsetMax().x, -offset / s});
        break;
    case Slider::Bottom:
        quad->setOffsetMin({quad->offsetMin().x, offset / s});
        break;
    }
    const Host::Vector3& r = Range(slider);
    // A larger inward offset means a smaller value. With minOffset 64, offset 16 and range (0, 10)
    // the factor is 0.75 and the value 7.5.
    const float value = Lerp(r.x, r.y, 1 - offset / minOffset);
    m_values[static_cast<int>(slider)] = value;
    Changed(slider).Invoke(value, false);
    if (TextGraphic* label = Label(slider)) label->SetText(Host::Format("{0:N2}", value));
}

// ---- 3. grabbing and dragging ---------------------------------------------------------------------------

void VidaQuadSlider::ComputeBoundaries() {
    // Caches the screen rectangle that pointer positions are measured against. Corners 0 and 2
    // serve as the min and max corners.
    Host::Vector3 corners[4];
    rectTransform()->GetWorldCorners(corners);
    const Host::Vector2 min = Host::RectTransformUtility::WorldToScreenPoint(uiCamera(), corners[0]);
    const Host::Vector2 max = Host::RectTransformUtility::WorldToScreenPoint(uiCamera(), corners[2]);
    m_boundaryMax = {min.x, min.y, max.x, max.y};
    // Depends on minOffset too, so a minOffset changed at run time reaches this inner rectangle
    // only when the boundaries are computed again.
    m_boundaryMin = {min.x + minOffset, min.y + minOffset, max.x - minOffset, max.y - minOffset};
    // Marks the cache as current; OnInteraction recomputes when the flag is set again.
    rectTransform()->hasChanged = false;
}

std::optional<VidaQuadSlider::SliderSelection> VidaQuadSlider::Grab(Host::Vector2 at) const {
    // Measured from the quad's present corners, not from the cached boundaries, because the edges
    // move with each drag.
    Host::RectTransform* quad = quadTransform.get();
    if (!quad) return std::nullopt;
    Host::Vector3 corners[4];
    quad->GetWorldCorners(corners);
    const Host::Vector2 min = Host::RectTransformUtility::WorldToScreenPoint(uiCamera(), corners[0]);
    const Host::Vector2 max = Host::RectTransformUtility::WorldToScreenPoint(uiCamera(), corners[2]);
    // Half the zone lies on each side of an edge: a thickness of 32 at scale 1 reaches 16 pixels
    // inward and 16 outward.
    const float t = handleThickness * CanvasScale() * 0.5f;
    const float x = at.x, y = at.y;
    // Between the corner zones vertically, only the left or right edge can be meant. With the quad
    // spanning x 100 to 300 and t 16, a press at x 110 takes the left edge and one at x 200 takes
    // none. If the quad is so narrow that both zones overlap, left wins as it is tested first.
    if (min.y + t < y && y < max.y - t) {
        if (min.x - t < x && x < min.x + t) return SliderSelection(Slider::Left, max.x - min.x, x);
        if (max.x - t < x && x < max.x + t) return SliderSelection(Slider::Right, max.x - min.x, x);
        return std::nullopt;
    }
    // Reached only when the point is outside the vertical middle span. A point in a corner zone
    // fails this test as well, so it grabs nothing.
    if (min.x + t < x && x < max.x - t) {
        if (max.y - t < y && y < max.y + t) return SliderSelection(Slider::Top, max.y - min.y, y);
        if (min.y - t < y && y < min.y + t) return SliderSelection(Slider::Bottom, max.y - min.y, y);
    }
    return std::nullopt;
}

void VidaQuadSlider::OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) {
    // The events raised in this loop run listeners that may destroy the slider, so the loop
    // condition and the locked partner's move test this reference.
    const Host::Ref<VidaQuadSlider> alive(this);
    for (size_t i = 0; i < interactions.size() && alive; ++i) {
        const Input::InteractionPtr& interaction = interactions[i];
        if (!interaction) continue;
        // A contact without an entry in `contains` counts as outside.
        const bool inside = i < contains.size() && contains[i];
        const bool dragging = m_currentSelection && interaction->id == m_interactionID;
        if (!inside && !dragging) continue;
        // An all-zero outer rectangle means the boundaries have not been computed yet. Doing it
        // here costs nothing while no relevant contact exists.
        if (rectTransform()->hasChanged || m_boundaryMax == Host::Vector4(0)) ComputeBoundaries();
        if (interaction->phase == Phase::Began && !m_currentSelection) {
            m_currentSelection = Grab(interaction->pixelCoordinates);
            // A press that hits no edge leaves the id at -1, so its later phases are ignored even
            // if it slides onto an edge.
            m_interactionID = m_currentSelection ? interaction->id : -1;
            continue;
        }
        // While one edge is held, other contacts are skipped, including new presses: one edge is
        // dragged at a time.
        if (!m_currentSelection || interaction->id != m_interactionID) continue;
        const Slider slider = m_currentSelection->slider;
        // The selection is cleared before the event, so a listener already sees no drag in
        // progress. The release position is not applied; the final event repeats the value of the
        // last step.
        if (interaction->phase == Phase::Ended || interaction->phase == Phase::Canceled) {
            m_currentSelection.reset();
            m_interactionID = -1;
            Changed(slider).Invoke(value(slider), true);
            continue;
        }
        // Guards the divisions by minOffset below and in Apply.
        if (!Travels()) continue;
        const Host::Vector2 p = interaction->pixelCoordinates;
        switch (slider) {
        case Slider::Left: {
            // The offset is the pointer's distance from the outer left boundary, limited to
            // 0..minOffset: with the boundary at 100 and minOffset 64, a pointer at 120 gives 20.
            const float o = Lerp(0, minOffset, (p.x - m_boundaryMax.x) / minOffset);
            Apply(Slider::Left, o);
            // The partner receives the same inward offset, so the quad narrows or widens
            // symmetrically, while each edge maps that offset onto its own range and raises its
            // own event.
            if (lockHorizontalSliders && alive) Apply(Slider::Right, o);
            break;
        }
        case Slider::Right: {
            // Measured from the inner boundary so the offset shrinks toward the outside: with the
            // outer right boundary at 500 and minOffset 64 the inner one is 436, and a pointer at
            // 480 gives 64 - 44 = 20.
            const float o = Lerp(minOffset, 0, (p.x - m_boundaryMin.z) / minOffset);
            Apply(Slider::Right, o);
            if (lockHorizontalSliders && alive) Apply(Slider::Left, o);
            break;
        }
        case Slider::Top: {
            const float o = Lerp(minOffset, 0, (p.y - m_boundaryMin.w) / minOffset);
            Apply(Slider::Top, o);
            if (lockVerticalSliders && alive) Apply(Slider::Bottom, o);
            break;
        }
        case Slider::Bottom: {
            const float o = Lerp(0, minOffset, (p.y - m_boundaryMax.y) / minOffset);
            Apply(Slider::Bottom, o);
            if (lockVerticalSliders && alive) Apply(Slider::Top, o);
            break;
        }
        }
    }
}

// ---- 4. reflection --------------------------------------------------------------------------------------

struct VidaQuadSliderFields {
    // Registers the settings and the part references. Current values, boundaries and the drag in
    // progress are left out; Awake derives the values from the ranges.
    static void Describe(Host::Reflect::ClassBuilder<VidaQuadSlider>& c) {
        c.Field("lockVerticalSliders", &VidaQuadSlider::lockVerticalSliders);
        c.Field("lockHorizontalSliders", &VidaQuadSlider::lockHorizontalSliders);
        c.Field("minOffset", &VidaQuadSlider::minOffset);
        c.Field("handleThickness", &VidaQuadSlider::handleThickness);
        c.Field("leftRange", &VidaQuadSlider::leftRange);
        c.Field("rightRange", &VidaQuadSlider::rightRange);
        c.Field("topRange", &VidaQuadSlider::topRange);
        c.Field("bottomRange", &VidaQuadSlider::bottomRange);
        c.Field("leftSliderText", &VidaQuadSlider::leftSliderText);
        c.Field("rightSliderText", &VidaQuadSlider::rightSliderText);
        c.Field("topSliderText", &VidaQuadSlider::topSliderText);
        c.Field("bottomSliderText", &VidaQuadSlider::bottomSliderText);
        c.Field("quadTransform", &VidaQuadSlider::quadTransform);
    }
};

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaQuadSlider, "Halcyra.UI.VidaQuadSlider", Halcyra::UI::UIElement) {
    Halcyra::UI::VidaQuadSliderFields::Describe(c);
}
