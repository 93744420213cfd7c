#pragma once
// The frame's render: every enabled camera in increasing depth draws every active mesh renderer (and
// the queued Graphics draws) on the layers it sees, then later stages draw over it.
//
// One frame, in this order:
//   1. BeginFrame on the active Renderer at the screen size, then OnBeginFrame (canvases lay out here)
//   2. for each enabled camera, by depth: its pass (opaque queues front to back by the far side of
//      their bounds, then the scene depth copy when the camera asks for it, then transparent queues
//      back to front), then OnCameraRendered (world-space canvases of that camera draw here)
//   3. OnOverlay (screen-space canvases, then the immediate-mode GUI, draw here)
//   4. FinishFrame at the end of the frame: EndFrame, and the Graphics queue empties
// Install() runs steps 1-3 on Loop::OnRender and step 4 on Loop::OnEndOfFrame.

#include "host/Event.h"
#include "host/render/RenderPass.h"

namespace Host {

class Camera;

class RenderPipeline {
public:
    static void Install();
    static void Uninstall();

    static void RenderFrame();
    static void FinishFrame();
    // Before the first frame: makes ready on the active renderer what every enabled camera and
    // OnPrepare's handlers (the canvases) would draw now, drawing nothing.
    static void Prepare();
    // Renders one camera now: within the frame when one is open, else in a frame of its own.
    static void RenderCamera(Camera& camera);
    // The pass a camera would execute now: its settings, lights and sorted draw list.
    static RenderPass BuildPass(const Camera& camera);

    // A pass for 2D drawing over the screen (or `target`) in pixels: origin bottom-left, y up, the
    // viewer on the -z side (quads face it); nothing is cleared, no lights. For canvases and the GUI.
    static RenderPass ScreenPass(const RenderTexture* target = nullptr);

    static Event<> OnBeginFrame;
    static Event<Camera*> OnCameraRendered;
    static Event<> OnOverlay;
    static Event<> OnPrepare;
};

} // namespace Host
