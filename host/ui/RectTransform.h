#pragma once
// Rect transforms: the 2D layout of a canvas object inside its parent's rectangle.
//
// The stored values are the anchors (fractions of the parent rect), the pivot (fraction of the own
// rect), the anchored position (pivot relative to the anchor reference point) and the size delta
// (own size minus the anchors' span). The local position's x and y follow from them and the parent's
// rect, and are recomputed whenever either changes; setting the local position directly moves the
// anchored position instead. Any change of the own rect raises OnRectTransformDimensionsChange on the
// object's components and lays out the children again.

#include "host/Transform.h"

namespace Host {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    static Rect MinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    const Vector2& anchorMin() const { return m_anchorMin; }
    void setAnchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return m_anchorMax; }
    void setAnchorMax(const Vector2& v);
    const Vector2& pivot() const { return m_pivot; }
    // Moves the rect around the new pivot point, keeping the anchored position (as the editor does).
    void setPivot(const Vector2& v);
    const Vector2& anchoredPosition() const { return m_anchoredPosition; }
    void setAnchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const { return {m_anchoredPosition, localPosition().z}; }
    void setAnchoredPosition3D(const Vector3& v);
    const Vector2& sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(const Vector2& v);
    // Lower-left corner relative to the lower-left anchor; upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void setOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void setOffsetMax(const Vector2& v);

    // The rect in local space (the pivot at the origin).
    Rect rect() const;
    // Sets the size along an axis, keeping the anchors (changes the size delta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Re-derives the local position and size from the parent's rect (called when the parent changes).
    void UpdateLayout();

    // The rect's plane as hit tests see it, kept until the world matrix or the rect changes: for a
    // screen point on an overlay canvas (rays along +z) the local point is an affine map of it.
    struct HitPlane {
        uint64_t worldVersion = ~uint64_t(0);
        uint64_t rectVersion = ~uint64_t(0);
        Rect rect;
        Vector3 normal{0, 0, 1}; // the plane through the world position, unit length
        Vector3 point{0, 0, 0};
        bool facesScreen = false;         // not edge-on to the screen: the affine map below holds
        Vector2 perX{0}, perY{0}, at0{0}; // local = perX * x + perY * y + at0 for a screen point (x, y)
    };
    const HitPlane& hitPlane() const {
        const HitPlane& h = m_hitPlane;
        if (m_laidOut && h.worldVersion == worldVersion() && h.rectVersion == m_rectVersion) return h;
        return RebuildHitPlane();
    }
    // What hit tests through a camera derived for this rect (RectTransformUtility), kept for the frame
    // while neither the rect, its world matrix nor the camera's pose changes.
    struct CameraHit {
        const void* camera = nullptr;
        int frame = -1;
        uint64_t cameraVersion = 0, worldVersion = ~uint64_t(0), rectVersion = ~uint64_t(0);
        bool valid = false;         // the rect's plane is not edge-on to the camera
        glm::mat3 screenToLocal{1}; // screen (x, y, 1) to the local point (u, v) times a scale
        Rect rect;
    };
    CameraHit& cameraHit() const { return m_cameraHit; }
    // Grows whenever a layout changes the rect; none (the largest value) before the first layout.
    uint64_t rectVersion() const { return m_laidOut ? m_rectVersion : ~uint64_t(0); }
    // Whether a screen point falls inside the rect on an overlay canvas (no camera).
    bool OverlayContains(const Vector2& screenPoint) const {
        const HitPlane& h = hitPlane();
        return h.facesScreen && h.rect.Contains(h.perX * screenPoint.x + h.perY * screenPoint.y + h.at0);
    }

protected:
    void OnLocalChanged() override;

private:
    Rect ParentRect() const;
    void Apply();
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0, 0};
    Vector2 m_sizeDelta{100, 100};
    Vector2 m_pivot{0.5f, 0.5f};
    Rect m_lastRect{};
    bool m_laidOut = false;
    bool m_applying = false;
    const HitPlane& RebuildHitPlane() const;
    uint64_t m_rectVersion = 0; // grows whenever a layout changes the rect
    mutable HitPlane m_hitPlane;
    mutable CameraHit m_cameraHit;
};

} // namespace Host
