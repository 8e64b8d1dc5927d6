/*
 * Implements a scene node that owns its object, its transform controller and its children, while
 * parent and target links are plain pointers. Time arguments are ignored, so the node has a single
 * transform that is valid forever. Children enter through AttachChild and leave through
 * DetachFromParent, which hands ownership back to the caller.
 */
#include "max/INode.h"

#include "max/IDerivedObject.h"

INode::INode() : controller_(std::make_unique<Control>()) {}

INode::~INode() {
    // Both ends of the link are cut, so that neither the target nor the node aiming here keeps a
    // pointer to a destroyed node.
    SetTarget(nullptr);
    if (targetOf_ != nullptr) targetOf_->target_ = nullptr;
}

int INode::IsHidden(DWORD, BOOL) const {
    return hidden_ ? 1 : 0;
}

void INode::SetObjectRef(Object* object) {
    if (object != object_.get()) object_.reset(object);
}

// Modifiers are not applied: the state holds the object found beneath them.
ObjectState INode::EvalWorldState(TimeValue, BOOL) {
    Object* object = object_.get();
    if (object != nullptr && object->SuperClassID() == GEN_DERIVOB_CLASS_ID)
        object = static_cast<IDerivedObject*>(object)->FindBaseObject();
    return ObjectState(object);
}

void INode::SetTMController(Control* controller) {
    if (controller == controller_.get()) return;
    controller_.reset(controller != nullptr ? controller : new Control());
}

Matrix3 INode::GetNodeTM(TimeValue, Interval* valid) const {
    if (valid != nullptr) *valid = FOREVER;
    return tm_;
}

void INode::SetNodeTM(TimeValue, const Matrix3& tm) {
    tm_ = tm;
}

Matrix3 INode::GetObjTMAfterWSM(TimeValue t, Interval* valid) const {
    return GetNodeTM(t, valid);
}

INode* INode::GetChildNode(int i) const {
    if (i < 0 || i >= NumberOfChildren()) return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

void INode::SetTarget(INode* target) {
    if (target_ != nullptr) target_->targetOf_ = nullptr;
    target_ = target;
    if (target_ != nullptr) {
        // A node has at most one other aiming at it: if A aims at T and B then takes T, A's target
        // becomes null.
        if (target_->targetOf_ != nullptr) target_->targetOf_->target_ = nullptr;
        target_->targetOf_ = this;
    }
}

INode* INode::AttachChild(std::unique_ptr<INode> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

std::unique_ptr<INode> INode::DetachFromParent() {
    std::unique_ptr<INode> self;
    if (parent_ == nullptr) return self;
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership moves out before the erase, which would otherwise destroy this node.
            self = std::move(*it);
            siblings.erase(it);
            break;
        }
    }
    parent_ = nullptr;
    return self;
}
