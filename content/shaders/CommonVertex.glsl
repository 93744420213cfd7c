// Vertex inputs (include in vertex shaders after Common.glsl).
layout(location = 0) in vec3 ar_Position;
layout(location = 1) in vec3 ar_Normal;
layout(location = 2) in vec2 ar_UV;
layout(location = 3) in vec4 ar_Color;         // white when the mesh has no colours
layout(location = 4) in mat4 ar_InstanceMatrix; // per instance; identity for single draws

mat4 ar_Model() {
    return ar_ObjectToWorld * ar_InstanceMatrix;
}

// Instance matrices are taken to scale uniformly.
vec3 ar_WorldNormal() {
    return normalize(ar_NormalMatrix * (mat3(ar_InstanceMatrix) * ar_Normal));
}
