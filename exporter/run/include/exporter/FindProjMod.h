#pragma once

#include "max/INode.h"
#include "max/IProjectionMod.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The interface of the first projection modifier on the node's derived-object
// chain (top of the stack first, then down through the base objects), or null.
IProjectionMod* FindProjMod(INode* node);

} // namespace Quorvel_3dsmax_sbm_exporter
