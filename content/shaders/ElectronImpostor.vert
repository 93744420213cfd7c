#version 430 core
// Electrons as camera-facing quads (Mesh::SphereImpostor), one instance each, for ElectronImpostor.frag.
//! instancing on
//! cull off
#include "Common.glsl"
#include "CommonVertex.glsl"
#include "SphereImpostorVertex.glsl"
