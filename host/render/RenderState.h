#pragma once
// Fixed-function state of a draw: blending, depth test and write, face culling, and draw queues.

namespace Host {

enum class BlendMode { Opaque, Alpha, Premultiplied, Additive };
enum class CompareFunction { Less, LessEqual, Equal, Greater, Always };
enum class CullMode { Back, Front, Off };

struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    bool operator==(const RenderState&) const = default;
};

// Draw order buckets: lower first. From Transparent on, draws are sorted back to front and see the
// camera's depth texture of the opaque scene.
namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
constexpr int FirstTransparent = 2501;
} // namespace RenderQueue

} // namespace Host
