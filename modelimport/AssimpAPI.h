#pragma once
// The thin call layer over the importer and the accessor library: the importer's own import calls,
// and each accessor with host value types (texts as strings, vectors, colours, quaternions and
// matrices as the host's).
//
// Rules:
// - Handles are the importer's pointers; a null handle or an index out of range gives the zero
//   value, never a crash (the accessors check; refusals are Debug log lines).
// - The accessors give quaternions as w, x, y, z; every call here that returns a rotation passes
//   it through FixAssimpQuaternion, so callers always see the host's x, y, z, w quaternion.
// - Matrices come back as the host's column-major matrices of the same transform.

#include "host/Math.h"

#include <string>

struct aiScene;
struct aiNode;
struct aiPropertyStore;

namespace Halcyra {

class AssimpAPI {
public:
    // The importer's post-processing steps (the values of its own flags).
    enum PostProcessSteps : unsigned {
        CalculateTangentSpace = 0x1,
        JoinIdenticalVertices = 0x2,
        MakeLeftHanded = 0x4,
        Triangulate = 0x8,
        RemoveComponent = 0x10,
        GenerateNormals = 0x20,
        GenerateSmoothNormals = 0x40,
        SplitLargeMeshes = 0x80,
        PreTransformVertices = 0x100,
        LimitBoneWeights = 0x200,
        ValidateDataStructure = 0x400,
        ImproveCacheLocality = 0x800,
        RemoveRedundantMaterials = 0x1000,
        FixInFacingNormals = 0x2000,
        SortByPrimitiveType = 0x8000,
        FindDegenerates = 0x10000,
        FindInvalidData = 0x20000,
        GenerateUVCoords = 0x40000,
        TransformUVCoords = 0x80000,
        FindInstances = 0x100000,
        OptimizeMeshes = 0x200000,
        OptimizeGraph = 0x400000,
        FlipUVs = 0x800000,
        FlipWindingOrder = 0x1000000,
    };
    enum class TextureType : int {
        None = 0,
        Diffuse = 1,
        Specular = 2,
        Ambient = 3,
        Emissive = 4,
        Height = 5,
        Normals = 6,
        Shininess = 7,
        Opacity = 8,
        Displacement = 9,
        Lightmap = 10,
        Reflection = 11,
        Unknown = 18,
    };

    using Scene = const aiScene*;
    using Node = const aiNode*;
    using PropertyStore = aiPropertyStore*;

    // The steps model import runs (6590683).
    static constexpr unsigned ImportFlags = CalculateTangentSpace | JoinIdenticalVertices | Triangulate |
                                            RemoveComponent | GenerateSmoothNormals | SplitLargeMeshes |
                                            RemoveRedundantMaterials | SortByPrimitiveType |
                                            GenerateUVCoords | OptimizeMeshes | OptimizeGraph;
    static_assert(ImportFlags == 6590683);
    static constexpr const char* MaxSmoothingAngleProperty = "PP_CT_MAX_SMOOTHING_ANGLE";
    static constexpr float MaxSmoothingAngle = 60.0f;
    static constexpr const char* MaxBoneWeightsProperty = "PP_LBW_MAX_WEIGHTS";
    static constexpr int MaxBoneWeights = 4;

    // ---- import (the importer's own calls) ----
    static Scene aiImportFile(const std::string& fileName, unsigned flags);
    static Scene aiImportFileWithProperties(const std::string& fileName, unsigned flags, PropertyStore store);
    // Runs post-processing steps on an imported scene; null (the scene released) when a step fails.
    static Scene aiApplyPostProcessing(Scene scene, unsigned flags);
    static void aiReleaseImport(Scene scene);
    static PropertyStore aiCreatePropertyStore();
    static void aiReleasePropertyStore(PropertyStore store);
    static void aiSetImportPropertyInteger(PropertyStore store, const std::string& name, int value);
    static void aiSetImportPropertyFloat(PropertyStore store, const std::string& name, float value);
    static void aiSetImportPropertyString(PropertyStore store, const std::string& name,
                                          const std::string& value);
    // Why the last import failed, as the importer says it.
    static std::string aiGetErrorString();

    // ---- scene ----
    static bool aiScene_HasMeshes(Scene scene);
    static bool aiScene_HasMaterials(Scene scene);
    static bool aiScene_HasAnimation(Scene scene);
    static unsigned aiScene_GetNumMeshes(Scene scene);
    static unsigned aiScene_GetNumMaterials(Scene scene);
    static unsigned aiScene_GetNumAnimations(Scene scene);
    static Node aiScene_GetRootNode(Scene scene);

    // ---- materials ----
    static std::string aiMaterial_GetName(Scene scene, unsigned material);
    static Host::Color aiMaterial_GetAmbient(Scene scene, unsigned material);
    static Host::Color aiMaterial_GetDiffuse(Scene scene, unsigned material);
    static Host::Color aiMaterial_GetSpecular(Scene scene, unsigned material);
    static Host::Color aiMaterial_GetEmissive(Scene scene, unsigned material);
    static std::string aiMaterial_GetTexture(Scene scene, unsigned material, unsigned index,
                                             TextureType type);
    static unsigned aiMaterial_GetTextureCount(Scene scene, unsigned material, TextureType type);
    static float aiMaterial_GetShininess(Scene scene, unsigned material);
    static float aiMaterial_GetTransparency(Scene scene, unsigned material);

