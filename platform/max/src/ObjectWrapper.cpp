/*
 * Copies a mesh or a polygon list into flat arrays, where faceStart_ and faceSize_ locate each
 * face's run of indices in corners_. A quad followed by a triangle gives starts 0 and 4, sizes 4
 * and 3.
 */
#include "max/ObjectWrapper.h"

#include "max/Mesh.h"

ObjectWrapper ObjectWrapper::FromMesh(const Mesh& mesh) {
    ObjectWrapper w;
    w.kind_ = triObject;
    w.verts_.assign(mesh.verts, mesh.verts + mesh.numVerts);
    for (int f = 0; f < mesh.numFaces; ++f) {
        // The start is the corner count before this face's indices are appended, so it has to be
        // recorded first.
        w.faceStart_.push_back(w.corners_.size());
        w.faceSize_.push_back(3);
        w.corners_.insert(w.corners_.end(), mesh.faces[f].v, mesh.faces[f].v + 3);
    }
    return w;
}

ObjectWrapper ObjectWrapper::FromPolygons(const std::vector<Point3>& verts,
                                          const std::vector<std::vector<DWORD>>& faces, int kind) {
    ObjectWrapper w;
    w.kind_ = kind;
    w.verts_ = verts;
    for (const std::vector<DWORD>& face : faces) {
        w.faceStart_.push_back(w.corners_.size());
        w.faceSize_.push_back(static_cast<unsigned short>(face.size()));
        w.corners_.insert(w.corners_.end(), face.begin(), face.end());
    }
    return w;
}

// The returned face points into corners_ and holds no copy, so it must not outlive the wrapper.
GenFace ObjectWrapper::GetFace(int index) {
    if (index < 0 || index >= NumFaces()) return GenFace();
    const std::size_t i = static_cast<std::size_t>(index);
    return GenFace{faceSize_[i], corners_.data() + faceStart_[i]};
}

Point3* ObjectWrapper::GetVert(int index) {
    if (index < 0 || index >= NumVerts()) return nullptr;
    return &verts_[static_cast<std::size_t>(index)];
}
