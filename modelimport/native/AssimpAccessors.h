#pragma once
// Flat accessors over the importer's imported scene: one call per value, addressed by indices, for
// callers that cannot walk its structures themselves.
//
// Rules:
// - Handles (scene, node) are the importer's own pointers, opaque to callers; indices and counts are
//   32-bit unsigned.
// - Texts are written into the caller's buffer of AI_ACCESS_TEXT_SIZE characters, always terminated.
// - Vectors, colours, quaternions and matrices come back through out-arrays of 3, 4, 4 and 16 floats;
//   quaternions in the order w, x, y, z; matrices row by row.
// - Every call checks its handle and indices: a null handle or an index out of range yields the zero
//   value (0, false, null, empty text, zero vector, identity matrix) and at most a debug line through
//   the callback set with aiAccess_SetDebugCallback; nothing is ever read out of bounds.

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

struct aiScene;
struct aiNode;

#define AI_ACCESS_TEXT_SIZE 1024

// Receives the debug lines of refused calls (nullptr: none are produced).
void aiAccess_SetDebugCallback(void (*callback)(const char* line));

// ---- scene ----
bool aiScene_HasMeshes(const struct aiScene* scene);
bool aiScene_HasMaterials(const struct aiScene* scene);
bool aiScene_HasAnimation(const struct aiScene* scene);
unsigned aiScene_GetNumMeshes(const struct aiScene* scene);
unsigned aiScene_GetNumMaterials(const struct aiScene* scene);
unsigned aiScene_GetNumAnimations(const struct aiScene* scene);
const struct aiNode* aiScene_GetRootNode(const struct aiScene* scene);

// ---- materials ----
bool aiMaterial_GetName(const struct aiScene* scene, unsigned material, char* text);
bool aiMaterial_GetAmbient(const struct aiScene* scene, unsigned material, float* rgba);
bool aiMaterial_GetDiffuse(const struct aiScene* scene, unsigned material, float* rgba);
bool aiMaterial_GetSpecular(const struct aiScene* scene, unsigned material, float* rgba);
bool aiMaterial_GetEmissive(const struct aiScene* scene, unsigned material, float* rgba);
unsigned aiMaterial_GetTextureCount(const struct aiScene* scene, unsigned material, int textureType);
bool aiMaterial_GetTexture(const struct aiScene* scene, unsigned material, unsigned index, int textureType,
                           char* text);
float aiMaterial_GetShininess(const struct aiScene* scene, unsigned material);
float aiMaterial_GetTransparency(const struct aiScene* scene, unsigned material);

