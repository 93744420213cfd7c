/*
 * Reads a model file through the importer and fills an AssimpModel with meshes, materials, bones,
 * skin weights and animation clips. OpenAssimpScene yields the scene that the load steps read, and
 * CloseAssimpScene releases it. LoadAssetMeshes has to come before LoadAssetSkeleton, which
 * collects bones for the meshes already in MeshList. Weights and animations then find their bones
 * by name in the BoneList that the skeleton step fills. Materials look for their texture beside
 * the model file and share decoded images through the model's textureCache.
 */
#include "modelimport/AssimpHelper.h"

#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/animation/AnimationPlayer.h"
#include "modelimport/AssimpBone.h"
#include "modelimport/AssimpMesh.h"
#include "modelimport/AssimpModel.h"
#include "modelimport/DeclaredSizeCheck.h"
#include "modelimport/ModelImportError.h"
#include "modelimport/TGALoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Halcyra {

namespace fs = std::filesystem;

namespace {
// Tried in this order, so with both skin.PNG and skin.TGA present the PNG is taken.
constexpr const char* ALTERNATE_EXTENSIONS[] = {".PNG", ".TGA", ".TIF", ".PSD",
                                                ".DAE", ".BMP", ".JPG", ".DDS"};
using API = AssimpAPI;

std::string FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// An empty folder gives the bare name, not "/name", which would point at the file system root.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The error_code overload keeps an unreadable or malformed path from throwing; it simply counts as
// no file.
bool IsFile(const std::string& path) {
    std::error_code e;
    return !path.empty() && fs::is_regular_file(path, e);
}

// A texture path as files name it: backslashes of other systems become "/".
std::string Portable(const std::string& path) {
    // On systems where a backslash is an ordinary file name character, "tex\skin.png" would
    // otherwise be looked up as one single name.
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// Makes one material from its colours and its first diffuse texture. A material without a diffuse
// texture, or whose file can't be found, is still returned with colours only, while an image that
// can't be decoded throws out of here. With a null model nothing is cached and each call loads the
// image again.
std::shared_ptr<Host::Material> BuildMaterial(API::Scene scene, unsigned index, const std::string& prefix,
                                              const std::string& folder, AssimpModel* model) {
    auto material = std::make_shared<Host::Material>("VertexLit");
    // For mesh "Mesh_Arm2" and material 0 called "Skin" this gives "Mesh_Arm2Skin_mat0".
    material->name = prefix + API::aiMaterial_GetName(scene, index) + "_mat" + std::to_string(index);
    API::aiMaterial_GetAmbient(scene, index); // read, not used: the host lights ambient itself
    material->SetColor("_Color", API::aiMaterial_GetDiffuse(scene, index));
    material->SetColor("_SpecColor", API::aiMaterial_GetSpecular(scene, index));
    material->SetColor("_EmissionColor", API::aiMaterial_GetEmissive(scene, index));
    if (API::aiMaterial_GetTextureCount(scene, index, API::TextureType::Diffuse) == 0) return material;
    std::string relative = API::aiMaterial_GetTexture(scene, index, 0, API::TextureType::Diffuse);
    std::string path = AssimpHelper::FindValidTextureFilePath(folder, relative);
    if (path.empty()) return material;
    std::shared_ptr<Host::Texture2D> texture;
    if (model) {
        // The key is the path that was found, not the one written in the model, so different
        // spellings that lead to the same path share one texture.
        auto cached = model->textureCache.find(path);
        if (cached != model->textureCache.end()) texture = cached->second;
    }
    if (!texture) {
        texture = AssimpHelper::LoadImageIntoTexture(path);
        if (model && texture) model->textureCache[path] = texture;
    }
    if (texture) material->SetTexture("_MainTex", texture);
    return material;
}

// Copies the node tree into bones, parents before children, so BoneList is in depth-first order.
// The slot is the place that owns the new bone: RootBone for the root, an entry of the parent's
// Children below it.
void WalkNodes(API::Node node, AssimpBone* parent, AssimpModel& model, std::shared_ptr<AssimpBone>& slot,
               int depth) {
    if (!node) return;
    // Bounds the recursion, so a very deep node tree ends in an import error and not in an
    // exhausted stack.
    if (depth > 1024) throw ModelImportError("the node tree is deeper than 1024 levels");
    auto bone = std::make_shared<AssimpBone>();
    // Read before the push below, so a named bone's index is its own place. After two named bones,
    // an unnamed one gets 2 and so does the next named one.
    bone->BoneIndex = int(model.BoneList.size());
    bone->Name = API::aiNode_GetName(node);
    bone->Position = API::aiNode_GetPosition(node);
    bone->Orientation = API::aiNode_GetRotation(node);
    bone->IDPtr = node;
    bone->parent = parent;
    std::string parentPath = parent ? parent->Path : "";
    if (!bone->Name.empty()) {
        model.BoneList.push_back(bone);
        model.BoneNames.push_back(bone->Name);
        // Under a parent with Path "Root/", a bone "Hip" gets "Root/Hip/".
        bone->Path = parentPath + bone->Name + "/";
    } else {
        bone->Path = parentPath;
    }
    // Stored before the recursion, so the bone has an owner while its children take a raw parent
    // pointer to it.
    slot = bone;
    unsigned children = API::aiNode_GetNumChildren(node);
    // Sized once up front, because each child call holds a reference into this vector and growing
    // it later would invalidate that reference.
    bone->Children.resize(children);
    for (unsigned i = 0; i < children; ++i)
        WalkNodes(API::aiNode_GetChild(node, i), bone.get(), model, bone->Children[i], depth + 1);
    // A null child node returns at once and leaves its slot empty; those slots are removed so that
    // walks over Children need no null check.
    std::erase(bone->Children, nullptr);
}

// Each mesh's placement: the transforms from below the root node down to the first node using it.
void PlaceMeshes(API::Node node, const Host::Matrix4x4& above, std::vector<bool>& placed,
                 std::shared_ptr<AssimpMesh>* meshes, int depth) {
    if (!node || depth > 1024) return;
    // The root's own transform is left out. For root, A, B a mesh on B gets A * B, and a mesh on
    // the root gets the identity.
    const Host::Matrix4x4 here =
        depth == 0 ? Host::Matrix4x4(1.0f) : above * API::aiNode_GetTransformation(node);
    for (unsigned i = 0; i < API::aiNode_GetNumMeshReferenced(node); ++i) {
        unsigned m = API::aiNode_GetMeshIndexReferenced(node, i);
        // The first node in depth-first order wins; further nodes that use the same mesh don't
        // change its placement, and indices past the mesh count are skipped.
        if (m >= placed.size() || placed[m]) continue;
        placed[m] = true;
        meshes[m]->NodeTransform = here;
    }
    for (unsigned i = 0; i < API::aiNode_GetNumChildren(node); ++i)
        PlaceMeshes(API::aiNode_GetChild(node, i), here, placed, meshes, depth + 1);
}

// Splits interleaved key values into one curve per component, named like "localPosition.x". values
// must hold times.size() * components floats.
void AddCurves(Host::AnimationClip& clip, const std::string& path, const char* property, int components,
               const std::vector<float>& times, const std::vector<float>& values) {
    static const char* const AXES = "xyzw";
    for (int c = 0; c < components; ++c) {
        Host::AnimationCurve curve;
        // With 3 components, the y value (c = 1) of key 2 sits at 2 * 3 + 1 = 7.
        for (size_t k = 0; k < times.size(); ++k)
            curve.AddKey(times[k], values[k * size_t(components) + size_t(c)]);
        clip.SetCurve(path, std::string(property) + "." + AXES[c], std::move(curve));
    }
}
} // namespace

// ---- scene ----

AssimpAPI::Scene AssimpHelper::OpenAssimpScene(const std::string& filepath) {
    // Runs ahead of the importer, so a file refused here by an exception never reaches it.
    DeclaredSizeCheck::Check(filepath);
    API::PropertyStore store = API::aiCreatePropertyStore();
    API::aiSetImportPropertyFloat(store, API::MaxSmoothingAngleProperty, API::MaxSmoothingAngle);
    API::aiSetImportPropertyInteger(store, API::MaxBoneWeightsProperty, API::MaxBoneWeights);
    // The file's structures are checked before any clean-up step reads them: the steps assume
    // well-formed data and stop the process on some broken files.
    API::Scene scene = API::aiImportFileWithProperties(filepath, API::ValidateDataStructure, store);
    // Only the import call takes the store, and releasing it here, ahead of the throw below, frees
    // it on failure too.
    API::aiReleasePropertyStore(store);
    // A failing step has already released the scene and gives null, so the error branch has
    // nothing left to release.
    if (scene) scene = API::aiApplyPostProcessing(scene, API::ImportFlags);
    if (!scene) {
        std::string why = API::aiGetErrorString();
        throw ModelImportError("Assimp could not open this file for import: " + filepath +
                               (why.empty() ? "" : " (" + why + ")"));
    }
    return scene;
}

// Bones keep node pointers of this scene in IDPtr; they must not be followed once the scene is
// released.
void AssimpHelper::CloseAssimpScene(AssimpAPI::Scene scene) {
    API::aiReleaseImport(scene);
}

// ---- meshes and materials ----

void AssimpHelper::LoadAssetMeshes(AssimpAPI::Scene scene, AssimpModel& model, const std::string& FilePath) {
    const unsigned meshes = API::aiScene_GetNumMeshes(scene);
    // MeshList may already hold meshes, so scene mesh m lands at first + m while its MeshIndex
    // stays m.
    const size_t first = model.MeshList.size();
    for (unsigned m = 0; m < meshes; ++m) {
        auto mesh = std::make_shared<AssimpMesh>();
        mesh->Name = "Mesh_" + API::aiMesh_GetName(scene, m) + std::to_string(m);
        mesh->MeshIndex = int(m);
        const bool normals = API::aiMesh_HasNormals(scene, m);
        const bool uvs = API::aiMesh_HasTextureCoords(scene, m, 0);
        const bool faces = API::aiMesh_HasFaces(scene, m);
        const bool tangents = API::aiMesh_HasTangentsAndBitangents(scene, m);
        const bool colours = API::aiMesh_HasVertexColors(scene, m, 0);
        // Needs Name and MeshIndex, which are set above: the index finds the material and the name
        // becomes its prefix.
        LoadMeshMaterial(scene, FilePath, *mesh, &model);

        const unsigned vertices = API::aiMesh_GetNumVertices(scene, m);
        mesh->Positions.reserve(vertices);
        mesh->Normals.reserve(vertices);
        mesh->Tangents.reserve(vertices);
        mesh->UVcoords.reserve(vertices);
        mesh->Colors.reserve(vertices);
        for (unsigned v = 0; v < vertices; ++v) {
            mesh->Positions.push_back(API::aiMesh_Vertex(scene, m, v));
            mesh->Colors.push_back(colours ? API::aiMesh_Color(scene, m, v, 0) : Host::Color{1, 1, 1, 1});
            Host::Vector3 n = normals ? API::aiMesh_Normal(scene, m, v) : Host::Vector3(0);
            mesh->Normals.push_back(n);
            Host::Vector3 uv = uvs ? API::aiMesh_TextureCoord(scene, m, v, 0) : Host::Vector3(0);
            mesh->UVcoords.emplace_back(uv.x, uv.y);
            if (tangents) {
                Host::Vector3 t = API::aiMesh_Tangent(scene, m, v), b = API::aiMesh_Bitangent(scene, m, v);
                // The sign tells which side the bitangent lies on. With n = (0,0,1) and t =
                // (1,0,0) the cross product is (0,1,0), so b = (0,1,0) gives 1 and b = (0,-1,0)
                // gives -1.
                float w = glm::dot(glm::cross(n, t), b) > 0 ? 1.0f : -1.0f;
                mesh->Tangents.emplace_back(t, w);
            } else {
                mesh->Tangents.emplace_back(0.0f);
            }
        }
        if (faces) {
            const unsigned count = API::aiMesh_GetNumFaces(scene, m);
            mesh->TriangleIndexList.reserve(size_t(count) * 3);
            for (unsigned f = 0; f < count; ++f) {
                // Points and lines have one or two indices and can't form a triangle; ImportFlags
                // includes Triangulate, so larger polygons arrive here already split.
                if (API::aiMesh_GetNumIndicesPerFace(scene, m, f) < 3) continue;
                for (unsigned c = 0; c < 3; ++c)
                    mesh->TriangleIndexList.push_back(API::aiMesh_Indice(scene, m, f, c));
            }
        }
        model.MeshList.push_back(std::move(mesh));
    }
    std::vector<bool> placed(meshes, false);
    // Comes after the loop because push_back may move the list's storage, which would leave this
    // pointer stale.
    PlaceMeshes(API::aiScene_GetRootNode(scene), Host::Matrix4x4(1.0f), placed, model.MeshList.data() + first,
                0);
}

void AssimpHelper::LoadMeshMaterial(AssimpAPI::Scene scene, const std::string& filepath, AssimpMesh& mesh,
                                    AssimpModel* model) {
    // A mesh without a usable material index keeps its material member as it was; this is not an
    // error.
    if (mesh.MeshIndex < 0 || !API::aiScene_HasMaterials(scene)) return;
    unsigned index = API::aiMesh_GetMaterialIndex(scene, unsigned(mesh.MeshIndex));
    if (index >= API::aiScene_GetNumMaterials(scene)) return;
    mesh.material = BuildMaterial(scene, index, mesh.Name, FolderOf(filepath), model);
}

std::vector<std::shared_ptr<Host::Material>> AssimpHelper::LoadAssetMaterials(const std::string& filepath,
                                                                              AssimpAPI::Scene scene,
                                                                              const std::string& AssetName) {
    std::vector<std::shared_ptr<Host::Material>> out;
    const unsigned count = API::aiScene_GetNumMaterials(scene);
    // The null model turns texture sharing off here, so two materials with the same image each get
    // their own texture.
    for (unsigned i = 0; i < count; ++i)
        out.push_back(BuildMaterial(scene, i, AssetName, FolderOf(filepath), nullptr));
    return out;
}

// ---- skeleton, weights, animations ----

void AssimpHelper::LoadAssetSkeleton(AssimpAPI::Scene scene, AssimpModel& model) {
    API::Node root = API::aiScene_GetRootNode(scene);
    if (!root) return;
    WalkNodes(root, nullptr, model, model.RootBone, 0);

    for (auto& mesh : model.MeshList) {
        const unsigned bones = API::aiMesh_GetNumBones(scene, unsigned(mesh->MeshIndex));
        for (unsigned b = 0; b < bones; ++b) {
            auto bone =
                FindJointByName(model.BoneList, API::aiMesh_GetBoneName(scene, unsigned(mesh->MeshIndex), b));
            // Mesh bones with no matching node are skipped, so a place in LocalBoneList need not
            // equal the importer's bone number.
            if (bone) mesh->LocalBoneList.push_back(bone);
        }
    }
    if (model.BoneList.empty())
        throw ModelImportError("the scene has no named node to build a skeleton from");
    // The holder has to be set first, since the root bone has no parent whose object the spheres
    // could go under.
    model.RootBone->SetHolder(model.SkeletonRoot.get());
    model.RootBone->RegenerateTransformRecursively();
}

void AssimpHelper::LoadVertexAnimationWeights(AssimpAPI::Scene scene, AssimpModel& model) {
    bool any = false;
    for (auto& mesh : model.MeshList)
        any = any || API::aiMesh_HasBones(scene, unsigned(mesh->MeshIndex));
    // A model with no bones at all gets no weight lists; as soon as one mesh has bones, every mesh
    // gets a list as long as its Positions.
    if (!any) return;
    for (auto& mesh : model.MeshList) {
        const unsigned m = unsigned(mesh->MeshIndex);
        mesh->BoneWeightsList.assign(mesh->Positions.size(), Host::BoneWeight{});
        const unsigned bones = API::aiMesh_GetNumBones(scene, m);
        for (unsigned b = 0; b < bones; ++b) {
            auto bone = FindJointByName(model.BoneList, API::aiMesh_GetBoneName(scene, m, b));
            if (!bone) continue;
            const unsigned weights = API::aiMesh_GetNumBoneWeights(scene, m, b);
            for (unsigned w = 0; w < weights; ++w) {
                unsigned vertex = API::aiMesh_GetBoneVertexId(scene, m, b, w);
                if (vertex >= mesh->BoneWeightsList.size()) continue;
                Host::BoneWeight& slot = mesh->BoneWeightsList[vertex];
                // A weight of 0 marks a free slot. Influences fill the four slots in the order the
                // bones are listed, and a fifth finds no room and is dropped.
                for (int s = 0; s < 4; ++s)
                    if (slot.weight[s] == 0) {
                        slot.weight[s] = API::aiMesh_GetBoneWeight(scene, m, b, w);
                        // Stores the bone's place in the model's BoneList, not its number within
                        // the mesh.
                        slot.boneIndex[s] = bone->BoneIndex;
                        break;
                    }
            }
        }
        for (auto& slot : mesh->BoneWeightsList) {
            float sum = 0;
            for (float w : slot.weight)
                sum += w * w;
            // Vertices that no bone touches stay at zero; going on would divide by zero.
            if (sum == 0) continue;
            float length = std::sqrt(sum);
            for (float& w : slot.weight)
                w /= length;
        }
    }
}

// Makes one looping clip per scene animation, with curves addressed by bone path. Clips listed
// from an earlier call are cleared from the model, and an existing player on SceneRoot is reused.
void AssimpHelper::LoadAssetAnimations(AssimpAPI::Scene scene, AssimpModel& model) {
    if (!API::aiScene_HasAnimation(scene) || !model.SceneRoot) return;
    model.AnimationClips.clear();
    auto* player = model.SceneRoot->GetComponent<Host::AnimationPlayer>();
    if (!player) player = model.SceneRoot->AddComponent<Host::AnimationPlayer>();
    const std::string skeleton = model.SkeletonRoot ? model.SkeletonRoot->name() : model.AssetName + "_Bones";
    const unsigned animations = API::aiScene_GetNumAnimations(scene);
    for (unsigned a = 0; a < animations; ++a) {
        auto clip = std::make_shared<Host::AnimationClip>();
        clip->name = model.AssetName + "_" + API::aiAnim_GetName(scene, a) + "_" + std::to_string(a);
        clip->wrapMode = Host::WrapMode::Loop;
        // Key times are divided by this, so a file that gives 0 is read at one tick per second. At
        // 24 ticks per second, a key at tick 48 lands at 2 seconds.
        const double ticks = std::max(API::aiAnim_GetTicksPerSecond(scene, a), 1.0);
        clip->frameRate = float(ticks);
        const unsigned channels = API::aiAnim_GetNumChannels(scene, a);
        for (unsigned c = 0; c < channels; ++c) {
            auto bone = FindJointByName(model.BoneList, API::aiAnim_GetChannelName(scene, a, c));
            // Channels for nodes that did not become named bones have no object to move and are
            // left out.
            if (!bone) continue;
            // The skeleton object sits above the bones, so its name goes first: "Man_Bones/" and
            // "Root/Hip/" give "Man_Bones/Root/Hip/".
            const std::string path = skeleton + "/" + bone->Path;
            std::vector<float> times, values;
            unsigned keys = API::aiAnim_GetNumScalingKeys(scene, a, c);
            for (unsigned k = 0; k < keys; ++k) {
                times.push_back(float(API::aiAnim_GetScalingFrame(scene, a, c, k) / ticks));
                Host::Vector3 v = API::aiAnim_GetScalingKey(scene, a, c, k);
                values.insert(values.end(), {v.x, v.y, v.z});
            }
            if (keys) AddCurves(*clip, path, "localScale", 3, times, values);
            // The buffers are shared by the three kinds of key, whose counts and times may differ,
            // so they are emptied between them.
            times.clear();
            values.clear();
            keys = API::aiAnim_GetNumPositionKeys(scene, a, c);
            for (unsigned k = 0; k < keys; ++k) {
                times.push_back(float(API::aiAnim_GetPositionFrame(scene, a, c, k) / ticks));
                Host::Vector3 v = API::aiAnim_GetPositionKey(scene, a, c, k);
                values.insert(values.end(), {v.x, v.y, v.z});
            }
            if (keys) AddCurves(*clip, path, "localPosition", 3, times, values);
            times.clear();
            values.clear();
            keys = API::aiAnim_GetNumRotationKeys(scene, a, c);
            for (unsigned k = 0; k < keys; ++k) {
                times.push_back(float(API::aiAnim_GetRotationFrame(scene, a, c, k) / ticks));
                Host::Quaternion q = API::aiAnim_GetRotationKey(scene, a, c, k);
                // The order must match the "xyzw" suffixes in AddCurves, with w last.
                values.insert(values.end(), {q.x, q.y, q.z, q.w});
            }
            if (keys) AddCurves(*clip, path, "localRotation", 4, times, values);
        }
        // Runs once per clip, after the rotation curves of all its channels are in place.
        clip->EnsureQuaternionContinuity();
        player->AddClip(clip, clip->name);
        // Each pass overwrites this, so the last animation ends up as the player's current clip.
        player->clip = clip;
        model.AnimationClips.push_back(clip);
    }
}

// ---- textures ----

std::string AssimpHelper::FindValidTextureFilePath(const std::string& rootpath,
                                                   const std::string& TextureRelativePath) {
    if (TextureRelativePath.empty()) return "";
    const std::string relative = Portable(SanitizeFilePathString(TextureRelativePath));
    const std::string name = FileNameOf(relative);
    const std::string candidates[] = {
        Join(rootpath, relative),
        Join(rootpath, name),
        (Host::Resources::ContentRoot() / name).string(),
    };
    // Exact names are tried in all three places before any other extension, so a true match in the
    // content root beats a converted copy beside the model.
    for (const std::string& c : candidates)
        if (IsFile(c)) return c;
    for (const std::string& c : candidates) {
        std::string found;
        if (SearchForAlternateTextureFileExtentions(c, found)) return found;
    }
    return "";
}

bool AssimpHelper::SearchForAlternateTextureFileExtentions(const std::string& TextureFilePath,
                                                           std::string& result) {
    result.clear();
    size_t slash = TextureFilePath.find_last_of('/');
    size_t dot = TextureFilePath.find_last_of('.');
    // A dot only counts after the last slash: "v1.2/skin" has no extension, and its stem stays
    // whole.
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string stem = hasExtension ? TextureFilePath.substr(0, dot) : TextureFilePath;
    for (const char* extension : ALTERNATE_EXTENSIONS) {
        std::string candidate = stem + extension;
        if (IsFile(candidate)) {
            result = candidate;
            return true;
        }
    }
    return false;
}

// Gives null when the file is missing but throws when a file of a type other than TGA can't be
// decoded, so callers can tell the two apart.
std::shared_ptr<Host::Texture2D> AssimpHelper::LoadImageIntoTexture(const std::string& FilePath) {
    if (!IsFile(FilePath)) return nullptr;
    std::string lower = FilePath;
    // Lower-casing lets ".TGA" take the TGA path as well; the unsigned char parameter is needed
    // because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::shared_ptr<Host::Texture2D> texture;
    if (lower.find(".tga") != std::string::npos) {
        texture = TGALoader::LoadTGA(FilePath);
    } else {
        std::ifstream in(FilePath, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto bitmap = Host::Bitmap::Decode(bytes.data(), bytes.size(), &error);
        if (!bitmap) throw ModelImportError("texture " + FilePath + " could not be decoded: " + error);
        texture = std::make_shared<Host::Texture2D>(std::move(*bitmap));
    }
    texture->name = FileNameOf(FilePath);
    return texture;
}

// ---- bones by name ----

std::shared_ptr<AssimpBone>
AssimpHelper::FindJointByName(const std::vector<std::shared_ptr<AssimpBone>>& JointList,
                              const std::string& jointName) {
    int i = FindJointIndexByName(JointList, jointName);
    return i < 0 ? nullptr : JointList[size_t(i)];
}

int AssimpHelper::FindJointIndexByName(const std::vector<std::shared_ptr<AssimpBone>>& JointList,
                                       const std::string& jointName) {
    // Names are compared exactly, and with duplicates the first entry wins, so a later bone of the
    // same name can't be reached by name.
    for (size_t i = 0; i < JointList.size(); ++i)
        if (JointList[i] && JointList[i]->Name == jointName) return int(i);
    return -1;
}

// ---- tangents ----

void AssimpHelper::TangentSolver(Host::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& normals = mesh.normals();
    const auto& indices = mesh.indices();
    const size_t n = positions.size();
    if (uv.size() != n || normals.size() != n) return;
    std::vector<Host::Vector3> sdir(n, Host::Vector3(0)), tdir(n, Host::Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t i1 = indices[i], i2 = indices[i + 1], i3 = indices[i + 2];
        const Host::Vector3 &v1 = positions[i1], &v2 = positions[i2], &v3 = positions[i3];
        const Host::Vector2 &w1 = uv[i1], &w2 = uv[i2], &w3 = uv[i3];
        float x1 = v2.x - v1.x, x2 = v3.x - v1.x, y1 = v2.y - v1.y, y2 = v3.y - v1.y, z1 = v2.z - v1.z,
              z2 = v3.z - v1.z;
        float s1 = w2.x - w1.x, s2 = w3.x - w1.x, t1 = w2.y - w1.y, t2 = w3.y - w1.y;
        // Twice the signed area of the triangle in texture space. Corners (0,0), (1,0), (0,1) give
        // 1 * 1 - 0 * 0 = 1; a mirrored mapping makes it negative.
        float d = s1 * t2 - s2 * t1;
        float r = d != 0 ? 1.0f / d : 0.0f; // a triangle without texture extent adds nothing
        // The direction in which u grows, with t below for v. For positions (0,0,0), (1,0,0),
        // (0,1,0) and the mapping above, s is (1,0,0) and t is (0,1,0).
        Host::Vector3 s((t2 * x1 - t1 * x2) * r, (t2 * y1 - t1 * y2) * r, (t2 * z1 - t1 * z2) * r);
        Host::Vector3 t((s1 * x2 - s2 * x1) * r, (s1 * y2 - s2 * y1) * r, (s1 * z2 - s2 * z1) * r);
        for (uint32_t v : {i1, i2, i3}) {
            sdir[v] += s;
            tdir[v] += t;
        }
    }
    std::vector<Host::Vector4> tangents(n);
    for (size_t a = 0; a < n; ++a) {
        Host::Vector3 normal = normals[a];
        float nl = glm::length(normal);
        normal = nl > 0 ? normal / nl : Host::Vector3(0);
        // Takes out the part along the normal, so the tangent lies in the surface even where
        // summed triangles tilt it.
        Host::Vector3 t = sdir[a] - normal * glm::dot(normal, sdir[a]);
        float tl = glm::length(t);
        // Opposite directions can cancel out, and unused vertices sum to nothing; both get a zero
        // tangent and no division by zero.
        t = tl > 0 ? t / tl : Host::Vector3(0);
        // Records mirroring: with normal (0,0,1), tangent (1,0,0) and tdir (0,1,0) the dot product
        // is 1 and w is 1. When u is mirrored the tangent becomes (-1,0,0) and w is -1.
        float w = glm::dot(glm::cross(normal, t), tdir[a]) < 0 ? -1.0f : 1.0f;
        tangents[a] = Host::Vector4(t, w);
    }
    mesh.SetTangents(std::move(tangents));
}

// ---- paths ----

std::string AssimpHelper::SanitizeFilePathString(const std::string& Fullfilepath) {
    std::string out;
    out.reserve(Fullfilepath.size());
    for (char c : Fullfilepath)
        if (static_cast<unsigned char>(c) >= 0x20) out += c; // NUL and control characters
    return out;
}

std::string AssimpHelper::FolderOf(const std::string& filepath) {
    size_t cut = filepath.find_last_of('/');
    // A bare file name has no folder and gives an empty string, which Join turns into a path
    // relative to the working directory.
    return cut == std::string::npos ? "" : filepath.substr(0, cut);
}

std::string AssimpHelper::AssetNameOf(const std::string& filepath) {
    // Only the last extension goes: "models/man.v2.fbx" gives "man.v2".
    return fs::path(FileNameOf(filepath)).stem().string();
}

} // namespace Halcyra
