#pragma once
// Lays a HUD control out for the screen's shape: the rect as authored holds on an upright screen, the
// landscape values (scene editor) on a screen wider than tall. Switches whenever the shape changes,
// checked every frame before the canvases lay out.

#include "host/Component.h"
#include "host/Math.h"

class OrientationLayout : public Host::Component {
public:
    // The rect on a screen wider than tall (scene editor).
    Host::Vector2 landscapeAnchorMin{0, 0};
    Host::Vector2 landscapeAnchorMax{0, 0};
    Host::Vector2 landscapeAnchoredPosition{0, 0};
    Host::Vector2 landscapeSizeDelta{0, 0};

    // True while the landscape values are applied.
    bool landscape() const { return m_landscape; }

    void Awake() override;
    void Update() override;

private:
    void Apply(bool landscape);
    struct Values {
        Host::Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    };
    Values m_portrait{};
    bool m_landscape = false;
};
