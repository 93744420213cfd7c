#pragma once
// A rectangle (the quad) inside the element's rect whose four edges are independent sliders. An edge
// dragged inward moves by up to minOffset screen pixels; its inward offset maps linearly onto its own
// range (x: the value at full inward travel, y: at the outer boundary, z: the initial value) and its
// value shows in a label outside it. Opposite edges can be locked to move together.
//
// The control builds what the scene does not hold: the quad "<name> Quad Slider" (a black image), its
// interior "<name> Quad Interior" (inset 8, so the quad shows as a black frame) and the four labels
// "<name> Left Slider Text" ... under the quad.
//
// A drag follows the contact that grabbed the edge until it ends, also outside the element's rect, so
// a release anywhere ends it with its final event.
//
// Lifecycle (on top of UIElement's):
//   Awake   fixes the ranges, finds or builds the quad, interior and labels, places the edges at their
//           initial values and writes the labels

#include "host/Event.h"
#include "ui/core/UIElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace Services::Text {
class TextGraphic;
}

namespace Halcyra::UI {

class VidaQuadSlider : public UIElement {
public:
    enum class Slider : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // The edge being dragged, with what it was when grabbed (recorded only: the drag follows the
    // pointer's absolute position).
    struct SliderSelection {
        SliderSelection(Slider slider, float initialSize, float initialTouchPosition)
            : slider(slider), initialSize(initialSize), initialTouchPosition(initialTouchPosition) {}
        Slider slider;
        float initialSize;          // the quad's size difference along the dragged axis
        float initialTouchPosition; // the pointer's screen coordinate along that axis
    };

    static constexpr const char* FLOAT_FORMAT = "0.00";
    static constexpr const char* ADD_COMPONENT_MENU = "Vida UI/Quad Slider";
    static const std::map<std::string_view, std::string_view>& Tooltips();

    // Raised on every change with (value, final): final at release and for SetSlider.
    Host::Event<float, bool> OnLeftSliderChanged;
    Host::Event<float, bool> OnRightSliderChanged;
    Host::Event<float, bool> OnTopSliderChanged;
    Host::Event<float, bool> OnBottomSliderChanged;

    // ---- settings (stored) ----------------------------------------------------------------------------
    bool lockVerticalSliders = false;   // top and bottom move together
    bool lockHorizontalSliders = false; // left and right move together
    float minOffset = 64;               // screen pixels: the full inward travel of an edge
    float handleThickness = 32;         // grab zone across each edge, times the canvas scale factor
    Host::Vector3 leftRange{0, 0, 0};   // (min, max, initial)
    Host::Vector3 rightRange{0, 0, 0};
    Host::Vector3 topRange{0, 0, 0};
    Host::Vector3 bottomRange{0, 0, 0};
    // Found or built at creation (references into the scene).
    Host::Ref<Services::Text::TextGraphic> leftSliderText, rightSliderText, topSliderText, bottomSliderText;
    Host::Ref<Host::RectTransform> quadTransform;

    VidaQuadSlider();
    ~VidaQuadSlider() override;

    float leftSliderValue() const { return m_values[0]; }
    float rightSliderValue() const { return m_values[1]; }
    float topSliderValue() const { return m_values[2]; }
    float bottomSliderValue() const { return m_values[3]; }
    float value(Slider slider) const { return m_values[static_cast<int>(slider)]; }
    const std::optional<SliderSelection>& currentSelection() const { return m_currentSelection; }
    // The element's rect in screen pixels (min x, min y, max x, max y), and the same inset by minOffset.
    const Host::Vector4& boundaryMax() const { return m_boundaryMax; }
    const Host::Vector4& boundaryMin() const { return m_boundaryMin; }

    // Sets the edge's value and label and raises its event (value, true); the edge does not move and
    // min and max are not used.
    void SetSlider(Slider slider, float min, float max, float current);
    // Does nothing (kept for callers that hand over all four at once).
    void SetSlider(Host::Vector4 current);

    void Awake() override;
    void OnInteraction(std::span<const bool> contains, const Input::Interactions& interactions) override;

private:
    friend struct VidaQuadSliderFields;
    Host::Vector3& Range(Slider slider);
    Host::Event<float, bool>& Changed(Slider slider);
    Services::Text::TextGraphic* Label(Slider slider) const;
    float CanvasScale() const;
    void BuildParts();
    void ComputeBoundaries();
    // The edge under the screen point, or none (corners grab nothing).
    std::optional<SliderSelection> Grab(Host::Vector2 at) const;
    // Moves the edge `offset` screen pixels inward, sets its value and label, raises its event.
    void Apply(Slider slider, float offset);
    // Whether the edges can move at all (a positive minOffset).
    bool Travels() const { return minOffset > 0; }

    float m_values[4] = {0, 0, 0, 0};
    std::optional<SliderSelection> m_currentSelection;
    int m_interactionID = -1; // the contact dragging the grabbed edge
    Host::Vector4 m_boundaryMax{0, 0, 0, 0};
    Host::Vector4 m_boundaryMin{0, 0, 0, 0};
};

} // namespace Halcyra::UI
