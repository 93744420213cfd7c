#version 430 core
// Spheres as camera-facing quads, for SphereImpostor.frag to ray-cast.
//! instancing on
//! cull off
#include "Common.glsl"
#include "CommonVertex.glsl"
#include "SphereImpostorVertex.glsl"
