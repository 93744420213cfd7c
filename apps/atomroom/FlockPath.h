#pragma once
// --kernel for the flock scene: which path moves the flocks that prefer the compute kernel. "gl" and
// "auto" keep them on the kernel (on OpenGL, or on its C++ twin where there is no context); "cpu"
// moves them to the CPU path, whose steering pass takes at most 1,000 boids, so such a flock is cut
// to 1,000.

#include <string>

namespace AtomRoom {

// Sets the emitters of the active scene: call after the scene loads, before its first frame (an
// emitter picks its path when it starts). Returns how many were moved to the CPU path.
int PutFlocksOnPath(const std::string& kernel);

} // namespace AtomRoom
