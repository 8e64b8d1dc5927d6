#pragma once

#include <memory>
#include <vector>

#include "INode.h"

namespace maxhost { class Scene; }

// A node being made by an importer. Until it is added to the scene it owns
// its INode (and, once Reference was called, the object); deleting it then
// deletes both. After ImpInterface::AddNodeToScene the scene owns node and
// object, and the ImpNode stays valid (with nothing to own) until its
// ImpInterface is destroyed.
class ImpNode : public MaxHeapOperators {
public:
    ImpNode();
    virtual ~ImpNode();

    // The node shows `object` from now on (ownership passes to the node).
    virtual void Reference(Object* object);
    // Sets the node's world transform.
    virtual void SetTransform(TimeValue t, const Matrix3& tm);
    // Names the node. With `exact` true the name is kept as given even when
    // another node bears it; false lets the host add a number ("name001",
    // "name002", ...) to make it unique in the scene when it is added.
    virtual void SetName(const MCHAR* name, bool exact = true);
    virtual INode* GetINode();

private:
    friend class ImpInterface;
    std::unique_ptr<INode> owned_;
    INode* node_ = nullptr;
    bool exactName_ = true;
};

// What the host hands an importer: node creation in one scene.
class ImpInterface : public MaxHeapOperators {
public:
    explicit ImpInterface(maxhost::Scene& scene);
    virtual ~ImpInterface();

    // A new node, not yet in the scene; the caller may delete it or add it.
    virtual ImpNode* CreateNode();
    // Puts the node at the top level of the scene, which owns it from now on;
    // this ImpInterface keeps the ImpNode itself. Adding a node twice does
    // nothing more.
    virtual void AddNodeToScene(ImpNode* node);
    // Counts a viewport redraw (as Interface::RedrawViews).
    virtual void RedrawViews();

private:
    maxhost::Scene& scene_;
    std::vector<std::unique_ptr<ImpNode>> added_;
};
