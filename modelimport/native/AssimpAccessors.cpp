// The accessors: each checks its handle and indices, then reads one value of the imported scene.
#include "modelimport/native/AssimpAccessors.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstdio>
#include <cstring>

namespace {
// The one piece of state the accessors share, process-wide and not tied to a scene. Only
// aiAccess_SetDebugCallback writes it and only Refused reads it; null means refusals stay silent.
void (*g_debug)(const char*) = nullptr;

// A refused call: its name and why, to the debug callback when there is one.
template <class... A> void Refused(const char* call, const char* format, A... args) {
    // Leaving here keeps refused calls cheap when nobody listens, as no text is formatted.
    if (!g_debug) return;
    char line[256];
    // n is the length of the prefix and so the place where the reason starts: "aiMesh_Vertex: "
    // gives 15, which leaves 241 of the 256 bytes for the rest. A longer reason is cut off by
    // snprintf and still terminated.
    int n = std::snprintf(line, sizeof line, "%s: ", call);
    std::snprintf(line + n, sizeof line - size_t(n), format, args...);
    // The line lives on this stack frame, so a callback that wants to keep the text must copy it
    // before it returns.
    g_debug(line);
}

// A null buffer is skipped, so an accessor can be called just for its true or false. The buffer is
// taken to hold AI_ACCESS_TEXT_SIZE characters, whatever its real size.
void CopyText(char* text, const char* from, size_t length) {
    if (!text) return;
    // Leaves room for the terminator: a text of 1024 or more characters is cut to 1023, and the
    // '\0' lands on index 1023, the last of the buffer.
    if (length >= AI_ACCESS_TEXT_SIZE) length = AI_ACCESS_TEXT_SIZE - 1;
    std::memcpy(text, from, length);
    text[length] = '\0';
}
// Uses the length stored in the aiString instead of searching for its end.
void CopyText(char* text, const aiString& s) {
    CopyText(text, s.C_Str(), s.length);
}
// Empties the caller's buffer, so that no text of an earlier call is left in it, and returns false
// so that an accessor can clear and fail in one return statement.
bool NoText(char* text) {
    if (text) text[0] = '\0';
    return false;
}

// A null out-array is allowed: nothing is written, and the accessor's result still tells whether
// the value exists.
void Put3(float* out, const aiVector3D& v) {
    if (!out) return;
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Put4(float* out, float a, float b, float c, float d) {
    if (!out) return;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}
// Fixes the order w, x, y, z for bone, node and key rotations alike; callers whose quaternions
// store w last must reorder.
void PutQuaternion(float* out, const aiQuaternion& q) {
    Put4(out, q.w, q.x, q.y, q.z);
}
void PutMatrix(float* out, const aiMatrix4x4& m) {
    if (!out) return;
    // The matrix holds its 16 elements one after another, a1 to a4, then b1 to b4 and so on, so a
    // pointer to a1 can walk them all. A translation, kept in a4, b4 and c4, therefore arrives in
    // out[3], out[7] and out[11]. The float pointer compiles only where the importer is built with
    // single-precision reals.
    const float* rows = &m.a1;
    for (int i = 0; i < 16; ++i)
        out[i] = rows[i];
}
// Like NoText, overwrites the output and returns false, so a refused call does not leave the
// previous vector in the caller's array.
bool Zero3(float* out) {
    Put3(out, aiVector3D(0, 0, 0));
    return false;
}
bool Zero4(float* out) {
    Put4(out, 0, 0, 0, 0);
    return false;
}
// A default-constructed aiMatrix4x4 is the identity, so a caller that ignores the false result
// multiplies by a matrix that changes nothing.
bool Identity(float* out) {
    PutMatrix(out, aiMatrix4x4());
    return false;
}

// The base of the mesh, vertex, face and bone lookups. It has already reported the reason when it
// returns null, so callers just pass the failure on.
const aiMesh* MeshAt(const char* call, const aiScene* scene, unsigned mesh) {
    if (!scene) {
        Refused(call, "no scene");
        return nullptr;
    }
    // The order matters: the index and the array are tested before the slot is read. Valid indices
    // run from 0 to count - 1, so index 2 of 2 meshes is refused as "mesh 2 of 2"; a line whose
    // index is below the count points to a null array or slot.
    if (mesh >= scene->mNumMeshes || !scene->mMeshes || !scene->mMeshes[mesh]) {
        Refused(call, "mesh %u of %u", mesh, scene->mNumMeshes);
        return nullptr;
    }
    return scene->mMeshes[mesh];
}

// Returns the mesh, not the vertex: the caller picks the array to read and must still check that
// the mesh has it.
const aiMesh* VertexOf(const char* call, const aiScene* scene, unsigned mesh, unsigned vertex) {
    const aiMesh* m = MeshAt(call, scene, mesh);
    // With no mesh this test is skipped, because MeshAt has already sent its line; one refused
    // call gives one line.
    if (m && vertex >= m->mNumVertices) {
        Refused(call, "vertex %u of %u in mesh %u", vertex, m->mNumVertices, mesh);
        return nullptr;
    }
    return m;
}

const aiMaterial* MaterialAt(const char* call, const aiScene* scene, unsigned material) {
    if (!scene) {
        Refused(call, "no scene");
        return nullptr;
    }
    if (material >= scene->mNumMaterials || !scene->mMaterials || !scene->mMaterials[material]) {
        Refused(call, "material %u of %u", material, scene->mNumMaterials);
        return nullptr;
    }
    return scene->mMaterials[material];
}

// Builds on MeshAt, so a bone index counts within its own mesh, not across the scene.
const aiBone* BoneAt(const char* call, const aiScene* scene, unsigned mesh, unsigned bone) {
    const aiMesh* m = MeshAt(call, scene, mesh);
    if (!m) return nullptr;
    if (bone >= m->mNumBones || !m->mBones || !m->mBones[bone]) {
        Refused(call, "bone %u of %u in mesh %u", bone, m->mNumBones, mesh);
        return nullptr;
    }
    return m->mBones[bone];
}

const aiVertexWeight* WeightAt(const char* call, const aiScene* scene, unsigned mesh, unsigned bone,
                               unsigned weight) {
    const aiBone* b = BoneAt(call, scene, mesh, bone);
    if (!b) return nullptr;
    // Weights are stored by value in one array, unlike meshes and bones, which are arrays of
    // pointers; there is no null slot to test for.
    if (weight >= b->mNumWeights || !b->mWeights) {
        Refused(call, "weight %u of %u", weight, b->mNumWeights);
        return nullptr;
    }
    return &b->mWeights[weight];
}

const aiAnimation* AnimationAt(const char* call, const aiScene* scene, unsigned animation) {
    if (!scene) {
        Refused(call, "no scene");
        return nullptr;
    }
    if (animation >= scene->mNumAnimations || !scene->mAnimations || !scene->mAnimations[animation]) {
        Refused(call, "animation %u of %u", animation, scene->mNumAnimations);
        return nullptr;
    }
    return scene->mAnimations[animation];
}

// Channel indices count within one animation, so an index found in one animation must not be used
// in another.
const aiNodeAnim* ChannelAt(const char* call, const aiScene* scene, unsigned animation, unsigned channel) {
    const aiAnimation* a = AnimationAt(call, scene, animation);
    if (!a) return nullptr;
    if (channel >= a->mNumChannels || !a->mChannels || !a->mChannels[channel]) {
        Refused(call, "channel %u of %u", channel, a->mNumChannels);
        return nullptr;
    }
    return a->mChannels[channel];
}

// A template because position and scaling keys are aiVectorKey while rotation keys are aiQuatKey.
// Array and count must come from the same track of the channel, since the three tracks can differ
// in length.
template <class K> const K* KeyAt(const char* call, const K* keys, unsigned count, unsigned key) {
    if (!keys || key >= count) {
        Refused(call, "key %u of %u", key, count);
        return nullptr;
    }
    return &keys[key];
}

// key, type and index are the three arguments that one AI_MATKEY_COLOR_ macro expands to, so their
// order here has to match the macro's.
bool ColourOf(const char* call, const aiScene* scene, unsigned material, const char* key, unsigned type,
              unsigned index, float* rgba) {
    const aiMaterial* m = MaterialAt(call, scene, material);
    aiColor4D c(0, 0, 0, 0);
    // A material without this colour gives zeros and false but no debug line, since a missing
    // property is ordinary; a bad handle or index has been reported by MaterialAt.
    if (!m || aiGetMaterialColor(m, key, type, index, &c) != AI_SUCCESS) return Zero4(rgba);
    Put4(rgba, c.r, c.g, c.b, c.a);
    return true;
}

// AI_TEXTURE_TYPE_MAX is the highest valid type, not a count, hence the <=. The test is made on
// the int, before the cast to aiTextureType.
bool ValidTextureType(int type) {
    return type >= 0 && type <= int(AI_TEXTURE_TYPE_MAX);
}

// The limits passed in are the sizes of fixed arrays inside aiMesh, so this has to succeed before
// mColors or mTextureCoords is indexed with the channel.
bool ValidChannel(const char* call, unsigned channel, unsigned limit) {
    if (channel < limit) return true;
    Refused(call, "channel %u of %u", channel, limit);
    return false;
}

// The member pointer chooses which per-vertex array of the mesh to read, so positions, normals,
// tangents and bitangents share one set of checks. For example, &aiMesh::mNormals makes m->*array
// the same as m->mNormals.
const aiVector3D* VectorAt(const char* call, const aiScene* scene, unsigned mesh, unsigned vertex,
                           aiVector3D* aiMesh::*array) {
    const aiMesh* m = VertexOf(call, scene, mesh, vertex);
    if (!m) return nullptr;
    const aiVector3D* values = m->*array;
    // An optional array that is present has one entry for each vertex, so after VertexOf only its
    // absence is left to check.
    if (!values) {
        Refused(call, "mesh %u has none", mesh);
        return nullptr;
    }
    return &values[vertex];
}

const aiColor4D* ColourAt(const char* call, const aiScene* scene, unsigned mesh, unsigned vertex,
                          unsigned channel) {
    const aiMesh* m = VertexOf(call, scene, mesh, vertex);
    // ValidChannel runs before the next test reads mColors[channel]; swapping them would index the
    // fixed array with an unchecked number.
    if (!m || !ValidChannel(call, channel, AI_MAX_NUMBER_OF_COLOR_SETS)) return nullptr;
    if (!m->mColors[channel]) {
        Refused(call, "mesh %u has no colours in channel %u", mesh, channel);
        return nullptr;
    }
    return &m->mColors[channel][vertex];
}

const aiVector3D* UVAt(const char* call, const aiScene* scene, unsigned mesh, unsigned vertex,
                       unsigned channel) {
    const aiMesh* m = VertexOf(call, scene, mesh, vertex);
    if (!m || !ValidChannel(call, channel, AI_MAX_NUMBER_OF_TEXTURECOORDS)) return nullptr;
    // A channel within the limit can still be unused by this mesh, in which case its pointer is
    // null.
    if (!m->mTextureCoords[channel]) {
        Refused(call, "mesh %u has no texture coordinates in channel %u", mesh, channel);
        return nullptr;
    }
    return &m->mTextureCoords[channel][vertex];
}

const aiFace* FaceAt(const char* call, const aiScene* scene, unsigned mesh, unsigned face) {
    const aiMesh* m = MeshAt(call, scene, mesh);
    if (!m) return nullptr;
    if (face >= m->mNumFaces || !m->mFaces) {
        Refused(call, "face %u of %u in mesh %u", face, m->mNumFaces, mesh);
        return nullptr;
    }
    return &m->mFaces[face];
}

// The scale is worked out and dropped. Going through the full decomposition takes it out of the
// matrix first, so the rotation of a scaled node or bone is not distorted by it.
void Decompose(const aiMatrix4x4& m, aiQuaternion& rotation, aiVector3D& position) {
    aiVector3D scaling;
    m.Decompose(scaling, rotation, position);
}

// Searches depth first: the node itself, then each child's whole subtree in order. Where several
// nodes share a name, the first one met on that walk wins, even if another lies nearer the start.
const aiNode* FindNode(const aiNode* node, const aiString& name, int depth) {
    // The null test lets the loop below pass on empty child slots unchecked. The depth limit
    // bounds the recursion and so the stack; nodes more than 4096 levels below the start are not
    // found.
    if (!node || depth > 4096) return nullptr;
    if (node->mName == name) return node;
    for (unsigned i = 0; i < node->mNumChildren && node->mChildren; ++i)
        if (const aiNode* found = FindNode(node->mChildren[i], name, depth + 1)) return found;
    return nullptr;
}
} // namespace

// __func__ names the function in which it is written, so CALL must be used in the exported
// accessor and passed down; inside a helper it would put the helper's name in the debug line.
#define CALL __func__

extern "C" {

void aiAccess_SetDebugCallback(void (*callback)(const char* line)) {
    // Replaces the previous callback; there is one for all callers. The function must stay
    // callable until another one or null is set here.
    g_debug = callback;
}

// ---- scene ----

bool aiScene_HasMeshes(const aiScene* scene) {
    // A count without an array is treated as having no meshes. These scene queries send no debug
    // line, even for a null scene.
    return scene && scene->mNumMeshes > 0 && scene->mMeshes;
}
bool aiScene_HasMaterials(const aiScene* scene) {
    return scene && scene->mNumMaterials > 0 && scene->mMaterials;
}
bool aiScene_HasAnimation(const aiScene* scene) {
    return scene && scene->mNumAnimations > 0 && scene->mAnimations;
}
unsigned aiScene_GetNumMeshes(const aiScene* scene) {
    // Relies on the Has test, so a count above zero also means that the array exists.
    return aiScene_HasMeshes(scene) ? scene->mNumMeshes : 0;
}
unsigned aiScene_GetNumMaterials(const aiScene* scene) {
    return aiScene_HasMaterials(scene) ? scene->mNumMaterials : 0;
}
unsigned aiScene_GetNumAnimations(const aiScene* scene) {
    return aiScene_HasAnimation(scene) ? scene->mNumAnimations : 0;
}
const aiNode* aiScene_GetRootNode(const aiScene* scene) {
    // The node still belongs to the scene and must not be used once the scene is released.
    return scene ? scene->mRootNode : nullptr;
}

// ---- materials ----

bool aiMaterial_GetName(const aiScene* scene, unsigned material, char* text) {
    const aiMaterial* m = MaterialAt(CALL, scene, material);
    aiString name;
    if (!m || aiGetMaterialString(m, AI_MATKEY_NAME, &name) != AI_SUCCESS) return NoText(text);
    CopyText(text, name);
    return true;
}
bool aiMaterial_GetAmbient(const aiScene* scene, unsigned material, float* rgba) {
    // The macro supplies three arguments, which fill key, type and index of ColourOf; the same
    // holds for the three accessors that follow.
    return ColourOf(CALL, scene, material, AI_MATKEY_COLOR_AMBIENT, rgba);
}
bool aiMaterial_GetDiffuse(const aiScene* scene, unsigned material, float* rgba) {
    return ColourOf(CALL, scene, material, AI_MATKEY_COLOR_DIFFUSE, rgba);
}
bool aiMaterial_GetSpecular(const aiScene* scene, unsigned material, float* rgba) {
    return ColourOf(CALL, scene, material, AI_MATKEY_COLOR_SPECULAR, rgba);
}
bool aiMaterial_GetEmissive(const aiScene* scene, unsigned material, float* rgba) {
    return ColourOf(CALL, scene, material, AI_MATKEY_COLOR_EMISSIVE, rgba);
}
unsigned aiMaterial_GetTextureCount(const aiScene* scene, unsigned material, int textureType) {
    const aiMaterial* m = MaterialAt(CALL, scene, material);
    if (!m) return 0;
    if (!ValidTextureType(textureType)) {
        Refused(CALL, "texture type %d", textureType);
        return 0;
    }
    return aiGetMaterialTextureCount(m, aiTextureType(textureType));
}
bool aiMaterial_GetTexture(const aiScene* scene, unsigned material, unsigned index, int textureType,
                           char* text) {
    const aiMaterial* m = MaterialAt(CALL, scene, material);
    if (!m) return NoText(text);
    // The type is checked first, so the count is asked for only with a valid type. An index equal
    // to the count is refused: with 1 texture only index 0 passes.
    if (!ValidTextureType(textureType) || index >= aiGetMaterialTextureCount(m, aiTextureType(textureType))) {
        Refused(CALL, "texture %u of type %d", index, textureType);
        return NoText(text);
    }
    aiString path;
    if (aiGetMaterialTexture(m, aiTextureType(textureType), index, &path) != AI_SUCCESS) return NoText(text);
    CopyText(text, path);
    return true;
}
float aiMaterial_GetShininess(const aiScene* scene, unsigned material) {
    const aiMaterial* m = MaterialAt(CALL, scene, material);
    float value = 0;
    // A material without the property gives 0, the same as one that stores 0; the result alone
    // cannot tell them apart.
    if (!m || aiGetMaterialFloat(m, AI_MATKEY_SHININESS, &value) != AI_SUCCESS) return 0;
    return value;
}
float aiMaterial_GetTransparency(const aiScene* scene, unsigned material) {
    const aiMaterial* m = MaterialAt(CALL, scene, material);
    float value = 0;
    // The value is the opacity property exactly as stored, so 1 stands for opaque. 0 is also the
    // answer for a missing property or a refused call.
    if (!m || aiGetMaterialFloat(m, AI_MATKEY_OPACITY, &value) != AI_SUCCESS) return 0;
    return value;
}

// ---- meshes ----

bool aiMesh_GetName(const aiScene* scene, unsigned mesh, char* text) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    if (!m) return NoText(text);
    CopyText(text, m->mName);
    return true;
}
unsigned aiMesh_GetNumVertices(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    // The count is 0 when the array is missing, so a loop up to it does not run into refused
    // reads; the face, bone, weight, channel and key counts work the same way.
    return m && m->mVertices ? m->mNumVertices : 0;
}
unsigned aiMesh_GetNumFaces(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->mFaces ? m->mNumFaces : 0;
}
unsigned aiMesh_GetNumBones(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->mBones ? m->mNumBones : 0;
}
unsigned aiMesh_GetMaterialIndex(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    // 0 is also a valid material index, so a refused call looks like the first material; check the
    // mesh index against aiScene_GetNumMeshes first.
    return m ? m->mMaterialIndex : 0;
}
unsigned aiMesh_GetNumUVChannels(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m ? m->GetNumUVChannels() : 0;
}
unsigned aiMesh_GetNumColorChannels(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m ? m->GetNumColorChannels() : 0;
}
unsigned aiMesh_GetNumIndicesPerFace(const aiScene* scene, unsigned mesh, unsigned face) {
    const aiFace* f = FaceAt(CALL, scene, mesh, face);
    return f && f->mIndices ? f->mNumIndices : 0;
}
unsigned aiMesh_Indice(const aiScene* scene, unsigned mesh, unsigned face, unsigned corner) {
    const aiFace* f = FaceAt(CALL, scene, mesh, face);
    if (!f) return 0;
    // Faces can differ in their number of corners, so the limit is read from this face: a triangle
    // takes corners 0 to 2. The result is a vertex index within the same mesh.
    if (corner >= f->mNumIndices || !f->mIndices) {
        Refused(CALL, "corner %u of %u in face %u", corner, f->mNumIndices, face);
        return 0;
    }
    return f->mIndices[corner];
}
bool aiMesh_HasPositions(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    // Asks without complaint: a mesh lacking the data gives false and no debug line, whereas
    // reading a vertex from the missing array would report one. The same goes for the other Has
    // queries here.
    return m && m->HasPositions();
}
bool aiMesh_HasFaces(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->HasFaces();
}
bool aiMesh_HasNormals(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->HasNormals();
}
bool aiMesh_HasTangentsAndBitangents(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->HasTangentsAndBitangents();
}
bool aiMesh_HasBones(const aiScene* scene, unsigned mesh) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && m->HasBones();
}
bool aiMesh_HasVertexColors(const aiScene* scene, unsigned mesh, unsigned channel) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    // ValidChannel comes before the importer's own query so that a channel out of range leaves a
    // debug line instead of a bare false.
    return m && ValidChannel(CALL, channel, AI_MAX_NUMBER_OF_COLOR_SETS) && m->HasVertexColors(channel);
}
bool aiMesh_HasTextureCoords(const aiScene* scene, unsigned mesh, unsigned channel) {
    const aiMesh* m = MeshAt(CALL, scene, mesh);
    return m && ValidChannel(CALL, channel, AI_MAX_NUMBER_OF_TEXTURECOORDS) && m->HasTextureCoords(channel);
}

