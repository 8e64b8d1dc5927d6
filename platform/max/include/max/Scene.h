#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IScene.h"
#include "INode.h"

namespace maxhost {

// The host's scene: a root node (no object, never hidden) and the node tree
// under it. It owns every node in it, and each node its object. The host
// program and tests build scenes with it and read them back.
class Scene : public IScene {
public:
    Scene();
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    INode* GetRootNode() { return root_.get(); }

    // A new node named `name` holding `object` (owned by the node from now
    // on; may be null), as the last child of `parent` (the root when null).
    INode* CreateNode(const std::wstring& name, Object* object = nullptr, INode* parent = nullptr);
    // Adds a node made elsewhere (an importer's) as the last child of `parent`
    // (the root when null).
    INode* AddNode(std::unique_ptr<INode> node, INode* parent = nullptr);
    // Deletes every node but the root.
    void Clear();

    // Every node but the root, depth first, parents before children.
    std::vector<INode*> Nodes();
    // The first such node named `name`, or null.
    INode* FindNode(const std::wstring& name);
    // `name` when no node bears it, else name + "001", "002", ... (the first
    // free one).
    std::wstring UniqueName(const std::wstring& name);

    int EnumTree(ITreeEnumProc* proc, bool includeRoot = false, bool includeHidden = true) override;

private:
    std::unique_ptr<INode> root_;
};

} // namespace maxhost
