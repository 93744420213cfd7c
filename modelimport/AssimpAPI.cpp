/*
 * Wraps the assimp C importer and a set of flat C accessors in calls that take and return host
 * types. A caller imports a scene, reads it by index (mesh, material, animation) or by node
 * handle, then releases it. Accessors with more than one result fill a small stack array, which
 * the helpers turn into a vector, colour, matrix, quaternion or string. Matrices and quaternions
 * are also reordered on the way, as the two sides lay them out differently. Node handles point
 * into the scene and end with it.
 */
#include "modelimport/AssimpAPI.h"

#include "framework/log/LogManager.h"
#include "modelimport/native/AssimpAccessors.h"

#include <assimp/cimport.h>
#include <assimp/scene.h>

namespace Halcyra {

namespace {
// A plain function, because the accessors take a bare function pointer with no room for captured
// state.
void DebugLine(const char* line) {
    Log::LogManager::LogDebug(std::string("AssimpAPI: ") + line);
}
// The accessors' refusals go to the Debug log from the first call on.
const bool debugInstalled = (aiAccess_SetDebugCallback(&DebugLine), true);

// Serves the accessors whose only arguments are a scene, one index and a buffer; those with more
// indices, or a node, use a buffer of their own. The call's result is not consulted, so the
// accessor has to leave a terminated string within AI_ACCESS_TEXT_SIZE characters.
std::string Text(bool (*call)(const aiScene*, unsigned, char*), const aiScene* s, unsigned a) {
    char text[AI_ACCESS_TEXT_SIZE];
    call(s, a, text);
    return text;
}
Host::Vector3 V3(const float* v) {
    return {v[0], v[1], v[2]};
}
Host::Color C4(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}
// The accessors give matrices row by row; the host's are column-major.
Host::Matrix4x4 M4(const float* rows) {
    Host::Matrix4x4 m;
    // m[c] is a column, so the indices swap: rows[3], the x translation at row 0, column 3, goes
    // to m[3][0].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[c][r] = rows[r * 4 + c];
    return m;
}
} // namespace

// Assimp's order puts w first and the host type names its members, so each part is assigned by
// name. The identity {1, 0, 0, 0} gives w = 1 and x = y = z = 0; copied straight across, the 1
// would land in x. Bone, key and node rotations all pass through here.
Host::Quaternion AssimpAPI::FixAssimpQuaternion(const float wxyz[4]) {
    Host::Quaternion q;
    q.x = wxyz[1];
    q.y = wxyz[2];
    q.z = wxyz[3];
    q.w = wxyz[0];
    return q;
}

// ---- import ----

AssimpAPI::Scene AssimpAPI::aiImportFile(const std::string& fileName, unsigned flags) {
    // Null when the import fails, with the reason in aiGetErrorString. A scene that is returned
    // must be given back through aiReleaseImport.
    return ::aiImportFile(fileName.c_str(), flags);
}
AssimpAPI::Scene AssimpAPI::aiImportFileWithProperties(const std::string& fileName, unsigned flags,
                                                       PropertyStore store) {
    // The null argument is the custom file interface, so assimp reads through its default one. The
    // store remains the caller's to release.
    return ::aiImportFileExWithProperties(fileName.c_str(), flags, nullptr, store);
}
AssimpAPI::Scene AssimpAPI::aiApplyPostProcessing(Scene scene, unsigned flags) {
    // A null scene stays null, so the result of a failed import can be passed straight in.
    // Processing can fail as well: go on with the returned handle, not the old one.
    return scene ? ::aiApplyPostProcessing(scene, flags) : nullptr;
}
void AssimpAPI::aiReleaseImport(Scene scene) {
    // Takes the whole scene with it, including the nodes handed out by aiScene_GetRootNode and the
    // other node calls.
    if (scene) ::aiReleaseImport(scene);
}
AssimpAPI::PropertyStore AssimpAPI::aiCreatePropertyStore() {
    // Pair with aiReleasePropertyStore; fill it before passing it to aiImportFileWithProperties.
    return ::aiCreatePropertyStore();
}
void AssimpAPI::aiReleasePropertyStore(PropertyStore store) {
    if (store) ::aiReleasePropertyStore(store);
}
void AssimpAPI::aiSetImportPropertyInteger(PropertyStore store, const std::string& name, int value) {
    // With a null store the setting is dropped silently, here and in the two setters below.
    if (store) ::aiSetImportPropertyInteger(store, name.c_str(), value);
}
void AssimpAPI::aiSetImportPropertyFloat(PropertyStore store, const std::string& name, float value) {
    if (store) ::aiSetImportPropertyFloat(store, name.c_str(), value);
}
void AssimpAPI::aiSetImportPropertyString(PropertyStore store, const std::string& name,
                                          const std::string& value) {
    if (!store) return;
    // The C call wants an aiString rather than a character pointer; this copy lives just for the
    // call.
    aiString text(value);
    ::aiSetImportPropertyString(store, name.c_str(), &text);
}
std::string AssimpAPI::aiGetErrorString() {
    const char* e = ::aiGetErrorString();
    // Copied into a string at once, since a later import can replace assimp's own text; null
    // becomes empty.
    return e ? e : "";
}

// ---- scene ----

bool AssimpAPI::aiScene_HasMeshes(Scene s) {
    // The leading :: matters throughout these wrappers: without it the name would resolve to this
    // member, which would call itself forever.
    return ::aiScene_HasMeshes(s);
}
bool AssimpAPI::aiScene_HasMaterials(Scene s) {
    return ::aiScene_HasMaterials(s);
}
bool AssimpAPI::aiScene_HasAnimation(Scene s) {
    return ::aiScene_HasAnimation(s);
}
unsigned AssimpAPI::aiScene_GetNumMeshes(Scene s) {
    return ::aiScene_GetNumMeshes(s);
}
unsigned AssimpAPI::aiScene_GetNumMaterials(Scene s) {
    return ::aiScene_GetNumMaterials(s);
}
unsigned AssimpAPI::aiScene_GetNumAnimations(Scene s) {
    return ::aiScene_GetNumAnimations(s);
}
AssimpAPI::Node AssimpAPI::aiScene_GetRootNode(Scene s) {
    // Starting point for walking the hierarchy with aiNode_GetChild. The scene owns the node, so
    // it is not released by itself.
    return ::aiScene_GetRootNode(s);
}

// ---- materials ----

std::string AssimpAPI::aiMaterial_GetName(Scene s, unsigned m) {
    // Materials are addressed by position in the scene; aiMesh_GetMaterialIndex gives the position
    // for a mesh.
    return Text(::aiMaterial_GetName, s, m);
}
Host::Color AssimpAPI::aiMaterial_GetAmbient(Scene s, unsigned m) {
    float c[4];
    ::aiMaterial_GetAmbient(s, m, c);
    return C4(c);
}
Host::Color AssimpAPI::aiMaterial_GetDiffuse(Scene s, unsigned m) {
    float c[4];
    ::aiMaterial_GetDiffuse(s, m, c);
    return C4(c);
}
Host::Color AssimpAPI::aiMaterial_GetSpecular(Scene s, unsigned m) {
    float c[4];
    ::aiMaterial_GetSpecular(s, m, c);
    return C4(c);
}
Host::Color AssimpAPI::aiMaterial_GetEmissive(Scene s, unsigned m) {
    float c[4];
    ::aiMaterial_GetEmissive(s, m, c);
    return C4(c);
}
std::string AssimpAPI::aiMaterial_GetTexture(Scene s, unsigned m, unsigned index, TextureType type) {
    // `index` counts within one texture type, below aiMaterial_GetTextureCount for the same type.
    // The type crosses as its integer value, so the enumerators must keep the numbering the
    // accessor expects.
    char text[AI_ACCESS_TEXT_SIZE];
    ::aiMaterial_GetTexture(s, m, index, int(type), text);
    return text;
}
unsigned AssimpAPI::aiMaterial_GetTextureCount(Scene s, unsigned m, TextureType type) {
    return ::aiMaterial_GetTextureCount(s, m, int(type));
}
float AssimpAPI::aiMaterial_GetShininess(Scene s, unsigned m) {
    return ::aiMaterial_GetShininess(s, m);
}
float AssimpAPI::aiMaterial_GetTransparency(Scene s, unsigned m) {
    return ::aiMaterial_GetTransparency(s, m);
}

// ---- meshes ----

std::string AssimpAPI::aiMesh_GetName(Scene s, unsigned m) {
    return Text(::aiMesh_GetName, s, m);
}
unsigned AssimpAPI::aiMesh_GetNumVertices(Scene s, unsigned m) {
    return ::aiMesh_GetNumVertices(s, m);
}
unsigned AssimpAPI::aiMesh_GetNumFaces(Scene s, unsigned m) {
    return ::aiMesh_GetNumFaces(s, m);
}
unsigned AssimpAPI::aiMesh_GetNumBones(Scene s, unsigned m) {
    return ::aiMesh_GetNumBones(s, m);
}
unsigned AssimpAPI::aiMesh_GetMaterialIndex(Scene s, unsigned m) {
    return ::aiMesh_GetMaterialIndex(s, m);
}
unsigned AssimpAPI::aiMesh_GetNumUVChannels(Scene s, unsigned m) {
    return ::aiMesh_GetNumUVChannels(s, m);
}
unsigned AssimpAPI::aiMesh_GetNumColorChannels(Scene s, unsigned m) {
    return ::aiMesh_GetNumColorChannels(s, m);
}
// Asked per face because faces can differ: points, lines and larger polygons may sit beside
// triangles unless the import flags triangulate and sort them.
unsigned AssimpAPI::aiMesh_GetNumIndicesPerFace(Scene s, unsigned m, unsigned face) {
    return ::aiMesh_GetNumIndicesPerFace(s, m, face);
}
// The result numbers a vertex within mesh `m`, ready for aiMesh_Vertex and its neighbours; merging
// meshes means adding an offset to it.
unsigned AssimpAPI::aiMesh_Indice(Scene s, unsigned m, unsigned face, unsigned corner) {
    return ::aiMesh_Indice(s, m, face, corner);
}
bool AssimpAPI::aiMesh_HasPositions(Scene s, unsigned m) {
    return ::aiMesh_HasPositions(s, m);
}
bool AssimpAPI::aiMesh_HasFaces(Scene s, unsigned m) {
    return ::aiMesh_HasFaces(s, m);
}
bool AssimpAPI::aiMesh_HasNormals(Scene s, unsigned m) {
    return ::aiMesh_HasNormals(s, m);
}
// One question for both, as assimp supplies tangents and bitangents together.
bool AssimpAPI::aiMesh_HasTangentsAndBitangents(Scene s, unsigned m) {
    return ::aiMesh_HasTangentsAndBitangents(s, m);
}
bool AssimpAPI::aiMesh_HasBones(Scene s, unsigned m) {
    return ::aiMesh_HasBones(s, m);
}
bool AssimpAPI::aiMesh_HasVertexColors(Scene s, unsigned m, unsigned channel) {
    return ::aiMesh_HasVertexColors(s, m, channel);
}
bool AssimpAPI::aiMesh_HasTextureCoords(Scene s, unsigned m, unsigned channel) {
    return ::aiMesh_HasTextureCoords(s, m, channel);
}

// ---- vertices ----

Host::Vector3 AssimpAPI::aiMesh_Vertex(Scene s, unsigned m, unsigned v) {
    float x[3];
    ::aiMesh_Vertex(s, m, v, x);
    return V3(x);
}
// Ask aiMesh_HasNormals first; normals are optional in a mesh, as are tangents, colours and
// texture coordinates.
Host::Vector3 AssimpAPI::aiMesh_Normal(Scene s, unsigned m, unsigned v) {
    float x[3];
    ::aiMesh_Normal(s, m, v, x);
    return V3(x);
}
Host::Vector3 AssimpAPI::aiMesh_Tangent(Scene s, unsigned m, unsigned v) {
    float x[3];
    ::aiMesh_Tangent(s, m, v, x);
    return V3(x);
}
Host::Vector3 AssimpAPI::aiMesh_Bitangent(Scene s, unsigned m, unsigned v) {
    float x[3];
    ::aiMesh_Bitangent(s, m, v, x);
    return V3(x);
}
// The vertex comes before the channel; both are unsigned, so the compiler will not notice a swap.
Host::Color AssimpAPI::aiMesh_Color(Scene s, unsigned m, unsigned v, unsigned channel) {
    float c[4];
    ::aiMesh_Color(s, m, v, channel, c);
    return C4(c);
}
// Three components because assimp stores texture coordinates that way; an ordinary 2D map uses x
// and y.
Host::Vector3 AssimpAPI::aiMesh_TextureCoord(Scene s, unsigned m, unsigned v, unsigned channel) {
    float x[3];
    ::aiMesh_TextureCoord(s, m, v, channel, x);
    return V3(x);
}

// ---- bones ----

std::string AssimpAPI::aiMesh_GetBoneName(Scene s, unsigned m, unsigned bone) {
    // Bones are numbered within their mesh. The name is what ties a bone to the node of the same
    // name in the hierarchy.
    char text[AI_ACCESS_TEXT_SIZE];
    ::aiMesh_GetBoneName(s, m, bone, text);
    return text;
}
Host::Matrix4x4 AssimpAPI::aiMesh_GetBoneTransform(Scene s, unsigned m, unsigned bone) {
    float rows[16];
    ::aiMesh_GetBoneTransform(s, m, bone, rows);
    return M4(rows);
}
Host::Quaternion AssimpAPI::aiMesh_GetBoneRotation(Scene s, unsigned m, unsigned bone) {
    float q[4];
    ::aiMesh_GetBoneRotation(s, m, bone, q);
    return FixAssimpQuaternion(q);
}
// Weights are listed by bone, not by vertex. The same `w` in aiMesh_GetBoneWeight and
// aiMesh_GetBoneVertexId describes one influence, so per-vertex skinning data is built by looping
// over the bones and collecting by vertex id.
unsigned AssimpAPI::aiMesh_GetNumBoneWeights(Scene s, unsigned m, unsigned bone) {
    return ::aiMesh_GetNumBoneWeights(s, m, bone);
}
float AssimpAPI::aiMesh_GetBoneWeight(Scene s, unsigned m, unsigned bone, unsigned w) {
    return ::aiMesh_GetBoneWeight(s, m, bone, w);
}
unsigned AssimpAPI::aiMesh_GetBoneVertexId(Scene s, unsigned m, unsigned bone, unsigned w) {
    return ::aiMesh_GetBoneVertexId(s, m, bone, w);
}

// ---- animations ----

std::string AssimpAPI::aiAnim_GetName(Scene s, unsigned a) {
    return Text(::aiAnim_GetName, s, a);
}
// Measured in ticks: 48 ticks at 24 ticks per second last 2 seconds.
double AssimpAPI::aiAnim_GetDuration(Scene s, unsigned a) {
    return ::aiAnim_GetDuration(s, a);
}
// Assimp leaves the rate at 0 when a file gives none, so check it before dividing.
double AssimpAPI::aiAnim_GetTicksPerSecond(Scene s, unsigned a) {
    return ::aiAnim_GetTicksPerSecond(s, a);
}
unsigned AssimpAPI::aiAnim_GetNumChannels(Scene s, unsigned a) {
    return ::aiAnim_GetNumChannels(s, a);
}
std::string AssimpAPI::aiAnim_GetChannelName(Scene s, unsigned a, unsigned c) {
    char text[AI_ACCESS_TEXT_SIZE];
    ::aiAnim_GetChannelName(s, a, c, text);
    return text;
}
// Signed, unlike the other index calls; check for a negative result before using it as a channel.
int AssimpAPI::aiAnim_GetChannelIndex(Scene s, unsigned a, const std::string& name) {
    return ::aiAnim_GetChannelIndex(s, a, name.c_str());
}
// Position, rotation and scaling are separate tracks with their own key counts and times, so a key
// index from one is not valid for another.
unsigned AssimpAPI::aiAnim_GetNumPositionKeys(Scene s, unsigned a, unsigned c) {
    return ::aiAnim_GetNumPositionKeys(s, a, c);
}
unsigned AssimpAPI::aiAnim_GetNumRotationKeys(Scene s, unsigned a, unsigned c) {
    return ::aiAnim_GetNumRotationKeys(s, a, c);
}
unsigned AssimpAPI::aiAnim_GetNumScalingKeys(Scene s, unsigned a, unsigned c) {
    return ::aiAnim_GetNumScalingKeys(s, a, c);
}
Host::Vector3 AssimpAPI::aiAnim_GetPositionKey(Scene s, unsigned a, unsigned c, unsigned k) {
    float x[3];
    ::aiAnim_GetPositionKey(s, a, c, k, x);
    return V3(x);
}
Host::Vector3 AssimpAPI::aiAnim_GetScalingKey(Scene s, unsigned a, unsigned c, unsigned k) {
    float x[3];
    ::aiAnim_GetScalingKey(s, a, c, k, x);
    return V3(x);
}
Host::Quaternion AssimpAPI::aiAnim_GetRotationKey(Scene s, unsigned a, unsigned c, unsigned k) {
    float q[4];
    ::aiAnim_GetRotationKey(s, a, c, k, q);
    return FixAssimpQuaternion(q);
}
// The time of the key that aiAnim_GetPositionKey returns for the same `k`, in ticks like the
// duration.
double AssimpAPI::aiAnim_GetPositionFrame(Scene s, unsigned a, unsigned c, unsigned k) {
    return ::aiAnim_GetPositionFrame(s, a, c, k);
}
double AssimpAPI::aiAnim_GetRotationFrame(Scene s, unsigned a, unsigned c, unsigned k) {
    return ::aiAnim_GetRotationFrame(s, a, c, k);
}
double AssimpAPI::aiAnim_GetScalingFrame(Scene s, unsigned a, unsigned c, unsigned k) {
    return ::aiAnim_GetScalingFrame(s, a, c, k);
}

// ---- nodes ----

std::string AssimpAPI::aiNode_GetName(Node n) {
    char text[AI_ACCESS_TEXT_SIZE];
    ::aiNode_GetName(n, text);
    return text;
}
unsigned AssimpAPI::aiNode_GetNumChildren(Node n) {
    return ::aiNode_GetNumChildren(n);
}
AssimpAPI::Node AssimpAPI::aiNode_GetChild(Node n, unsigned index) {
    return ::aiNode_GetChild(n, index);
}
// The root has no parent, which ends a walk upwards.
AssimpAPI::Node AssimpAPI::aiNode_GetParent(Node n) {
    return ::aiNode_GetParent(n);
}
AssimpAPI::Node AssimpAPI::aiNode_FindChild(Node n, const std::string& name) {
    return ::aiNode_FindChild(n, name.c_str());
}
unsigned AssimpAPI::aiNode_GetNumMeshReferenced(Node n) {
    return ::aiNode_GetNumMeshReferenced(n);
}
// Turns a place in the node's own list into a mesh number in the scene: for a node listing meshes
// 4 and 7, index 1 gives 7.
unsigned AssimpAPI::aiNode_GetMeshIndexReferenced(Node n, unsigned index) {
    return ::aiNode_GetMeshIndexReferenced(n, index);
}
// Relative to the parent node, so a placement in the scene needs the matrices of the ancestors
// multiplied in.
Host::Matrix4x4 AssimpAPI::aiNode_GetTransformation(Node n) {
    float rows[16];
    ::aiNode_GetTransformation(n, rows);
    return M4(rows);
}
// Rotation and position alone leave out scale; use aiNode_GetTransformation where scale matters.
Host::Quaternion AssimpAPI::aiNode_GetRotation(Node n) {
    float q[4];
    ::aiNode_GetRotation(n, q);
    return FixAssimpQuaternion(q);
}
Host::Vector3 AssimpAPI::aiNode_GetPosition(Node n) {
    float x[3];
    ::aiNode_GetPosition(n, x);
    return V3(x);
}

} // namespace Halcyra