// ---- vertices ----

bool aiMesh_Vertex(const aiScene* scene, unsigned mesh, unsigned vertex, float* xyz) {
    const aiVector3D* v = VectorAt(CALL, scene, mesh, vertex, &aiMesh::mVertices);
    // The comma expression writes the vector first and then yields true; the other branch writes
    // zeros and yields false. The other three-float accessors end the same way.
    return v ? (Put3(xyz, *v), true) : Zero3(xyz);
}
bool aiMesh_Normal(const aiScene* scene, unsigned mesh, unsigned vertex, float* xyz) {
    const aiVector3D* v = VectorAt(CALL, scene, mesh, vertex, &aiMesh::mNormals);
    return v ? (Put3(xyz, *v), true) : Zero3(xyz);
}
bool aiMesh_Tangent(const aiScene* scene, unsigned mesh, unsigned vertex, float* xyz) {
    const aiVector3D* v = VectorAt(CALL, scene, mesh, vertex, &aiMesh::mTangents);
    return v ? (Put3(xyz, *v), true) : Zero3(xyz);
}
bool aiMesh_Bitangent(const aiScene* scene, unsigned mesh, unsigned vertex, float* xyz) {
    const aiVector3D* v = VectorAt(CALL, scene, mesh, vertex, &aiMesh::mBitangents);
    return v ? (Put3(xyz, *v), true) : Zero3(xyz);
}
bool aiMesh_Color(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel, float* rgba) {
    const aiColor4D* c = ColourAt(CALL, scene, mesh, vertex, channel);
    if (!c) return Zero4(rgba);
    Put4(rgba, c->r, c->g, c->b, c->a);
    return true;
}
bool aiMesh_TextureCoord(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel, float* xyz) {
    const aiVector3D* v = UVAt(CALL, scene, mesh, vertex, channel);
    // Three floats are written even when the mapping uses only two, so the caller's array needs
    // room for all three.
    return v ? (Put3(xyz, *v), true) : Zero3(xyz);
}

