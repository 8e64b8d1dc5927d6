/*
 * Writes the host scene to a file through an assimp scene built for the purpose. WriteSceneFile
 * settles the format from the path, MakeFileScene has Builder walk the host nodes from the root,
 * and the result goes to scenefiles::WriteScene. Each host node becomes a file node with a
 * transform relative to its parent, and its mesh, if it has one, joins a shared list that the
 * nodes index. Failures come back as error text.
 */
#include <algorithm>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include <assimp/material.h>
#include <assimp/scene.h>

#include "AxisConversion.h"
#include "MeshExtraction.h"
#include "maxscene/AssimpScene.h"
#include "maxscene/SceneFiles.h"
#include "max/Scene.h"
#include "max/TriObject.h"
#include "quorvel/sdk/Utils.h"
#include "scenefiles/SceneFormats.h"
#include "scenefiles/SceneWriter.h"

namespace maxscene {

namespace {

// A name that can't be converted to UTF-8 becomes "node" instead of failing the write.
aiString FileName(const MCHAR* name) {
    try {
        return aiString(QuorvelC_SDK_106::Utils::toUTF8(name));
    } catch (...) {
        return aiString("node");
    }
}

// Hands the pointers over to a new[] array of the kind aiScene and aiNode free themselves. The
// vector is cleared so that its former holder, such as Builder, doesn't delete the same items
// again.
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
    // The conversion may answer the object itself, which belongs to the node; only a separate
    // result is deleted, and only after its mesh has been extracted.
    if (converted != object) delete converted;
    if (mesh != nullptr) mesh->mName = FileName(node->GetName());
    return mesh;
}

// Owns the meshes until MakeFileScene moves them into the scene; the destructor frees those still
// here when an exception cuts the build short.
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
        // Local transform = inverse parent world * world: a node at x = 15 under a parent at x =
        // 10 gets a translation of 5. Inverse() changes the matrix it is called on, hence the
        // copy.
        out->mTransformation = aiMatrix4x4(parentWorld).Inverse() * world;
        if (!node->IsRootNode()) {
            if (aiMesh* mesh = NodeMesh(node)) {
                out->mNumMeshes = 1;
                // The mesh's index is the list size before it is added, so this must come before
                // the push_back.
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

// Lists only formats that don't use the kSbm writer and for which NotWritten gives no text.
std::vector<std::string> WritableSceneExtensions() {
    std::vector<std::string> out;
    for (const scenefiles::SceneFormat& f : scenefiles::WrittenFormats())
        if (f.writer != scenefiles::Writer::kSbm && scenefiles::NotWritten(f).empty()) out.emplace_back(f.name);
    return out;
}

// Answers null when no node yields a mesh; the node tree built so far is then freed with `out`.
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

std::string WriteSceneFile(const std::string& path, maxhost::Scene& scene, QuorvelC_SDK_106::IProgressCallback* progress) {
    try {
        // Checked before the scene is built, so an unsuitable path fails without evaluating any
        // node.
        const scenefiles::SceneFormat* format = scenefiles::FormatOfPath(path);
        if (format == nullptr || format->writer == scenefiles::Writer::kSbm)
            return "cannot write " + path + ": not a kind of scene file the host writes (known: " +
                   scenefiles::FormatNames(false) + ")";
        std::unique_ptr<aiScene> file = MakeFileScene(scene);
        if (!file) return "cannot write " + path + ": the scene holds no mesh to write";
        return scenefiles::WriteScene(*file, *format, path, {}, progress);
    } catch (const std::bad_alloc&) {
        return "cannot write " + path + ": not enough memory";
    } catch (const std::exception& e) {
        return "cannot write " + path + ": " + e.what();
    }
}

} // namespace maxscene
