/*
 * Lets a node be built first and handed to the scene later. CreateNode returns a wrapper that owns
 * its INode; AddNodeToScene moves the INode into the scene and records the wrapper in added_.
 * After the move node_ still points at the same INode, which the wrapper's setters go through.
 */
#include "max/ImpInterface.h"

#include "max/CoreInterface.h"
#include "max/Scene.h"

ImpNode::ImpNode() : owned_(new INode()), node_(owned_.get()) {}

ImpNode::~ImpNode() = default;

void ImpNode::Reference(Object* object) {
    node_->SetObjectRef(object);
}

void ImpNode::SetTransform(TimeValue t, const Matrix3& tm) {
    node_->SetNodeTM(t, tm);
}

void ImpNode::SetName(const MCHAR* name, bool exact) {
    node_->SetName(name);
    exactName_ = exact;
}

INode* ImpNode::GetINode() {
    return node_;
}

ImpInterface::ImpInterface(maxhost::Scene& scene) : scene_(scene) {}

ImpInterface::~ImpInterface() = default;

ImpNode* ImpInterface::CreateNode() {
    return new ImpNode();
}

void ImpInterface::AddNodeToScene(ImpNode* node) {
    // An empty owned_ means the node was added already, so a second call does nothing.
    if (node == nullptr || !node->owned_) return;
    // Renaming has to precede the move below, which empties owned_.
    if (!node->exactName_) node->owned_->SetName(scene_.UniqueName(node->owned_->GetName()).c_str());
    scene_.AddNode(std::move(node->owned_));
    added_.emplace_back(node);
}

void ImpInterface::RedrawViews() {
    maxhost::Core().RecordRedraw(maxhost::Core().GetTime(), REDRAW_NORMAL);
}
