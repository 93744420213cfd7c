/*
 * Keeps a static list of enabled lights and computes the colour and direction each one gives.
 * OnEnable and OnDisable maintain the list, and the destructor leaves it too, so no raw pointer
 * outlives its light.
 */
#include "host/render/Light.h"

#include "host/Transform.h"
#include "host/World.h"

#include <algorithm>
#include <cmath>

namespace Host {

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
WorldReset resetLights{"Host.Light", [] { Lights().clear(); }};
} // namespace

Light::~Light() {
    OnDisable();
}

void Light::OnEnable() {
    auto& list = Lights();
    // The search keeps a light listed once even if it is enabled twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Light::OnDisable() {
    auto& list = Lights();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Light*>& Light::allLights() {
    return Lights();
}

Vector3 Light::direction() const {
    return transform()->forward();
}

Color Light::finalColor() const {
    Color tint = useColorTemperature ? ColorFromTemperature(colorTemperature) : Color{1, 1, 1, 1};
    // Intensity is not clamped, so channels may exceed 1; alpha is fixed at 1.
    return {color.r * tint.r * intensity, color.g * tint.g * intensity, color.b * tint.b * intensity, 1};
}

// Black-body fit over 1000-40000 K (piecewise curves in hundreds of kelvin), normalised so that
// 6570 K gives about (1, 1, 1).
Color Light::ColorFromTemperature(float kelvin) {
    // For 6570 K, t is 65.7: red is 255, green about 255.2 (clamped) and blue about 251.8, giving
    // roughly (1, 1, 0.99).
    float t = std::clamp(kelvin, 1000.0f, 40000.0f) / 100.0f;
    float r, g, b;
    if (t <= 66) {
        r = 255;
        g = 99.4708025861f * std::log(t) - 161.1195681661f;
    } else {
        r = 329.698727446f * std::pow(t - 60, -0.1332047592f);
        g = 288.1221695283f * std::pow(t - 60, -0.0755148492f);
    }
    if (t >= 66)
        b = 255;
    else if (t <= 19)
        b = 0;
    else
        b = 138.5177312231f * std::log(t - 10) - 305.0447927307f;
    auto c = [](float v) { return std::clamp(v, 0.0f, 255.0f) / 255.0f; };
    return {c(r), c(g), c(b), 1};
}

} // namespace Host