    // ---- meshes ----
    static std::string aiMesh_GetName(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumVertices(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumFaces(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumBones(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetMaterialIndex(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumUVChannels(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumColorChannels(Scene scene, unsigned mesh);
    static unsigned aiMesh_GetNumIndicesPerFace(Scene scene, unsigned mesh, unsigned face);
    static unsigned aiMesh_Indice(Scene scene, unsigned mesh, unsigned face, unsigned corner);
    static bool aiMesh_HasPositions(Scene scene, unsigned mesh);
    static bool aiMesh_HasFaces(Scene scene, unsigned mesh);
    static bool aiMesh_HasNormals(Scene scene, unsigned mesh);
    static bool aiMesh_HasTangentsAndBitangents(Scene scene, unsigned mesh);
    static bool aiMesh_HasBones(Scene scene, unsigned mesh);
    static bool aiMesh_HasVertexColors(Scene scene, unsigned mesh, unsigned channel);
    static bool aiMesh_HasTextureCoords(Scene scene, unsigned mesh, unsigned channel);

    // ---- vertices ----
    static Host::Vector3 aiMesh_Vertex(Scene scene, unsigned mesh, unsigned vertex);
    static Host::Vector3 aiMesh_Normal(Scene scene, unsigned mesh, unsigned vertex);
    static Host::Vector3 aiMesh_Tangent(Scene scene, unsigned mesh, unsigned vertex);
    static Host::Vector3 aiMesh_Bitangent(Scene scene, unsigned mesh, unsigned vertex);
    static Host::Color aiMesh_Color(Scene scene, unsigned mesh, unsigned vertex, unsigned channel);
    static Host::Vector3 aiMesh_TextureCoord(Scene scene, unsigned mesh, unsigned vertex, unsigned channel);

    // ---- bones ----
    static std::string aiMesh_GetBoneName(Scene scene, unsigned mesh, unsigned bone);
    static Host::Matrix4x4 aiMesh_GetBoneTransform(Scene scene, unsigned mesh, unsigned bone);
    static Host::Quaternion aiMesh_GetBoneRotation(Scene scene, unsigned mesh, unsigned bone);
    static unsigned aiMesh_GetNumBoneWeights(Scene scene, unsigned mesh, unsigned bone);
    static float aiMesh_GetBoneWeight(Scene scene, unsigned mesh, unsigned bone, unsigned weight);
    static unsigned aiMesh_GetBoneVertexId(Scene scene, unsigned mesh, unsigned bone, unsigned weight);

    // ---- animations ----
    static std::string aiAnim_GetName(Scene scene, unsigned animation);
    static double aiAnim_GetDuration(Scene scene, unsigned animation);
    static double aiAnim_GetTicksPerSecond(Scene scene, unsigned animation);
    static unsigned aiAnim_GetNumChannels(Scene scene, unsigned animation);
    static std::string aiAnim_GetChannelName(Scene scene, unsigned animation, unsigned channel);
    static int aiAnim_GetChannelIndex(Scene scene, unsigned animation, const std::string& name);
    static unsigned aiAnim_GetNumPositionKeys(Scene scene, unsigned animation, unsigned channel);
    static unsigned aiAnim_GetNumRotationKeys(Scene scene, unsigned animation, unsigned channel);
    static unsigned aiAnim_GetNumScalingKeys(Scene scene, unsigned animation, unsigned channel);
    static Host::Vector3 aiAnim_GetPositionKey(Scene scene, unsigned animation, unsigned channel,
                                               unsigned key);
    static Host::Vector3 aiAnim_GetScalingKey(Scene scene, unsigned animation, unsigned channel,
                                              unsigned key);
    static Host::Quaternion aiAnim_GetRotationKey(Scene scene, unsigned animation, unsigned channel,
                                                  unsigned key);
    static double aiAnim_GetPositionFrame(Scene scene, unsigned animation, unsigned channel, unsigned key);
    static double aiAnim_GetRotationFrame(Scene scene, unsigned animation, unsigned channel, unsigned key);
    static double aiAnim_GetScalingFrame(Scene scene, unsigned animation, unsigned channel, unsigned key);

    // ---- nodes ----
    static std::string aiNode_GetName(Node node);
    static unsigned aiNode_GetNumChildren(Node node);
    static Node aiNode_GetChild(Node node, unsigned index);
    static Node aiNode_GetParent(Node node);
    static Node aiNode_FindChild(Node node, const std::string& name);
    static unsigned aiNode_GetNumMeshReferenced(Node node);
    static unsigned aiNode_GetMeshIndexReferenced(Node node, unsigned index);
    static Host::Matrix4x4 aiNode_GetTransformation(Node node);
    static Host::Quaternion aiNode_GetRotation(Node node);
    static Host::Vector3 aiNode_GetPosition(Node node);

    // The four values of a w, x, y, z quaternion as the host's quaternion (x, y, z, w).
    static Host::Quaternion FixAssimpQuaternion(const float wxyz[4]);
};

} // namespace Halcyra