// Generates one accessor for each component. CALL expands inside the generated function, so debug
// lines carry its own name, such as aiMesh_VertexX. A refused read gives 0, which a real
// coordinate may also be.
#define VECTOR_COMPONENT(fn, array, part)                                                                    \
    float fn(const aiScene* scene, unsigned mesh, unsigned vertex) {                                         \
        const aiVector3D* v = VectorAt(CALL, scene, mesh, vertex, &aiMesh::array);                           \
        return v ? v->part : 0.0f;                                                                           \
    }
// Each of these repeats the full lookup and checks for a single float; aiMesh_Vertex and its
// siblings fetch all three components with one lookup.
VECTOR_COMPONENT(aiMesh_VertexX, mVertices, x)
VECTOR_COMPONENT(aiMesh_VertexY, mVertices, y)
VECTOR_COMPONENT(aiMesh_VertexZ, mVertices, z)
VECTOR_COMPONENT(aiMesh_VertexNX, mNormals, x)
VECTOR_COMPONENT(aiMesh_VertexNY, mNormals, y)
VECTOR_COMPONENT(aiMesh_VertexNZ, mNormals, z)
VECTOR_COMPONENT(aiMesh_TangentX, mTangents, x)
VECTOR_COMPONENT(aiMesh_TangentY, mTangents, y)
VECTOR_COMPONENT(aiMesh_TangentZ, mTangents, z)
VECTOR_COMPONENT(aiMesh_BitangentX, mBitangents, x)
VECTOR_COMPONENT(aiMesh_BitangentY, mBitangents, y)
VECTOR_COMPONENT(aiMesh_BitangentZ, mBitangents, z)
#undef VECTOR_COMPONENT

