#pragma once
// The host's own pointer event dispatcher: the standard input adapter turns mouse buttons and touches
// into pointer presses on the topmost raycast-target graphic under them, and sends down, up and click
// to the nearest handler at or above that graphic. Standard buttons raise a click event.
//
// Order in one frame (the dispatcher's Update): for each pointer that went down, find the target and
// send OnPointerDown; for each that went up, send OnPointerUp to the pressed handler, then
// OnPointerClick when the pointer is still over the same handler's object.

#include "host/Component.h"
#include "host/Event.h"
#include "host/Math.h"

#include <vector>

namespace Host {

class Graphic;

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    int pointerId = -1; // -1 -2 -3: mouse buttons; 0 and up: fingers
    InputButton button = InputButton::Left;
    Vector2 position{0, 0};
    Vector2 pressPosition{0, 0};
    Ref<Graphic> pointerCurrentRaycast; // the graphic under the pointer now
    Ref<SceneObject> pointerPress;      // the object that got the down
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// The topmost raycast-target graphic at a screen point over every enabled canvas, or none. Topmost:
// overlay canvases first, then canvases of later cameras (higher depth), higher sorting order, nearer
// their camera, later in their canvas's draw order.
Graphic* RaycastGraphics(const Vector2& screenPoint);

class EventSystem : public Component {
public:
    static EventSystem* current();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Pointers pressed right now (tests and the input manager read them).
    const std::vector<PointerEventData>& pressed() const { return m_pressed; }

private:
    void Press(PointerEventData data);
    void Release(int pointerId, const Vector2& position);
    std::vector<PointerEventData> m_pressed;
};

// The standard input adapter: marks that the dispatcher reads the host's mouse and touches.
class StandaloneInputModule : public Component {};

// The standard button: a click with the primary button while it is interactable raises onClick.
class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    Event<> onClick;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void OnPointerClick(const PointerEventData& data) override;
};

} // namespace Host
