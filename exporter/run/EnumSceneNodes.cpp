/*
 * Gathers the nodes to export, either as the callback of a scene walk or straight from a given
 * list.
 */
#include "exporter/EnumSceneNodes.h"

#include "max/INode.h"

namespace Quorvel_3dsmax_sbm_exporter {

EnumSceneNodes::EnumSceneNodes(QuorvelC_SDK_106::IHost* h, const wchar_t* geomName)
    : geometry(std::make_unique<QuorvelC_SDK_106::HostGeometry>(h, geomName)) {}

EnumSceneNodes::~EnumSceneNodes() = default;

int EnumSceneNodes::callback(INode* node) {
    // Skipping a hidden node still continues the walk, so its visible children can be collected.
    if (node == nullptr || node->IsHidden(0, FALSE) != 0) return TREE_CONTINUE;
    if (!selectionOnly || node->Selected() != 0) nodes.Append(1, &node);
    return TREE_CONTINUE;
}

void EnumSceneNodes::Init(const INodeTab* nlist) {
    // A given list is taken whole, without the hidden or selected tests.
    selectionOnly = true;
    nodes.ZeroCount();
    if (nlist != nullptr && nlist->Count() > 0) nodes.Append(nlist->Count(), nlist->Addr(0));
}

} // namespace Quorvel_3dsmax_sbm_exporter
