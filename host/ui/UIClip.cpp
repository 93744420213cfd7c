/*
 * Trims a triangle to a rectangle one side at a time: left, right, bottom, top. ClipTriangle feeds
 * the polygon left by one ClipEdge pass into the next, swapping two buffers. New corners on a cut
 * get position, uv and colour from Lerp.
 */
#include "host/ui/UIClip.h"

namespace Host {

namespace {
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    return {a.position + (b.position - a.position) * t,
            a.uv + (b.uv - a.uv) * t,
            {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
             mix(a.color.a, b.color.a)}};
}

// Keeps the side of axis `axis` (0 x, 1 y) where sign * (p - limit) >= 0.
void ClipEdge(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out, int axis, float limit,
              float sign) {
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        float dp = sign * (p.position[axis] - limit), dq = sign * (q.position[axis] - limit);
        if (dp >= 0) out.push_back(p);
        // One distance is negative and the other is not, so the divisor cannot be zero: dp = 3 and
        // dq = -1 give t = 0.75.
        if ((dp >= 0) != (dq >= 0)) out.push_back(Lerp(p, q, dp / (dp - dq)));
    }
}
} // namespace

void ClipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Rect& clip,
                  std::vector<ClipVertex>& out) {
    // Reused between calls on a thread; four passes end in `out`.
    thread_local std::vector<ClipVertex> scratch;
    out.assign({a, b, c});
    ClipEdge(out, scratch, 0, clip.xMin(), 1);
    ClipEdge(scratch, out, 0, clip.xMax(), -1);
    ClipEdge(out, scratch, 1, clip.yMin(), 1);
    ClipEdge(scratch, out, 1, clip.yMax(), -1);
    if (out.size() < 3) out.clear();
}

} // namespace Host
