/*
 * Holds a tree of nodes under one root, which takes each new node that names no parent. Nodes,
 * FindNode and UniqueName work on a flat list gathered anew at each call, parents before children
 * and without the root, while EnumTree walks the tree itself. Adding a node does not check its
 * name, so names can repeat, and FindNode then returns the first in that order.
 */
#include "max/Scene.h"

#include <cwchar>

namespace maxhost {

namespace {

// Depth first, parent before children; false when the callback aborted.
bool Walk(INode* node, ITreeEnumProc* proc, bool visit, bool includeHidden) {
    // A hidden node is kept from the callback, but its children are still walked.
    if (visit && (includeHidden || node->IsHidden() == 0)) {
        const int answer = proc->callback(node);
        if (answer == TREE_ABORT) return false;
        // Cuts off this subtree only; true lets the walk go on with the siblings.
        if (answer == TREE_IGNORECHILDREN) return true;
    }
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        if (!Walk(node->GetChildNode(i), proc, true, includeHidden)) return false;
    return true;
}

void Collect(INode* node, std::vector<INode*>& out) {
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        out.push_back(node->GetChildNode(i));
        Collect(node->GetChildNode(i), out);
    }
}

} // namespace

Scene::Scene() : root_(new INode()) {
    root_->SetName(L"Scene Root");
}

Scene::~Scene() = default;

INode* Scene::CreateNode(const std::wstring& name, Object* object, INode* parent) {
    std::unique_ptr<INode> node(new INode());
    node->SetName(name.c_str());
    node->SetObjectRef(object);
    return AddNode(std::move(node), parent);
}

INode* Scene::AddNode(std::unique_ptr<INode> node, INode* parent) {
    if (!node) return nullptr;
    return (parent != nullptr ? parent : root_.get())->AttachChild(std::move(node));
}

void Scene::Clear() {
    root_.reset(new INode());
    root_->SetName(L"Scene Root");
}

std::vector<INode*> Scene::Nodes() {
    std::vector<INode*> out;
    Collect(root_.get(), out);
    return out;
}

INode* Scene::FindNode(const std::wstring& name) {
    for (INode* node : Nodes())
        if (name == node->GetName()) return node;
    return nullptr;
}

std::wstring Scene::UniqueName(const std::wstring& name) {
    if (FindNode(name) == nullptr) return name;
    // A taken "Box" is tried as "Box001", "Box002" and so on; from 1000 the number simply grows to
    // four digits.
    for (int n = 1;; ++n) {
        wchar_t digits[16];
        std::swprintf(digits, 16, L"%03d", n);
        const std::wstring candidate = name + digits;
        if (FindNode(candidate) == nullptr) return candidate;
    }
}

int Scene::EnumTree(ITreeEnumProc* proc, bool includeRoot, bool includeHidden) {
    if (proc == nullptr) return 1;
    return Walk(root_.get(), proc, includeRoot, includeHidden) ? 1 : 0;
}

} // namespace maxhost