// ---- meshes ----
bool aiMesh_GetName(const struct aiScene* scene, unsigned mesh, char* text);
unsigned aiMesh_GetNumVertices(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetNumFaces(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetNumBones(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetMaterialIndex(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetNumUVChannels(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetNumColorChannels(const struct aiScene* scene, unsigned mesh);
unsigned aiMesh_GetNumIndicesPerFace(const struct aiScene* scene, unsigned mesh, unsigned face);
unsigned aiMesh_Indice(const struct aiScene* scene, unsigned mesh, unsigned face, unsigned corner);
bool aiMesh_HasPositions(const struct aiScene* scene, unsigned mesh);
bool aiMesh_HasFaces(const struct aiScene* scene, unsigned mesh);
bool aiMesh_HasNormals(const struct aiScene* scene, unsigned mesh);
bool aiMesh_HasTangentsAndBitangents(const struct aiScene* scene, unsigned mesh);
bool aiMesh_HasBones(const struct aiScene* scene, unsigned mesh);
bool aiMesh_HasVertexColors(const struct aiScene* scene, unsigned mesh, unsigned channel);
bool aiMesh_HasTextureCoords(const struct aiScene* scene, unsigned mesh, unsigned channel);

// ---- vertices ----
bool aiMesh_Vertex(const struct aiScene* scene, unsigned mesh, unsigned vertex, float* xyz);
bool aiMesh_Normal(const struct aiScene* scene, unsigned mesh, unsigned vertex, float* xyz);
bool aiMesh_Tangent(const struct aiScene* scene, unsigned mesh, unsigned vertex, float* xyz);
bool aiMesh_Bitangent(const struct aiScene* scene, unsigned mesh, unsigned vertex, float* xyz);
bool aiMesh_Color(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel, float* rgba);
bool aiMesh_TextureCoord(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel,
                         float* xyz);
float aiMesh_VertexX(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_VertexY(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_VertexZ(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_VertexNX(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_VertexNY(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_VertexNZ(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_TangentX(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_TangentY(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_TangentZ(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_BitangentX(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_BitangentY(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_BitangentZ(const struct aiScene* scene, unsigned mesh, unsigned vertex);
float aiMesh_TextureCoordX(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);
float aiMesh_TextureCoordY(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);
float aiMesh_ColorRed(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);
float aiMesh_ColorGreen(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);
float aiMesh_ColorBlue(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);
float aiMesh_ColorAlpha(const struct aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel);

// ---- bones ----
bool aiMesh_GetBoneName(const struct aiScene* scene, unsigned mesh, unsigned bone, char* text);
bool aiMesh_GetBoneTransform(const struct aiScene* scene, unsigned mesh, unsigned bone, float* matrix);
bool aiMesh_GetBoneRotation(const struct aiScene* scene, unsigned mesh, unsigned bone, float* wxyz);
unsigned aiMesh_GetNumBoneWeights(const struct aiScene* scene, unsigned mesh, unsigned bone);
float aiMesh_GetBoneWeight(const struct aiScene* scene, unsigned mesh, unsigned bone, unsigned weight);
unsigned aiMesh_GetBoneVertexId(const struct aiScene* scene, unsigned mesh, unsigned bone, unsigned weight);

// ---- animations ----
bool aiAnim_GetName(const struct aiScene* scene, unsigned animation, char* text);
double aiAnim_GetDuration(const struct aiScene* scene, unsigned animation);
double aiAnim_GetTicksPerSecond(const struct aiScene* scene, unsigned animation);
unsigned aiAnim_GetNumChannels(const struct aiScene* scene, unsigned animation);
bool aiAnim_GetChannelName(const struct aiScene* scene, unsigned animation, unsigned channel, char* text);
// The first channel animating the node of that name; -1 when none does.
int aiAnim_GetChannelIndex(const struct aiScene* scene, unsigned animation, const char* name);
unsigned aiAnim_GetNumPositionKeys(const struct aiScene* scene, unsigned animation, unsigned channel);
unsigned aiAnim_GetNumRotationKeys(const struct aiScene* scene, unsigned animation, unsigned channel);
unsigned aiAnim_GetNumScalingKeys(const struct aiScene* scene, unsigned animation, unsigned channel);
bool aiAnim_GetPositionKey(const struct aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                           float* xyz);
bool aiAnim_GetScalingKey(const struct aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                          float* xyz);
bool aiAnim_GetRotationKey(const struct aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                           float* wxyz);
double aiAnim_GetPositionFrame(const struct aiScene* scene, unsigned animation, unsigned channel,
                               unsigned key);
double aiAnim_GetRotationFrame(const struct aiScene* scene, unsigned animation, unsigned channel,
                               unsigned key);
double aiAnim_GetScalingFrame(const struct aiScene* scene, unsigned animation, unsigned channel,
                              unsigned key);

// ---- nodes ----
bool aiNode_GetName(const struct aiNode* node, char* text);
unsigned aiNode_GetNumChildren(const struct aiNode* node);
const struct aiNode* aiNode_GetChild(const struct aiNode* node, unsigned index);
const struct aiNode* aiNode_GetParent(const struct aiNode* node);
// The node of that name in this node's subtree (this node included); null when there is none.
const struct aiNode* aiNode_FindChild(const struct aiNode* node, const char* name);
unsigned aiNode_GetNumMeshReferenced(const struct aiNode* node);
unsigned aiNode_GetMeshIndexReferenced(const struct aiNode* node, unsigned index);
bool aiNode_GetTransformation(const struct aiNode* node, float* matrix);
bool aiNode_GetRotation(const struct aiNode* node, float* wxyz);
bool aiNode_GetPosition(const struct aiNode* node, float* xyz);

#ifdef __cplusplus
}
#endif
