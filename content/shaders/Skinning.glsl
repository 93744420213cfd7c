// GPU skinning for skinned mesh renderers (include in vertex shaders after CommonVertex.glsl).
// The renderer sets _SkinBones (bones used a vertex: 0 = not skinned, 1, 2 or 4), one record per
// vertex in SkinWeights (read by gl_VertexID) and one matrix per bone in SkinMatrices.
uniform int _SkinBones = 0;

struct ar_SkinWeight {
    ivec4 bones;
    vec4 weights;
};
layout(std430) readonly buffer SkinWeights {
    ar_SkinWeight ar_skinWeights[];
};
layout(std430) readonly buffer SkinMatrices {
    mat4 ar_skinMatrices[];
};

// Moves a vertex and its normal by its bones; the weights used are scaled to sum to 1.
void ar_Skin(inout vec3 position, inout vec3 normal) {
    if (_SkinBones <= 0) return;
    ar_SkinWeight w = ar_skinWeights[gl_VertexID];
    int last = ar_skinMatrices.length() - 1;
    mat4 m = mat4(0.0);
    float total = 0.0;
    for (int i = 0; i < 4 && i < _SkinBones; ++i) {
        m += ar_skinMatrices[clamp(w.bones[i], 0, last)] * w.weights[i];
        total += w.weights[i];
    }
    if (total <= 0.0) return;
    m /= total;
    position = (m * vec4(position, 1.0)).xyz;
    normal = mat3(m) * normal;
}
