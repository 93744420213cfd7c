/*
 * Paints antialiased shapes into a bitmap. The functions in Shapes return closures that give a
 * point's signed distance to an edge; Fill and Erase sample them at each pixel's centre and turn
 * the distance into coverage. The closures hold their parameters by value, so they can outlive the
 * call that made them.
 */
#include "tools/content/Raster.h"

#include <algorithm>
#include <cmath>

namespace AtomRoomContent {

namespace {
constexpr float kPi = 3.14159265358979f;

float Coverage(float distance) {
    // An edge through the pixel's centre gives one half; half a pixel inside gives full coverage
    // and half a pixel outside none.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}
} // namespace

namespace Shapes {

Shape Circle(Host::Vector2 centre, float radius) {
    return [=](Host::Vector2 p) { return glm::length(p - centre) - radius; };
}

Shape Ring(Host::Vector2 centre, float radius, float thickness) {
    return [=](Host::Vector2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; };
}

Shape RoundedBox(Host::Vector2 centre, Host::Vector2 halfSize, float cornerRadius) {
    return [=](Host::Vector2 p) {
        // Measures from the centre of the corner's arc. With half size 10 and radius 4, a point 12
        // to the right gives q = (6, -6), and 6 - 4 leaves a distance of 2. The min term serves
        // points where both parts are negative.
        Host::Vector2 q = glm::abs(p - centre) - halfSize + Host::Vector2(cornerRadius);
        return glm::length(glm::max(q, Host::Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Segment(Host::Vector2 a, Host::Vector2 b, float thickness) {
    return [=](Host::Vector2 p) {
        Host::Vector2 ab = b - a;
        // Clamping to the ends makes the round caps. The small floor avoids dividing zero by zero
        // when a equals b, which then gives a disc.
        float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - thickness * 0.5f;
    };
}

Shape EllipseRing(Host::Vector2 centre, Host::Vector2 radii, float degrees, float thickness) {
    float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return [=](Host::Vector2 p) {
        Host::Vector2 d = p - centre;
        // Turns the point back by the angle rather than turning the ellipse.
        Host::Vector2 local{c * d.x + s * d.y, -s * d.x + c * d.y};
        // First-order distance to the outline: the implicit value over its gradient's length.
        float k = glm::length(local / radii);
        // With radii (96, 38), the local point (98, 0) has k = 98/96 and a gradient of 1/96, so
        // the distance is 2. At the centre the floors give a huge distance, which leaves it
        // unpainted.
        Host::Vector2 gradient = local / (radii * radii) / std::max(k, 1e-6f);
        float distance = (k - 1.0f) / std::max(glm::length(gradient), 1e-6f);
        return std::abs(distance) - thickness * 0.5f;
    };
}

Shape Arc(Host::Vector2 centre, float radius, float fromDegrees, float toDegrees, float thickness) {
    Host::Vector2 from =
        centre + radius * Host::Vector2(std::cos(Radians(fromDegrees)), -std::sin(Radians(fromDegrees)));
    Host::Vector2 to =
        centre + radius * Host::Vector2(std::cos(Radians(toDegrees)), -std::sin(Radians(toDegrees)));
    return [=](Host::Vector2 p) {
        Host::Vector2 d = p - centre;
        float angle = std::atan2(-d.y, d.x) * 180.0f / kPi;
        float span = toDegrees - fromDegrees;
        // Adding 720 keeps fmod's argument positive. For an arc from -90 to 180, a point at -135
        // gives 315, beyond the span of 270, so it is measured to the nearer end and forms a round
        // cap.
        float along = std::fmod(angle - fromDegrees + 720.0f, 360.0f);
        if (along <= span) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
        return std::min(glm::length(p - from), glm::length(p - to)) - thickness * 0.5f;
    };
}

} // namespace Shapes

Raster::Raster(int width, int height) : m_bitmap(width, height) {}

void Raster::Fill(const Shape& shape, Host::Color colour) {
    for (int y = 0; y < m_bitmap.height; ++y)
        for (int x = 0; x < m_bitmap.width; ++x) {
            float a = Coverage(shape({x + 0.5f, y + 0.5f})) * colour.a;
            if (a <= 0) continue;
            Host::Color under = m_bitmap.GetPixel(x, y);
            // Blends with colours not multiplied by alpha, hence the division in mix: 0.5 over 0.5
            // gives 0.75, with two thirds of the colour from the top.
            float outA = a + under.a * (1 - a);
            auto mix = [&](float top, float bottom) {
                return outA > 0 ? (top * a + bottom * under.a * (1 - a)) / outA : 0.0f;
            };
            m_bitmap.SetPixel(x, y,
                              {mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b), outA});
        }
}

void Raster::Erase(const Shape& shape) {
    for (int y = 0; y < m_bitmap.height; ++y)
        for (int x = 0; x < m_bitmap.width; ++x) {
            float keep = 1 - Coverage(shape({x + 0.5f, y + 0.5f}));
            if (keep >= 1) continue;
            Host::Color c = m_bitmap.GetPixel(x, y);
            // Scales alpha alone and keeps the colour, so half-erased edge pixels don't darken.
            c.a *= keep;
            m_bitmap.SetPixel(x, y, c);
        }
}

} // namespace AtomRoomContent
