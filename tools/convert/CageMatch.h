#pragma once

#include <string>

#include <assimp/mesh.h>

namespace sbm_convert {

// Why a mesh of a cage file cannot be the cage of a model's mesh, or "" when
// it can: the cage must have the same vertices (by number) and the same
// faces, corner for corner, only at other positions.
std::string CageMismatch(const aiMesh& mesh, const aiMesh& cage);

} // namespace sbm_convert
