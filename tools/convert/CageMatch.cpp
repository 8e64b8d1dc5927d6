/*
 * Compares two meshes by counts and then face by face, and words the first difference it meets as
 * a message. Positions are never compared, since they are what a cage may change.
 */
#include "convert/CageMatch.h"

namespace sbm_convert {

std::string CageMismatch(const aiMesh& mesh, const aiMesh& cage) {
    if (cage.mNumVertices != mesh.mNumVertices || cage.mNumFaces != mesh.mNumFaces)
        return "it has " + std::to_string(cage.mNumVertices) + " vertices and " + std::to_string(cage.mNumFaces) +
               " faces against " + std::to_string(mesh.mNumVertices) + " and " + std::to_string(mesh.mNumFaces);
    // Without faces the loop below does not run, so null arrays are tolerated then.
    if (cage.mNumFaces > 0 && (cage.mFaces == nullptr || cage.mVertices == nullptr)) return "it has no face data";
    for (unsigned f = 0; f < cage.mNumFaces; ++f) {
        const aiFace& face = cage.mFaces[f];
        const aiFace& own = mesh.mFaces[f];
        if (face.mNumIndices != own.mNumIndices) return "face " + std::to_string(f) + " has another number of corners";
        for (unsigned k = 0; k < face.mNumIndices; ++k) {
            // The range test precedes the comparison, so an index that passes both is also a valid
            // vertex number in the mesh, whose vertex count is equal.
            if (face.mIndices == nullptr || face.mIndices[k] >= cage.mNumVertices)
                return "face " + std::to_string(f) + " refers to a vertex it does not have";
            if (face.mIndices[k] != own.mIndices[k])
                return "face " + std::to_string(f) + " has other corners (vertex " + std::to_string(face.mIndices[k]) +
                       " where the mesh has " + std::to_string(own.mIndices[k]) + ")";
        }
    }
    return "";
}

} // namespace sbm_convert