float aiMesh_TextureCoordX(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiVector3D* v = UVAt(CALL, scene, mesh, vertex, channel);
    return v ? v->x : 0.0f;
}
float aiMesh_TextureCoordY(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiVector3D* v = UVAt(CALL, scene, mesh, vertex, channel);
    return v ? v->y : 0.0f;
}
float aiMesh_ColorRed(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiColor4D* c = ColourAt(CALL, scene, mesh, vertex, channel);
    return c ? c->r : 0.0f;
}
float aiMesh_ColorGreen(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiColor4D* c = ColourAt(CALL, scene, mesh, vertex, channel);
    return c ? c->g : 0.0f;
}
float aiMesh_ColorBlue(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiColor4D* c = ColourAt(CALL, scene, mesh, vertex, channel);
    return c ? c->b : 0.0f;
}
float aiMesh_ColorAlpha(const aiScene* scene, unsigned mesh, unsigned vertex, unsigned channel) {
    const aiColor4D* c = ColourAt(CALL, scene, mesh, vertex, channel);
    return c ? c->a : 0.0f;
}

// ---- bones ----

bool aiMesh_GetBoneName(const aiScene* scene, unsigned mesh, unsigned bone, char* text) {
    const aiBone* b = BoneAt(CALL, scene, mesh, bone);
    if (!b) return NoText(text);
    CopyText(text, b->mName);
    return true;
}
bool aiMesh_GetBoneTransform(const aiScene* scene, unsigned mesh, unsigned bone, float* matrix) {
    const aiBone* b = BoneAt(CALL, scene, mesh, bone);
    if (!b) return Identity(matrix);
    // This is the bone's offset matrix, stored per mesh and bone; the transform of the node with
    // the bone's name is a different matrix, read with aiNode_GetTransformation.
    PutMatrix(matrix, b->mOffsetMatrix);
    return true;
}
bool aiMesh_GetBoneRotation(const aiScene* scene, unsigned mesh, unsigned bone, float* wxyz) {
    const aiBone* b = BoneAt(CALL, scene, mesh, bone);
    // A refused call gives four zeros, not the identity rotation 1, 0, 0, 0, so the result must
    // not be used as a rotation when false comes back.
    if (!b) return Zero4(wxyz);
    aiQuaternion rotation;
    aiVector3D position;
    Decompose(b->mOffsetMatrix, rotation, position);
    PutQuaternion(wxyz, rotation);
    return true;
}
unsigned aiMesh_GetNumBoneWeights(const aiScene* scene, unsigned mesh, unsigned bone) {
    const aiBone* b = BoneAt(CALL, scene, mesh, bone);
    return b && b->mWeights ? b->mNumWeights : 0;
}
float aiMesh_GetBoneWeight(const aiScene* scene, unsigned mesh, unsigned bone, unsigned weight) {
    const aiVertexWeight* w = WeightAt(CALL, scene, mesh, bone, weight);
    return w ? w->mWeight : 0.0f;
}
unsigned aiMesh_GetBoneVertexId(const aiScene* scene, unsigned mesh, unsigned bone, unsigned weight) {
    const aiVertexWeight* w = WeightAt(CALL, scene, mesh, bone, weight);
    // The id indexes the vertices of the same mesh. A refused call also gives 0, a valid vertex,
    // so keep weight below aiMesh_GetNumBoneWeights.
    return w ? w->mVertexId : 0;
}

