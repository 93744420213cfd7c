// Geometry of images: simple (with preserved aspect), sliced, tiled, filled (horizontal, vertical,
// radial) and raw images. All in the rect transform's local space.
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Host {

namespace {

// More quads than this in a tiled image make the tiles larger (keeps a mesh within 64k vertices).
constexpr int kMaxTiles = 16000;

// A span along one axis: positions p0..p1 showing texture coordinates t0..t1.
struct Segment {
    float p0, p1, t0, t1;
    bool center = false; // inside the nine-slice border
};

void AddGrid(UIMesh& mesh, const std::vector<Segment>& xs, const std::vector<Segment>& ys, bool fillCenter) {
    for (const Segment& y : ys)
        for (const Segment& x : xs) {
            if (x.center && y.center && !fillCenter) continue;
            if (x.p1 <= x.p0 || y.p1 <= y.p0) continue;
            mesh.AddRect(x.p0, y.p0, x.p1, y.p1, x.t0, y.t0, x.t1, y.t1);
        }
}

// Borders shrunk in proportion where the rect is smaller than both borders together.
Vector4 AdjustedBorders(Vector4 border, const Rect& r) {
    float sums[2] = {border.x + border.z, border.y + border.w};
    float sizes[2] = {r.width, r.height};
    for (int axis = 0; axis < 2; ++axis) {
        if (sums[axis] <= 0 || sizes[axis] >= sums[axis]) continue;
        float ratio = std::max(sizes[axis], 0.0f) / sums[axis];
        border[axis] *= ratio;
        border[axis + 2] *= ratio;
    }
    return border;
}

// Three spans along an axis: the low border, the middle and the high border.
std::vector<Segment> SliceAxis(float min, float max, float lowBorder, float highBorder, float outer0,
                               float inner0, float inner1, float outer1) {
    return {{min, min + lowBorder, outer0, inner0},
            {min + lowBorder, max - highBorder, inner0, inner1, true},
            {max - highBorder, max, inner1, outer1}};
}

// The middle span repeated every `tile` units from its start; the last tile is cut short.
std::vector<Segment> TileAxis(float min, float max, float lowBorder, float highBorder, float outer0,
                              float inner0, float inner1, float outer1, float tile) {
    std::vector<Segment> out;
    out.push_back({min, min + lowBorder, outer0, inner0});
    float start = min + lowBorder, end = max - highBorder;
    for (float p = start; p < end; p += tile) {
        float p1 = std::min(p + tile, end);
        out.push_back({p, p1, inner0, inner0 + (inner1 - inner0) * (p1 - p) / tile, true});
    }
    out.push_back({max - highBorder, max, inner1, outer1});
    return out;
}

// The rect, narrowed to the sprite's aspect ratio and placed by the pivot when `preserve` is set.
Rect DrawingRect(const Rect& rect, const Sprite* sprite, bool preserve, const Vector2& pivot) {
    if (!preserve || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || rect.height <= 0)
        return rect;
    Rect r = rect;
    float spriteRatio = sprite->rect.width / sprite->rect.height;
    float rectRatio = r.width / r.height;
    if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

Vector4 OuterUV(const Sprite* s) {
    return s ? s->OuterUV() : Vector4(0, 0, 1, 1);
}

// A point of the rect `r` at normalised coordinates (-1..1 on both axes), with its uv.
UIVertex RadialPoint(const Rect& r, const Vector4& uv, Vector2 n) {
    float fx = (n.x + 1) / 2, fy = (n.y + 1) / 2;
    return {{r.x + r.width * fx, r.y + r.height * fy, 0},
            {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy}};
}

// Where the ray from the centre at `angle` leaves the square -1..1.
Vector2 SquareEdge(float angle) {
    Vector2 v(std::cos(angle), std::sin(angle));
    v /= std::max(std::abs(v.x), std::abs(v.y));
    // Quarter turns land exactly on edge midpoints, eighths on corners.
    for (int i = 0; i < 2; ++i) {
        if (std::abs(v[i]) < 1e-5f) v[i] = 0;
        if (std::abs(std::abs(v[i]) - 1) < 1e-5f) v[i] = v[i] < 0 ? -1.0f : 1.0f;
    }
    return v;
}

// A fan from the centre over the part of the rect swept from the origin's direction by `amount` of a
// turn; angles are measured in the unit square, so an eighth of a turn reaches a corner.
void AddRadial(UIMesh& mesh, const Rect& r, const Vector4& uv, int origin, float amount, bool clockwise) {
    constexpr float pi = std::numbers::pi_v<float>;
    static const float starts[4] = {-pi / 2, 0, pi / 2, pi}; // bottom, right, top, left
    float a0 = starts[std::clamp(origin, 0, 3)];
    float sweep = amount * 2 * pi;
    float dir = clockwise ? -1.0f : 1.0f;
    std::vector<float> angles{a0};
    // Corners sit at 45 degrees plus quarter turns; walk to those inside the sweep.
    float k = std::floor((dir * a0 - pi / 4) / (pi / 2)) + 1;
    for (float travelled = k * (pi / 2) + pi / 4 - dir * a0; travelled < sweep; travelled += pi / 2)
        angles.push_back(a0 + dir * travelled);
    angles.push_back(a0 + dir * sweep);
    uint32_t center = mesh.AddVertex(RadialPoint(r, uv, {0, 0}));
    uint32_t previous = mesh.AddVertex(RadialPoint(r, uv, SquareEdge(angles[0])));
    for (size_t i = 1; i < angles.size(); ++i) {
        uint32_t next = mesh.AddVertex(RadialPoint(r, uv, SquareEdge(angles[i])));
        mesh.AddTriangle(center, previous, next);
        previous = next;
    }
}

} // namespace

void Image::OnPopulateMesh(UIMesh& mesh) {
    if (!rectTransform()) return;
    const Rect rect = rectTransform()->rect();
    const Vector2 pivot = rectTransform()->pivot();
    const Sprite* s = sprite.get();
    mesh.SetTexture(DrawnTexture());
    const Vector4 outer = OuterUV(s);
    Type drawn = type;
    if ((drawn == Type::Sliced || drawn == Type::Tiled) && !s) drawn = Type::Simple;
    if (drawn == Type::Sliced && !s->hasBorder()) drawn = Type::Simple;

    switch (drawn) {
    case Type::Simple: {
        Rect r = DrawingRect(rect, s, preserveAspect, pivot);
        mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), outer.x, outer.y, outer.z, outer.w);
        break;
    }
    case Type::Sliced: {
        const Vector4 inner = s->InnerUV();
        Vector4 b = AdjustedBorders(s->border / multipliedPixelsPerUnit(), rect);
        AddGrid(mesh, SliceAxis(rect.xMin(), rect.xMax(), b.x, b.z, outer.x, inner.x, inner.z, outer.z),
                SliceAxis(rect.yMin(), rect.yMax(), b.y, b.w, outer.y, inner.y, inner.w, outer.w),
                fillCenter);
        break;
    }
    case Type::Tiled: {
        const Vector4 inner = s->InnerUV();
        float ppu = multipliedPixelsPerUnit();
        Vector4 b = AdjustedBorders(s->border / ppu, rect);
        float tileW = (s->rect.width - s->border.x - s->border.z) / ppu;
        float tileH = (s->rect.height - s->border.y - s->border.w) / ppu;
        float innerW = rect.width - b.x - b.z, innerH = rect.height - b.y - b.w;
        if (tileW <= 0) tileW = std::max(innerW, 1.0f);
        if (tileH <= 0) tileH = std::max(innerH, 1.0f);
        auto tiles = [&] {
            return std::ceil(std::max(innerW, 0.0f) / tileW) * std::ceil(std::max(innerH, 0.0f) / tileH);
        };
        if (double count = tiles(); count > kMaxTiles) {
            float grow = float(std::sqrt(count / kMaxTiles));
            tileW *= grow;
            tileH *= grow;
            while (tiles() > kMaxTiles) {
                tileW *= 1.01f;
                tileH *= 1.01f;
            }
        }
        AddGrid(mesh, TileAxis(rect.xMin(), rect.xMax(), b.x, b.z, outer.x, inner.x, inner.z, outer.z, tileW),
                TileAxis(rect.yMin(), rect.yMax(), b.y, b.w, outer.y, inner.y, inner.w, outer.w, tileH),
                fillCenter);
        break;
    }
    case Type::Filled: {
        Rect r = DrawingRect(rect, s, preserveAspect, pivot);
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0) break;
        if (fillMethod == FillMethod::Radial360 && amount < 1) {
            AddRadial(mesh, r, outer, fillOrigin, amount, fillClockwise);
            break;
        }
        float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
        float u0 = outer.x, u1 = outer.z, v0 = outer.y, v1 = outer.w;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                x0 = x1 - r.width * amount;
                u0 = u1 - (outer.z - outer.x) * amount;
            } else {
                x1 = x0 + r.width * amount;
                u1 = u0 + (outer.z - outer.x) * amount;
            }
        } else if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1) {
                y0 = y1 - r.height * amount;
                v0 = v1 - (outer.w - outer.y) * amount;
            } else {
                y1 = y0 + r.height * amount;
                v1 = v0 + (outer.w - outer.y) * amount;
            }
        }
        mesh.AddRect(x0, y0, x1, y1, u0, v0, u1, v1);
        break;
    }
    }
}

void RawImage::OnPopulateMesh(UIMesh& mesh) {
    if (!rectTransform()) return;
    Rect r = rectTransform()->rect();
    mesh.SetTexture(texture);
    mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uvRect.xMin(), uvRect.yMin(), uvRect.xMax(),
                 uvRect.yMax());
}

} // namespace Host
