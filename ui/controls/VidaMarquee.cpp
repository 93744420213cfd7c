// The marquee. Index: 1. appearance and placement  2. input  3. lifecycle  4. reflection
#include "ui/controls/VidaMarquee.h"

#include "framework/log/LogManager.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"
#include "host/render/Shader.h"
#include "host/ui/RectTransformUtility.h"

#include <algorithm>

namespace Halcyra::UI {

namespace {
using Phase = Input::Interaction::Phase;
} // namespace

VidaMarquee::VidaMarquee() = default;
VidaMarquee::~VidaMarquee() = default;

// Never returns zero or less, because SetScreenPosition divides by it.
float VidaMarquee::CanvasScale() const {
    Host::Canvas* c = canvas();
    return c && c->scaleFactor > 0 ? c->scaleFactor : 1.0f;
}

// ---- 1. appearance and placement ------------------------------------------------------------------------

bool VidaMarquee::draw() const {
    // False until Awake has found or added the renderer.
    return m_canvasRenderer && !m_canvasRenderer->cull;
}

// Does nothing without a renderer; Awake applies drawAtStart once it has one.
void VidaMarquee::setDraw(bool draw) {
    if (m_canvasRenderer) m_canvasRenderer->cull = !draw;
}

// The values are kept even without a material, because SetScreenPosition needs the thickness. The
// inset is worked out there, so a new thickness reaches it with the next placement.
void VidaMarquee::SetAppearance(float thickness, float separation) {
    m_thickness = thickness;
    m_separation = separation;
    if (!m_material) return;
    m_material->SetFloat("_Separation", separation);
    m_material->SetFloat("_Thickness", thickness);
    if (m_image) m_image->SetMaterialDirty();
}

// Takes corners in screen pixels. With min (100, 50), max (300, 150), a canvas scale of 2 and a
// thickness of 5, the rect becomes 100 by 50 canvas units and the inset (105, 295, 55, 145).
void VidaMarquee::SetScreenPosition(Host::Vector2 min, Host::Vector2 max) {
    m_min = min;
    m_max = max;
    Host::Transform* parent = transform()->parent();
    auto* parentRect = dynamic_cast<Host::RectTransform*>(parent);
    // The pixel position itself is the fallback when there is neither a rect parent nor a camera.
    Host::Vector3 world(min, 0);
    if (parentRect) {
        Host::RectTransformUtility::ScreenPointToWorldPointInRectangle(parentRect, min, uiCamera(), world);
    } else if (Host::Camera* camera = uiCamera()) {
        world = camera->ScreenToWorldPoint({min, 0});
    }
    // Keeps the marquee in its parent's plane; without a parent it keeps its own depth.
    world.z = parent ? parent->position().z : transform()->position().z;
    transform()->setPosition(world);
    const float s = CanvasScale();
    if (Host::RectTransform* rect = rectTransform()) {
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, (max.x - min.x) / s);
        rect->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Vertical, (max.y - min.y) / s);
    }
    // Stays in screen pixels, unlike the rect size above, in the order left, right, bottom, top.
    m_inset = {min.x + m_thickness, max.x - m_thickness, min.y + m_thickness, max.y - m_thickness};
    if (m_material) {
        m_material->SetVector("_Inset", m_inset);
        if (m_image) m_image->SetMaterialDirty();
    }
}

// ---- 2. input -------------------------------------------------------------------------------------------

bool VidaMarquee::Concerns(const Input::Interaction& interaction) const {
    // Null for a missing selection and for a target that is no UI element; neither concerns the
    // marquee.
    auto* target = dynamic_cast<UIElement*>(interaction.selection.get());
    if (!target) return false;
    if (target == this) return true;
    // A drag that began on the parent's element counts too, so the marquee can be drawn across the
    // area that holds it.
    if (Host::Transform* parent = transform()->parent())
        if (target == parent->sceneObject()->GetComponent<UIElement>()) return true;
    return target->transform()->IsChildOf(transform());
}

void VidaMarquee::OnInteraction(std::span<const bool>, const Input::Interactions& interactions) {
    if (!functionalInHierarchy()) return;
    // The pointer leaves the rectangle as it grows, so a contact counts by what it began on, wherever
    // it is now.
    for (const Input::InteractionPtr& interaction : interactions) {
        // Presses and releases leave the rectangle as it is, so the last one dragged stays after
        // the finger lifts. If several contacts move in one call, the last in the list decides.
        if (!interaction || interaction->phase != Phase::Moved || !Concerns(*interaction)) continue;
        const Host::Vector2 at = interaction->pixelCoordinates;
        const Host::Vector2 origin = at - interaction->pixelOriginDelta;
        // Sorting by component lets the drag run in any direction: from (300, 200) to (100, 250)
        // gives min (100, 200) and max (300, 250).
        SetScreenPosition(glm::min(origin, at), glm::max(origin, at));
    }
}

// ---- 3. lifecycle ---------------------------------------------------------------------------------------

void VidaMarquee::Awake() {
    UIInteractable::Awake();
    // A missing shader is logged and leaves the material null, which the setters check for;
    // placement and size go on working.
    if (auto shader = Host::Shader::Find(SHADER))
        m_material = std::make_shared<Host::Material>(shader);
    else
        Log::LogManager::LogError("Couldn't load required shader(s) for VidaMarquee.");
    Host::SceneObject* object = sceneObject();
    // Components already on the object are reused, though the image's material and colour are
    // overwritten.
    m_image = object->GetComponent<Host::Image>();
    if (!m_image) m_image = object->AddComponent<Host::Image>();
    m_image->material = m_material;
    m_image->color = {1, 1, 1, 1};
    m_canvasRenderer = object->GetComponent<Host::CanvasRenderer>();
    if (!m_canvasRenderer) m_canvasRenderer = object->AddComponent<Host::CanvasRenderer>();
    // Has to follow the renderer lookup, as setDraw ignores the call without one.
    setDraw(drawAtStart);
}

void VidaMarquee::Start() {
    UIInteractable::Start();
    // Goes before the placement, which subtracts the thickness set here from the rectangle's
    // edges.
    SetAppearance(thicknessAtStart, separationAtStart);
    SetScreenPosition(minAtStart, maxAtStart);
}

// ---- 4. reflection --------------------------------------------------------------------------------------

struct VidaMarqueeFields {
    // Besides the start values, two methods are registered under their names, so they can be
    // looked up by name.
    static void Describe(Host::Reflect::ClassBuilder<VidaMarquee>& c) {
        c.Field("drawAtStart", &VidaMarquee::drawAtStart);
        c.Field("thicknessAtStart", &VidaMarquee::thicknessAtStart);
        c.Field("separationAtStart", &VidaMarquee::separationAtStart);
        c.Field("minAtStart", &VidaMarquee::minAtStart);
        c.Field("maxAtStart", &VidaMarquee::maxAtStart);
        c.Method("SetAppearance", &VidaMarquee::SetAppearance);
        c.Method("setDraw", &VidaMarquee::setDraw);
    }
};

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::VidaMarquee, "Halcyra.UI.VidaMarquee", Halcyra::UI::UIInteractable) {
    Halcyra::UI::VidaMarqueeFields::Describe(c);
}
