#pragma once
// Which implementation runs compute kernels: OpenGL 4.3 compute shaders or their C++ twins.
//
// Resolved once, on the first shader or buffer made after a selection: the setting given to Select;
// with Auto, the environment variable ATOMROOM_KERNEL ("gl" or "cpu"), else OpenGL when a context can
// be made. When OpenGL is wanted but no context can be made, the CPU runs the kernels (logged once).

namespace Host {

class ComputeBackend {
public:
    enum Kind { Gl, Cpu, Auto };

    // The setting; takes effect for shaders and buffers made afterwards. Reset to Auto by the world
    // reset. Select before making any shader or buffer: the two must come from the same backend.
    static void Select(Kind kind);
    static Kind Selected();
    // The backend in use, Gl or Cpu; resolves the setting on first call after Select.
    static Kind Active();
    // "gl" or "cpu" ("auto" for Auto), as the log and the environment variable spell it.
    static const char* Name(Kind kind);
};

} // namespace Host
