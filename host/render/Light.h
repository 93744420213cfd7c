#pragma once
// Scene lights: directional lights that shade every lit material (the AR light estimate drives the
// scene's light through colour, intensity and colour temperature).

#include "host/Component.h"
#include "host/Math.h"

#include <vector>

namespace Host {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    // Kelvin; tints the colour when useColorTemperature is set (6570 K is neutral white).
    float colorTemperature = 6570.0f;
    bool useColorTemperature = false;

    // Colour times intensity, tinted by the temperature when used (what shaders receive).
    Color finalColor() const;
    // The direction the light travels: its object's forward.
    Vector3 direction() const;

    // Enabled lights in the order they were enabled.
    static const std::vector<Light*>& allLights();
    // RGB of a black body at `kelvin` (1000 to 40000 K), 6570 K about white.
    static Color ColorFromTemperature(float kelvin);

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Host