// ---- animations ----

bool aiAnim_GetName(const aiScene* scene, unsigned animation, char* text) {
    const aiAnimation* a = AnimationAt(CALL, scene, animation);
    if (!a) return NoText(text);
    CopyText(text, a->mName);
    return true;
}
double aiAnim_GetDuration(const aiScene* scene, unsigned animation) {
    const aiAnimation* a = AnimationAt(CALL, scene, animation);
    // Measured in ticks, as are the key times; dividing by the ticks per second gives seconds, so
    // 50 ticks at 25 a second last 2 seconds.
    return a ? a->mDuration : 0.0;
}
double aiAnim_GetTicksPerSecond(const aiScene* scene, unsigned animation) {
    const aiAnimation* a = AnimationAt(CALL, scene, animation);
    // Can be 0 for a valid animation too, when the model's file gives no rate, so callers must
    // test it before dividing.
    return a ? a->mTicksPerSecond : 0.0;
}
unsigned aiAnim_GetNumChannels(const aiScene* scene, unsigned animation) {
    const aiAnimation* a = AnimationAt(CALL, scene, animation);
    return a && a->mChannels ? a->mNumChannels : 0;
}
bool aiAnim_GetChannelName(const aiScene* scene, unsigned animation, unsigned channel, char* text) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    if (!c) return NoText(text);
    CopyText(text, c->mNodeName);
    return true;
}
int aiAnim_GetChannelIndex(const aiScene* scene, unsigned animation, const char* name) {
    const aiAnimation* a = AnimationAt(CALL, scene, animation);
    // The failure value is -1 because 0 is a real channel. A null name or a missing channel array
    // gives it without a debug line.
    if (!a || !name || !a->mChannels) return -1;
    // Compares whole names, case included, and skips empty slots. The search is linear, so a
    // caller that needs the index every frame does better to keep it.
    for (unsigned i = 0; i < a->mNumChannels; ++i)
        if (a->mChannels[i] && std::strcmp(a->mChannels[i]->mNodeName.C_Str(), name) == 0) return int(i);
    return -1;
}
unsigned aiAnim_GetNumPositionKeys(const aiScene* scene, unsigned animation, unsigned channel) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    return c && c->mPositionKeys ? c->mNumPositionKeys : 0;
}
unsigned aiAnim_GetNumRotationKeys(const aiScene* scene, unsigned animation, unsigned channel) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    return c && c->mRotationKeys ? c->mNumRotationKeys : 0;
}
unsigned aiAnim_GetNumScalingKeys(const aiScene* scene, unsigned animation, unsigned channel) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    return c && c->mScalingKeys ? c->mNumScalingKeys : 0;
}
bool aiAnim_GetPositionKey(const aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                           float* xyz) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    // KeyAt is called only when the channel was found, so a bad channel is reported once and its
    // null pointer is not followed.
    const aiVectorKey* k = c ? KeyAt(CALL, c->mPositionKeys, c->mNumPositionKeys, key) : nullptr;
    return k ? (Put3(xyz, k->mValue), true) : Zero3(xyz);
}
bool aiAnim_GetScalingKey(const aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                          float* xyz) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    const aiVectorKey* k = c ? KeyAt(CALL, c->mScalingKeys, c->mNumScalingKeys, key) : nullptr;
    return k ? (Put3(xyz, k->mValue), true) : Zero3(xyz);
}
bool aiAnim_GetRotationKey(const aiScene* scene, unsigned animation, unsigned channel, unsigned key,
                           float* wxyz) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    const aiQuatKey* k = c ? KeyAt(CALL, c->mRotationKeys, c->mNumRotationKeys, key) : nullptr;
    if (!k) return Zero4(wxyz);
    PutQuaternion(wxyz, k->mValue);
    return true;
}
double aiAnim_GetPositionFrame(const aiScene* scene, unsigned animation, unsigned channel, unsigned key) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    const aiVectorKey* k = c ? KeyAt(CALL, c->mPositionKeys, c->mNumPositionKeys, key) : nullptr;
    // The time comes from the same key that aiAnim_GetPositionKey reads for this index. Rotation
    // and scaling have their own times, so the same index in another track may mean another
    // moment.
    return k ? k->mTime : 0.0;
}
double aiAnim_GetRotationFrame(const aiScene* scene, unsigned animation, unsigned channel, unsigned key) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    const aiQuatKey* k = c ? KeyAt(CALL, c->mRotationKeys, c->mNumRotationKeys, key) : nullptr;
    return k ? k->mTime : 0.0;
}
double aiAnim_GetScalingFrame(const aiScene* scene, unsigned animation, unsigned channel, unsigned key) {
    const aiNodeAnim* c = ChannelAt(CALL, scene, animation, channel);
    const aiVectorKey* k = c ? KeyAt(CALL, c->mScalingKeys, c->mNumScalingKeys, key) : nullptr;
    return k ? k->mTime : 0.0;
}

