#pragma once
// What a backend draws: one camera's pass over a target, with its draw list in draw order.
//
// The pipeline (RenderPipeline) builds passes from the scene; the canvas and the GUI build their own.
// Pointers in a pass are valid for the Execute call only.

#include "host/Math.h"
#include "host/render/Material.h"
#include "host/render/Mesh.h"
#include "host/render/RenderState.h"
#include "host/render/Texture.h"

#include <vector>

namespace Host {

class Shader;

// Pixel rectangle, origin bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct DirectionalLightData {
    Vector3 direction{0, -1, 0}; // where the light travels (the light object's forward)
    Color color{1, 1, 1, 1};     // colour times intensity
};

struct DrawCommand {
    bool instanced() const { return instances || instanceBuffer; }
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr; // nullptr draws the magenta fallback
    const MaterialPropertyBlock* properties = nullptr;
    Matrix4x4 objectToWorld{1.0f};
    // Instanced: `instanceCount` world matrices (each applied after objectToWorld); else one draw.
    const Matrix4x4* instances = nullptr;
    // Or instanced from a GL buffer of `instanceCount` world matrices (64 bytes each, as a compute
    // kernel wrote them): no read-back needed.
    unsigned instanceBuffer = 0;
    int instanceCount = 0;
    int queue = RenderQueue::Geometry;
    RenderState state;
};

struct RenderPass {
    const RenderTexture* target = nullptr; // nullptr: the screen
    // Draws every command with this shader (and the command's own material values); none: their own.
    const Shader* replacementShader = nullptr;
    PixelRect viewport;
    bool clearColor = true;
    bool clearDepth = true;
    Color clearValue{0, 0, 0, 1};
    // View matrix in GL convention (the camera looks down -z; the host's +z forward flipped).
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    float nearClip = 0.1f;
    float farClip = 100.0f;
    bool orthographic = false;
    // Copy the depth of the opaque draws into a texture the transparent draws sample.
    bool depthTexture = false;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    std::vector<DirectionalLightData> lights; // the first four are used
    float time = 0;
    std::vector<DrawCommand> draws;
    // Matrices of instanced draws the pipeline merged from single ones (draws point into it).
    std::vector<Matrix4x4> mergedInstances;
};

} // namespace Host
