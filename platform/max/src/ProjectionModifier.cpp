/*
 * Keeps one cage record per node and gives it out through the projection interface.
 */
#include "max/IProjectionMod.h"

ProjectionModifier::~ProjectionModifier() = default;

BaseInterface* ProjectionModifier::GetInterface(Interface_ID id) {
    if (id == kProjectionModInterfaceID) return static_cast<IProjectionMod*>(this);
    return Modifier::GetInterface(id);
}

IProjectionModData* ProjectionModifier::GetProjectionModData(INode* node) {
    const auto it = data_.find(node);
    return it != data_.end() ? &it->second : nullptr;
}

void ProjectionModifier::SetCage(INode* node, ObjectWrapper cage) {
    // emplace leaves an existing entry alone, so the old record must go first.
    data_.erase(node);
    data_.emplace(node, NodeData(std::move(cage)));
}
