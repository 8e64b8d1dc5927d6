#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"
#include "Interval.h"
#include "Matrix3.h"
#include "Object.h"

namespace maxhost { class Scene; }

// A scene node: a name, a world transform, hidden and selected states, a
// transform controller, an object reference and children. Nodes are made
// and owned by a maxhost::Scene (or by an ImpNode until it is added); a node
// owns its object, its controller and its children.
//
// Queries and setters may be called from any one thread at a time; nothing
// here depends on the calling thread.
class INode : public MaxHeapOperators {
public:
    ~INode();
    INode(const INode&) = delete;
    INode& operator=(const INode&) = delete;

    const MCHAR* GetName() const { return name_.c_str(); }
    void SetName(const MCHAR* name) { name_ = name != nullptr ? name : L""; }

    // Nonzero when the node is hidden. The flags (which kinds of hiding
    // count) and `forRenderer` are accepted; this host has one hidden state.
    int IsHidden(DWORD hiddenFlags = 0, BOOL forRenderer = FALSE) const;
    void Hide(bool hidden) { hidden_ = hidden; }
    // Nonzero when the node is selected.
    int Selected() const { return selected_ ? 1 : 0; }
    void Select(bool selected) { selected_ = selected; }
    // Nonzero when the node is the target of a camera or light (it holds no
    // geometry of its own but positions another node's aim). The exporter
    // skips such nodes.
    int IsTarget() const { return targetOf_ != nullptr ? 1 : 0; }

    // The object the node references (the top of its pipeline: a plain or a
    // derived object), or null. SetObjectRef takes ownership and deletes the
    // previous object.
    Object* GetObjectRef() { return object_.get(); }
    void SetObjectRef(Object* object);

    // The world state at time t: the object at the bottom of the derived-
    // object chain (modifiers leave geometry unchanged), or a null object.
    // `evalHidden` is accepted: hidden nodes are evaluated like any other.
    ObjectState EvalWorldState(TimeValue t, BOOL evalHidden = TRUE);

    // The transform controller (every node has one, kPRSControlClassID by
    // default). SetTMController takes ownership; null restores the default.
    Control* GetTMController() { return controller_.get(); }
    void SetTMController(Control* controller);

    // The node's world transform; the object sits at the node's pivot, so the
    // object transform after world-space modifiers is the same matrix. Values
    // do not change over time: `valid`, when given, becomes FOREVER.
    Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) const;
    void SetNodeTM(TimeValue t, const Matrix3& tm);
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) const;

    // Tree structure. The scene's root node has no parent and no object.
    INode* GetParentNode() const { return parent_; }
    int NumberOfChildren() const { return static_cast<int>(children_.size()); }
    INode* GetChildNode(int i) const;  // null out of range
    bool IsRootNode() const { return parent_ == nullptr; }

    // Makes `target` (a node of the same scene) the look-at target of this
    // camera or light node: target->IsTarget() becomes 1. Null clears it.
    void SetTarget(INode* target);
    INode* GetTarget() const { return target_; }

private:
    friend class maxhost::Scene;
    friend class ImpNode;
    INode();
    INode* AttachChild(std::unique_ptr<INode> child);
    std::unique_ptr<INode> DetachFromParent();

    std::wstring name_;
    bool hidden_ = false;
    bool selected_ = false;
    Matrix3 tm_;
    std::unique_ptr<Object> object_;
    std::unique_ptr<Control> controller_;
    INode* parent_ = nullptr;
    std::vector<std::unique_ptr<INode>> children_;
    INode* target_ = nullptr;
    INode* targetOf_ = nullptr;
};
