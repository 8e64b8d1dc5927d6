#include "max/MeshNormalSpec.h"

#include <map>
#include <new>
#include <stdexcept>
#include <tuple>

#include "max/Mesh.h"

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
    const int numVerts = mesh.getNumVerts();

    std::vector<Point3> unit(static_cast<std::size_t>(numFaces));
    std::vector<std::vector<int>> facesAt(static_cast<std::size_t>(numVerts));
    for (int f = 0; f < numFaces; ++f) {
        unit[static_cast<std::size_t>(f)] = mesh.FaceNormal(static_cast<DWORD>(f), TRUE);
        const DWORD* v = mesh.faces[f].v;
        for (int k = 0; k < 3; ++k) {
            if (v[k] >= static_cast<DWORD>(numVerts)) continue;
            std::vector<int>& list = facesAt[v[k]];
            if (list.empty() || list.back() != f) {
                list.push_back(f);
            }
        }
    }

    std::vector<Point3> normals;
    std::vector<MeshNormalFace> faces(static_cast<std::size_t>(numFaces));
    // Corners of one vertex with the same result share a normal.
    std::map<std::tuple<DWORD, float, float, float>, int> shared;
    for (int f = 0; f < numFaces; ++f) {
        const ::Face& face = mesh.faces[f];
        for (int k = 0; k < 3; ++k) {
            const DWORD v = face.v[k];
            Point3 n = unit[static_cast<std::size_t>(f)];
            if (face.smGroup != 0 && v < static_cast<DWORD>(numVerts)) {
                n = Point3();
                for (int g : facesAt[v])
                    if ((mesh.faces[g].smGroup & face.smGroup) != 0) n += unit[static_cast<std::size_t>(g)];
                n = n.Normalize();
            }
            const auto key = std::make_tuple(v, n.x, n.y, n.z);
            auto it = shared.find(key);
            if (it == shared.end()) {
                it = shared.emplace(key, static_cast<int>(normals.size())).first;
                normals.push_back(n);
            }
            faces[static_cast<std::size_t>(f)].SetNormalID(k, it->second);
        }
    }
    normals_.swap(normals);
    faces_.swap(faces);
    explicit_.assign(normals_.size(), 0);
    mesh.InvalidateGeomCache();
    return true;
}
