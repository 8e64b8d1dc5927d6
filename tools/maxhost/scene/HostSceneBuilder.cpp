// File scene -> host nodes.
#include <string>
#include <utility>
#include <vector>

#include <assimp/scene.h>

#include "AxisConversion.h"
#include "MeshConversion.h"
#include "maxscene/AssimpScene.h"
#include "max/NonMeshObject.h"
#include "max/Scene.h"
#include "quorvel/sdk/Utils.h"

namespace maxscene {

namespace {

// File names are UTF-8; a name that is not keeps its ASCII characters.
std::wstring HostName(const aiString& name) {
    try {
        return QuorvelC_SDK_106::Utils::toUNICODE(name.C_Str());
    } catch (...) {
        std::wstring out;
        for (const char* c = name.C_Str(); *c != 0; ++c) out += (static_cast<unsigned char>(*c) < 0x80) ? wchar_t(*c) : L'?';
        return out;
    }
}

std::wstring MeshNodeName(const aiNode& node, const aiMesh& mesh, unsigned index) {
    if (mesh.mName.length > 0) return HostName(mesh.mName);
    return HostName(node.mName) + L"_" + std::to_wstring(index + 1);
}

// A light or camera object for a node that the file names as one, or null.
Object* NonMeshObjectFor(const aiScene& file, const aiNode& node) {
    for (unsigned i = 0; i < file.mNumLights && file.mLights != nullptr; ++i)
        if (file.mLights[i] != nullptr && file.mLights[i]->mName == node.mName) return NonMeshObject::NewLight();
    for (unsigned i = 0; i < file.mNumCameras && file.mCameras != nullptr; ++i)
        if (file.mCameras[i] != nullptr && file.mCameras[i]->mName == node.mName) return NonMeshObject::NewCamera();
    return nullptr;
}

// A file node under construction: the host parent its nodes go under and its
// world transform in the file's axes.
struct Pending {
    const aiNode* node;
    INode* parent;
    aiMatrix4x4 parentWorld;
};

} // namespace

void AddToHostScene(const aiScene& file, maxhost::Scene& scene) {
    if (file.mRootNode == nullptr) return;
    // The file's root is the scene root: its meshes and children become
    // top-level nodes, its transform goes into their world transforms.
    std::vector<Pending> stack{{file.mRootNode, nullptr, aiMatrix4x4()}};
    constexpr std::size_t kMaxNodes = 1u << 24;
    std::size_t visited = 0;
    while (!stack.empty() && visited++ < kMaxNodes) {
        const Pending item = stack.back();
        stack.pop_back();
        const aiNode& node = *item.node;
        const aiMatrix4x4 world = item.parentWorld * node.mTransformation;
        const Matrix3 tm = ToHost(world);
        const bool isRoot = item.node == file.mRootNode;

        std::vector<std::pair<unsigned, Object*>> objects;
        for (unsigned i = 0; i < node.mNumMeshes && node.mMeshes != nullptr; ++i) {
            const unsigned m = node.mMeshes[i];
            if (m >= file.mNumMeshes || file.mMeshes == nullptr || file.mMeshes[m] == nullptr) continue;
            if (Object* object = ConvertMesh(*file.mMeshes[m])) objects.emplace_back(m, object);
        }
        INode* host = item.parent;
        if (!isRoot) {
            Object* own = objects.size() == 1 ? objects.front().second
                          : objects.empty()   ? NonMeshObjectFor(file, node)
                                              : nullptr;
            host = scene.CreateNode(HostName(node.mName), own, item.parent);
            host->SetNodeTM(0, tm);
            if (own != nullptr) objects.clear();
        }
        for (const auto& [m, object] : objects) {
            INode* child = scene.CreateNode(isRoot && objects.size() == 1 ? HostName(node.mName)
                                                                          : MeshNodeName(node, *file.mMeshes[m], m),
                                            object, host);
            child->SetNodeTM(0, tm);
        }
        // Children in their order: push them last first.
        for (unsigned i = node.mNumChildren; i-- > 0;)
            if (node.mChildren != nullptr && node.mChildren[i] != nullptr) stack.push_back({node.mChildren[i], host, world});
    }
}

} // namespace maxscene
