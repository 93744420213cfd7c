#pragma once
// A rubber-band rectangle: while a contact that concerns it is dragged, the marquee stretches from
// where the contact began to where it is now. It is an image drawn with the "MarqueeRectangular"
// shader, a dashed frame of a given thickness and separation (passed as _Inset, _Thickness and
// _Separation). A contact concerns it when it began on the element of the marquee's parent object,
// on the marquee itself or on an element inside it. Its pivot is expected at the rect's lower-left
// corner: the transform is placed at the rectangle's min corner.
//
// Lifecycle (on top of UIInteractable's):
//   Awake   loads the shader (an error is logged once when it is missing; the marquee still follows
//           the pointer), gives the image its material and white, takes the canvas renderer, draw
//   Start   appearance and position at their start values

#include "host/render/Material.h"
#include "ui/core/UIInteractable.h"

#include <memory>

namespace Halcyra::UI {

class VidaMarquee : public UIInteractable {
public:
    static constexpr const char* ADD_COMPONENT_MENU = "Vida UI/Marquee";
    static constexpr const char* SHADER = "MarqueeRectangular";

    // ---- settings (stored) ----------------------------------------------------------------------------
    bool drawAtStart = true;
    float thicknessAtStart = 24;
    float separationAtStart = 24;
    Host::Vector2 minAtStart{0, 0}; // screen pixels
    Host::Vector2 maxAtStart{0, 0};

    VidaMarquee();
    ~VidaMarquee() override;

    Host::Image* image() const { return m_image.get(); }
    const std::shared_ptr<Host::Material>& material() const { return m_material; }
    Host::CanvasRenderer* canvasRenderer() const { return m_canvasRenderer.get(); }
    // (min.x + thickness, max.x - thickness, min.y + thickness, max.y - thickness), screen pixels.
    const Host::Vector4& inset() const { return m_inset; }
    Host::Vector2 min() const { return m_min; }
    Host::Vector2 max() const { return m_max; }
    float thickness() const { return m_thickness; }
    float separation() const { return m_separation; }
    // Drawn: the canvas renderer is not culled.
    bool draw() const;
    void setDraw(bool draw);

    // Places the rectangle between two screen points (min <= max).
    void SetScreenPosition(Host::Vector2 min, Host::Vector2 max);
    void SetAppearance(float thickness, float separation);

    void Awake() override;
    void Start() override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

private:
    friend struct VidaMarqueeFields;
    bool Concerns(const Input::Interaction& interaction) const;
    float CanvasScale() const;

    Host::Ref<Host::Image> m_image;
    std::shared_ptr<Host::Material> m_material;
    Host::Ref<Host::CanvasRenderer> m_canvasRenderer;
    Host::Vector4 m_inset{0, 0, 0, 0};
    Host::Vector2 m_min{0, 0}, m_max{0, 0};
    float m_thickness = 0, m_separation = 0;
};

} // namespace Halcyra::UI
