#include "max/MeshNormalSpec.h"

#include <new>
#include <stdexcept>

#include "max/Mesh.h"
#include "VertexFaces.h"

namespace {

template <typename T>
bool Size(std::vector<T>& v, int count) {
    if (count < 0) return false;
    try {
        v.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

} // namespace

void MeshNormalSpec::CheckNormals() {
    if (parent_ != nullptr && GetNumFaces() != parent_->getNumFaces()) SetNumFaces(parent_->getNumFaces());
}

bool MeshNormalSpec::SetNumNormals(int count) {
    if (count < 0) return false;
    std::vector<char> flags = explicit_;
    if (!Size(normals_, count)) return false;
    if (!Size(flags, count)) return false;
    explicit_.swap(flags);
    return true;
}

bool MeshNormalSpec::SetNumFaces(int count) {
    return Size(faces_, count);
}

int MeshNormalSpec::GetNormalIndex(int face, int corner) const {
    if (face < 0 || face >= GetNumFaces() || corner < 0 || corner > 2) return -1;
    return faces_[static_cast<std::size_t>(face)].GetNormalID(corner);
}

void MeshNormalSpec::MakeNormalsExplicit(bool, BitArray* normalSelection, bool value) {
    for (int i = 0; i < GetNumNormals(); ++i)
        if (normalSelection == nullptr || (*normalSelection)[i]) explicit_[static_cast<std::size_t>(i)] = value;
}

bool MeshNormalSpec::GetNormalExplicit(int i) const {
    return i >= 0 && i < GetNumNormals() && explicit_[static_cast<std::size_t>(i)] != 0;
}

void MeshNormalSpec::SetNormalExplicit(int i, bool value) {
    if (i >= 0 && i < GetNumNormals()) explicit_[static_cast<std::size_t>(i)] = value;
}

void MeshNormalSpec::Clear() {
    normals_.clear();
    explicit_.clear();
    faces_.clear();
}

bool MeshNormalSpec::AverageNormals(bool, float, bool, BitArray*) {
    if (parent_ == nullptr) return false;
    Mesh& mesh = *parent_;
    const int numFaces = mesh.getNumFaces();
    const VertexFaces at(mesh.faces, numFaces, mesh.getNumVerts());
    std::vector<Point3> unit(static_cast<std::size_t>(numFaces));
    for (int f = 0; f < numFaces; ++f) unit[static_cast<std::size_t>(f)] = mesh.FaceNormal(static_cast<DWORD>(f), TRUE);

    // Each vertex keeps the normals given out at it so far in its own row of
    // `seen` (a vertex has at most one per face around it).
    std::vector<int> seen(at.faces.size());
    std::vector<int> seenCount(at.start.size() - 1, 0);
    std::vector<Point3> normals;
    std::vector<MeshNormalFace> faces(static_cast<std::size_t>(numFaces));
    for (int f = 0; f < numFaces; ++f) {
        const ::Face& face = mesh.faces[f];
        for (int k = 0; k < 3; ++k) {
            const DWORD v = face.v[k];
            Point3 n = unit[static_cast<std::size_t>(f)];
            if (v >= static_cast<DWORD>(seenCount.size())) {
                faces[static_cast<std::size_t>(f)].SetNormalID(k, static_cast<int>(normals.size()));
                normals.push_back(n);
                continue;
            }
            if (face.smGroup != 0) {
                n = Point3();
                for (const int* g = at.begin(v); g != at.end(v); ++g)
                    if ((mesh.faces[*g].smGroup & face.smGroup) != 0) n += unit[static_cast<std::size_t>(*g)];
                n = n.Normalize();
            }
            int* row = seen.data() + at.start[v];
            int& count = seenCount[v];
            int id = -1;
            for (int i = 0; i < count && id < 0; ++i)
                if (normals[static_cast<std::size_t>(row[i])] == n) id = row[i];
            if (id < 0) {
                id = static_cast<int>(normals.size());
                normals.push_back(n);
                if (count < static_cast<int>(at.end(v) - at.begin(v))) row[count++] = id;
            }
            faces[static_cast<std::size_t>(f)].SetNormalID(k, id);
        }
    }
    normals_.swap(normals);
    faces_.swap(faces);
    explicit_.assign(normals_.size(), 0);
    mesh.InvalidateGeomCache();
    return true;
}
