/*
 * Turns anchors, pivot, anchored position and size delta into a local rect and local position.
 * Setters store their value and then run Apply, which writes the position, caches the rect, and on
 * a changed rect notifies the object and lays out its children, so changes travel down the
 * hierarchy. A position set from outside runs the other way, through OnLocalChanged into the
 * anchored position. Hit tests read a plane cached against the world and rect versions.
 */
#include "host/ui/RectTransform.h"

#include "host/SceneObject.h"

#include <cmath>

namespace Host {

namespace {
Vector2 Lerp(const Vector2& a, const Vector2& b, const Vector2& t) {
    return a + (b - a) * t;
}
} // namespace

// ---- layout --------------------------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    // Under a parent without a RectTransform the rect is empty, so both anchors fall on the
    // parent's origin and the size equals the size delta.
    auto* parentRect = dynamic_cast<RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect{};
}

const RectTransform::HitPlane& RectTransform::RebuildHitPlane() const {
    HitPlane& h = m_hitPlane;
    h.worldVersion = worldVersion();
    h.rectVersion = m_rectVersion;
    h.rect = rect();
    const Matrix4x4 m = localToWorldMatrix();
    const Matrix4x4 inverse = worldToLocalMatrix();
    // Column 2 of the matrix is the local z axis in world space, column 3 the position.
    h.normal = glm::normalize(Vector3(m[2]));
    h.point = Vector3(m[3]);
    // A ray along +z from (x, y) meets the plane at z = z0 + zx * x + zy * y.
    const Vector3& n = h.normal;
    // Edge-on planes stop here, because the slopes below divide by n.z.
    h.facesScreen = std::abs(n.z) >= 1e-12f;
    if (!h.facesScreen) return h;
    const float zx = -n.x / n.z, zy = -n.y / n.z;
    const float z0 = h.point.z + (n.x * h.point.x + n.y * h.point.y) / n.z;
    const Vector2 c0(inverse[0]), c1(inverse[1]), c2(inverse[2]), c3(inverse[3]);
    // Substituting z into inverse * (x, y, z, 1) and collecting the x, y and constant terms gives
    // these three vectors.
    h.perX = c0 + c2 * zx;
    h.perY = c1 + c2 * zy;
    h.at0 = c2 * z0 + c3;
    return h;
}

Rect RectTransform::rect() const {
    if (m_laidOut) return m_lastRect; // every change lays out again, so the last layout is current
    Rect p = ParentRect();
    Vector2 span = (m_anchorMax - m_anchorMin) * p.size();
    Vector2 size = span + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
    Rect p = ParentRect();
    Vector2 anchorLow = p.min() + m_anchorMin * p.size();
    Vector2 anchorHigh = p.min() + m_anchorMax * p.size();
    Vector2 reference = Lerp(anchorLow, anchorHigh, m_pivot);
    Vector2 local = reference + m_anchoredPosition;
    // With a parent spanning x -400..400, anchors 0 and 1 and pivot 0.5, the reference is 0, so
    // local x equals the anchored x.
    if (local != Vector2(localPosition())) {
        m_applying = true;
        SetLocalPositionQuietly({local, localPosition().z});
        m_applying = false;
    }

    // Cleared so that rect() computes afresh instead of returning m_lastRect.
    m_laidOut = false;
    Rect now = rect();
    bool same = now == m_lastRect;
    m_lastRect = now;
    if (!same) ++m_rectVersion;
    m_laidOut = true;
    // A pure move ends here: children depend on this rect in local space, not on where it sits.
    if (same) return;
    // A notified component may destroy this object, so its children are touched only if it
    // survived.
    Ref<SceneObject> alive(sceneObject());
    sceneObject()->NotifyRectTransformDimensionsChange();
    if (!alive) return;
    for (auto& child : sceneObject()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child->transform())) rt->UpdateLayout();
}

void RectTransform::UpdateLayout() {
    Apply();
}

// Apply's own writes are skipped through m_applying; otherwise they would feed back into the
// anchored position.
void RectTransform::OnLocalChanged() {
    if (m_applying) return;
    // The local position was set directly: it defines the anchored position now.
    Rect p = ParentRect();
    Vector2 reference = Lerp(p.min() + m_anchorMin * p.size(), p.min() + m_anchorMax * p.size(), m_pivot);
    m_anchoredPosition = Vector2(localPosition()) - reference;
}

// ---- stored values -------------------------------------------------------------------------------------

void RectTransform::setAnchorMin(const Vector2& v) {
    m_anchorMin = v;
    Apply();
}
void RectTransform::setAnchorMax(const Vector2& v) {
    m_anchorMax = v;
    Apply();
}
void RectTransform::setPivot(const Vector2& v) {
    m_pivot = v;
    Apply();
}
void RectTransform::setAnchoredPosition(const Vector2& v) {
    m_anchoredPosition = v;
    Apply();
}
void RectTransform::setAnchoredPosition3D(const Vector3& v) {
    m_anchoredPosition = Vector2(v);
    m_applying = true;
    // Written separately because Apply carries z over and writes nothing when x and y already
    // match.
    SetLocalPositionQuietly({localPosition().x, localPosition().y, v.z});
    m_applying = false;
    Apply();
}
void RectTransform::setSizeDelta(const Vector2& v) {
    m_sizeDelta = v;
    Apply();
}

Vector2 RectTransform::offsetMin() const {
    return m_anchoredPosition - m_sizeDelta * m_pivot;
}
Vector2 RectTransform::offsetMax() const {
    return m_anchoredPosition + m_sizeDelta * (Vector2(1) - m_pivot);
}

// Keeps offsetMax fixed. With size delta 100, pivot 0.5 and anchored position 0, moving the
// minimum from -50 to -30 gives size delta 80 and position 10, so the maximum stays 50.
void RectTransform::setOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    m_sizeDelta -= offset;
    m_anchoredPosition += offset * (Vector2(1) - m_pivot);
    Apply();
}

void RectTransform::setOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    m_sizeDelta += offset;
    m_anchoredPosition += offset * m_pivot;
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    float span = (m_anchorMax[i] - m_anchorMin[i]) * ParentRect().size()[i];
    // Anchors spanning an 800-wide parent and a size of 300 give a size delta of -500.
    m_sizeDelta[i] = size - span;
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    m_anchorMin[axis] = anchor;
    m_anchorMax[axis] = anchor;
    m_sizeDelta[axis] = size;
    // The pivot's distance from the edge, negative at the top or right: inset 10, size 100 and
    // pivot 0.5 give -60 there, 60 at the left or bottom.
    m_anchoredPosition[axis] = end ? -inset - size * (1 - m_pivot[axis]) : inset + size * m_pivot[axis];
    Apply();
}

// ---- corners -------------------------------------------------------------------------------------------

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    Matrix4x4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(m * Vector4(corners[i], 1));
}

} // namespace Host
