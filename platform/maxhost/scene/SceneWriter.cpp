#include <algorithm>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include "AtomicOutput.h"
#include "AxisConversion.h"
#include "MeshExtraction.h"
#include "SingleMeshScene.h"
#include "maxscene/AssimpScene.h"
#include "maxscene/SceneFiles.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/sdk/Utils.h"

namespace maxscene {

namespace {

// The formats written, by file extension; a PLY file holds one mesh, so the
// scene goes into it as one mesh in world space.
struct WriteFormat {
    const char* extension;
    const char* exporterId;
    bool oneMesh;
};
constexpr WriteFormat kWriteFormats[] = {
    {"obj", "obj", false},  {"gltf", "gltf2", false}, {"glb", "glb2", false},
    {"ply", "ply", true},  {"fbx", "fbxa", false},   {"dae", "collada", false},
};

const WriteFormat* FormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const WriteFormat& f : kWriteFormats)
        if (ext == f.extension) return &f;
    return nullptr;
}

aiString FileName(const MCHAR* name) {
    try {
        return aiString(QuorvelC_SDK_106::Utils::toUTF8(name));
    } catch (...) {
        return aiString("node");
    }
}

template <class T> T** Array(std::vector<T*>& items) {
    T** out = new T*[items.size()];
    std::copy(items.begin(), items.end(), out);
    items.clear();
    return out;
}

// The node's geometry as a file mesh, or null.
aiMesh* NodeMesh(INode* node) {
    Object* object = node->EvalWorldState(0).obj;
    if (object == nullptr || object->CanConvertToType(kTriObjectClassID) == 0) return nullptr;
    Object* converted = object->ConvertToType(0, kTriObjectClassID);
    auto* tri = dynamic_cast<TriObject*>(converted);
    aiMesh* mesh = tri != nullptr ? ExtractMesh(tri->GetMesh()) : nullptr;
    if (converted != object) delete converted;
    if (mesh != nullptr) mesh->mName = FileName(node->GetName());
    return mesh;
}

struct Builder {
    std::vector<aiMesh*> meshes;

    ~Builder() {
        for (aiMesh* m : meshes) delete m;
    }

    // The file node for host node `node` and its subtree; parentWorld is the
    // parent's world transform in file axes.
    aiNode* Build(INode* node, const aiMatrix4x4& parentWorld) {
        auto* out = new aiNode(node->IsRootNode() ? std::string("Scene Root") : std::string(FileName(node->GetName()).C_Str()));
        const aiMatrix4x4 world = node->IsRootNode() ? aiMatrix4x4() : ToFile(node->GetNodeTM(0));
        out->mTransformation = aiMatrix4x4(parentWorld).Inverse() * world;
        if (!node->IsRootNode()) {
            if (aiMesh* mesh = NodeMesh(node)) {
                out->mNumMeshes = 1;
                out->mMeshes = new unsigned[1]{static_cast<unsigned>(meshes.size())};
                meshes.push_back(mesh);
            }
        }
        std::vector<aiNode*> children;
        for (int i = 0; i < node->NumberOfChildren(); ++i) {
            children.push_back(Build(node->GetChildNode(i), world));
            children.back()->mParent = out;
        }
        if (!children.empty()) {
            out->mNumChildren = static_cast<unsigned>(children.size());
            out->mChildren = Array(children);
        }
        return out;
    }
};

} // namespace

std::vector<std::string> WritableSceneExtensions() {
    std::vector<std::string> out;
    for (const WriteFormat& f : kWriteFormats) out.emplace_back(f.extension);
    return out;
}

std::unique_ptr<aiScene> MakeFileScene(maxhost::Scene& scene) {
    Builder builder;
    auto out = std::make_unique<aiScene>();
    out->mRootNode = builder.Build(scene.GetRootNode(), aiMatrix4x4());
    if (builder.meshes.empty()) return nullptr;
    out->mNumMeshes = static_cast<unsigned>(builder.meshes.size());
    out->mMeshes = Array(builder.meshes);
    // Every format needs a material.
    out->mNumMaterials = 1;
    out->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    const aiString name("default");
    out->mMaterials[0]->AddProperty(&name, AI_MATKEY_NAME);
    return out;
}

std::string WriteSceneFile(const std::string& path, maxhost::Scene& scene, QuorvelC_SDK_106::IProgressCallback*) {
    try {
        const WriteFormat* format = FormatOf(path);
        if (format == nullptr) {
            std::string known;
            for (const WriteFormat& f : kWriteFormats) {
                if (!known.empty()) known += ", ";
                known += f.extension;
            }
            return path + ": cannot write this kind of file (known: " + known + ")";
        }
        std::unique_ptr<aiScene> file = MakeFileScene(scene);
        if (!file) return path + ": the scene holds no mesh to write";
        if (format->oneMesh) file = SingleMeshScene(*file);
        return WriteAtomically(path, [&](const std::string& scratch) -> std::string {
            Assimp::Exporter exporter;
            if (exporter.Export(file.get(), format->exporterId, scratch) != AI_SUCCESS)
                return path + ": " + exporter.GetErrorString();
            return "";
        });
    } catch (const std::bad_alloc&) {
        return path + ": out of memory";
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    }
}

} // namespace maxscene
