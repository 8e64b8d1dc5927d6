#include "scenefiles/CageMatch.h"

namespace scenefiles {

namespace {

// An imported mesh's faces, which may lack their data in a broken file.
struct ImportedFaces {
    const aiMesh& mesh;
    std::size_t Vertices() const { return mesh.mNumVertices; }
    std::size_t Faces() const { return mesh.mNumFaces; }
    long Corners(std::size_t f) const {
        if (mesh.mFaces == nullptr || mesh.mVertices == nullptr) return -1;
        const aiFace& face = mesh.mFaces[f];
        return face.mIndices == nullptr ? -1 : long(face.mNumIndices);
    }
    std::uint64_t Corner(std::size_t f, unsigned k) const { return mesh.mFaces[f].mIndices[k]; }
};

} // namespace

std::string CageMismatch(const aiMesh& mesh, const aiMesh& cage) {
    return CageMismatch(ImportedFaces{mesh}, ImportedFaces{cage});
}

} // namespace scenefiles
