#pragma once
// A small antialiased painter for the app's own sprites: shapes given by signed distances (negative
// inside, in pixels), each painted over what is there with its coverage of the pixel.

#include "host/Math.h"
#include "host/render/Bitmap.h"

#include <functional>

namespace AtomRoomContent {

// Signed distance in pixels from a point (pixel centres at +0.5, origin top-left, y down).
using Shape = std::function<float(Host::Vector2)>;

namespace Shapes {
Shape Circle(Host::Vector2 centre, float radius);
Shape Ring(Host::Vector2 centre, float radius, float thickness);
// An axis-aligned rectangle with rounded corners, given by its centre and half size.
Shape RoundedBox(Host::Vector2 centre, Host::Vector2 halfSize, float cornerRadius);
// A stroke from a to b with round caps.
Shape Segment(Host::Vector2 a, Host::Vector2 b, float thickness);
// The outline of an ellipse with radii (rx, ry) turned by `degrees`.
Shape EllipseRing(Host::Vector2 centre, Host::Vector2 radii, float degrees, float thickness);
// An arc of a circle from `fromDegrees` to `toDegrees` (counter-clockwise on screen, 0 = right).
Shape Arc(Host::Vector2 centre, float radius, float fromDegrees, float toDegrees, float thickness);
} // namespace Shapes

class Raster {
public:
    Raster(int width, int height);

    // Paints `colour` over the pixels inside the shape, edges blended over one pixel.
    void Fill(const Shape& shape, Host::Color colour);
    // Clears what lies inside the shape (cut-outs).
    void Erase(const Shape& shape);

    const Host::Bitmap& bitmap() const { return m_bitmap; }
    int width() const { return m_bitmap.width; }
    int height() const { return m_bitmap.height; }

private:
    Host::Bitmap m_bitmap;
};

} // namespace AtomRoomContent