// ---- nodes ----

bool aiNode_GetName(const aiNode* node, char* text) {
    if (!node) {
        Refused(CALL, "no node");
        return NoText(text);
    }
    CopyText(text, node->mName);
    return true;
}
unsigned aiNode_GetNumChildren(const aiNode* node) {
    // A leaf or a null node gives 0 without a debug line, which lets a tree walk end quietly.
    return node && node->mChildren ? node->mNumChildren : 0;
}
const aiNode* aiNode_GetChild(const aiNode* node, unsigned index) {
    if (!node || !node->mChildren || index >= node->mNumChildren) {
        // The count is read only when there is a node; for a null node the line says "of 0".
        Refused(CALL, "child %u of %u", index, node ? node->mNumChildren : 0u);
        return nullptr;
    }
    return node->mChildren[index];
}
const aiNode* aiNode_GetParent(const aiNode* node) {
    // Null is the normal answer for the root, so a walk upwards can stop on it and nothing is
    // reported.
    return node ? node->mParent : nullptr;
}
const aiNode* aiNode_FindChild(const aiNode* node, const char* name) {
    if (!node || !name) return nullptr;
    // The name is converted once here, and the whole recursion compares against that one aiString.
    // Depth starts at 0 for the given node, which can itself be the match.
    return FindNode(node, aiString(name), 0);
}
unsigned aiNode_GetNumMeshReferenced(const aiNode* node) {
    return node && node->mMeshes ? node->mNumMeshes : 0;
}
unsigned aiNode_GetMeshIndexReferenced(const aiNode* node, unsigned index) {
    if (!node || !node->mMeshes || index >= node->mNumMeshes) {
        Refused(CALL, "mesh reference %u of %u", index, node ? node->mNumMeshes : 0u);
        return 0;
    }
    // The result indexes the scene's meshes and can be passed as the mesh argument of the aiMesh_
    // calls; index itself only counts within this node.
    return node->mMeshes[index];
}
bool aiNode_GetTransformation(const aiNode* node, float* matrix) {
    if (!node) return Identity(matrix);
    // The matrix is relative to the parent node; a position in the scene needs the matrices of all
    // ancestors, reached through aiNode_GetParent, multiplied in.
    PutMatrix(matrix, node->mTransformation);
    return true;
}
bool aiNode_GetRotation(const aiNode* node, float* wxyz) {
    if (!node) return Zero4(wxyz);
    aiQuaternion rotation;
    aiVector3D position;
    // Each call decomposes the matrix anew, and aiNode_GetPosition does so too; a caller that
    // needs both parts pays for it twice.
    Decompose(node->mTransformation, rotation, position);
    PutQuaternion(wxyz, rotation);
    return true;
}
bool aiNode_GetPosition(const aiNode* node, float* xyz) {
    if (!node) return Zero3(xyz);
    aiQuaternion rotation;
    aiVector3D position;
    Decompose(node->mTransformation, rotation, position);
    Put3(xyz, position);
    return true;
}

} // extern "C"
