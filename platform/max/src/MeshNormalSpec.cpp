/*
 * Keeps a list of normals apart from the mesh and lets each face corner name one by index, so
 * corners can share a normal. Whether a normal is explicit is held compactly: while explicit_ is
 * empty, allExplicit_ speaks for all of them, and SpellOutExplicit writes out one flag per normal
 * once they have to differ. AverageNormals replaces the whole set with normals worked out from the
 * parent mesh and its smoothing groups.
 */
#include "max/MeshNormalSpec.h"

#include <cstring>
#include <vector>

#include "max/Mesh.h"
#include "VertexFaces.h"

void MeshNormalSpec::CheckNormals() {
    if (parent_ != nullptr && GetNumFaces() != parent_->getNumFaces()) SetNumFaces(parent_->getNumFaces());
}

bool MeshNormalSpec::SetNumNormals(int count) {
    if (count < 0) return false;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t old = normals_.size();
    // New normals are not explicit: with all explicit, growing needs flags.
    if (explicit_.empty() && allExplicit_ && n > old && !SpellOutExplicit()) return false;
    if (!normals_.Resize(n)) return false;
    // normals_ and explicit_ must keep equal lengths, so a failure here undoes the first resize.
    if (!explicit_.empty() && !explicit_.Resize(n)) {
        normals_.Resize(old);  // shrinking back cannot fail
        return false;
    }
    return true;
}

bool MeshNormalSpec::SpellOutExplicit() {
    if (!explicit_.empty()) return true;
    if (normals_.empty()) {
        allExplicit_ = false;  // no normals: either value says the same
        return true;
    }
    if (!explicit_.Reset(normals_.size())) return false;
    if (allExplicit_) std::memset(explicit_.data(), 1, explicit_.size());
    return true;
}

bool MeshNormalSpec::SetNumFaces(int count) {
    return count >= 0 && faces_.Resize(static_cast<std::size_t>(count));
}

int MeshNormalSpec::GetNormalIndex(int face, int corner) const {
    if (face < 0 || face >= GetNumFaces() || corner < 0 || corner > 2) return -1;
    return faces_[static_cast<std::size_t>(face)].GetNormalID(corner);
}

// A null selection means all normals, so one shared value replaces the flags; otherwise only the
// selected normals change.
void MeshNormalSpec::MakeNormalsExplicit(bool, BitArray* normalSelection, bool value) {
    if (normalSelection == nullptr) {
        explicit_.Reset(0);
        allExplicit_ = value;
        return;
    }
    if (!SpellOutExplicit()) return;
    for (int i = 0; i < GetNumNormals(); ++i)
        if ((*normalSelection)[i]) explicit_[static_cast<std::size_t>(i)] = value;
}

bool MeshNormalSpec::GetNormalExplicit(int i) const {
    if (i < 0 || i >= GetNumNormals()) return false;
    return explicit_.empty() ? allExplicit_ : explicit_[static_cast<std::size_t>(i)] != 0;
}

void MeshNormalSpec::SetNormalExplicit(int i, bool value) {
    // Testing for an unchanged value first avoids allocating flags that say nothing new.
    if (i < 0 || i >= GetNumNormals() || GetNormalExplicit(i) == value || !SpellOutExplicit()) return;
    explicit_[static_cast<std::size_t>(i)] = value;
}

void MeshNormalSpec::Clear() {
    normals_.Reset(0);
    explicit_.Reset(0);
    allExplicit_ = false;
    faces_.Reset(0);
}

// Needs a parent mesh. A corner of a face with smGroup 0 takes the flat face normal; otherwise it
// takes the normalized sum over the faces around the vertex that share a smoothing bit. Groups 1
// and 3 share a bit, 1 and 2 do not.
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
    // At most one normal per corner: the room is reserved, not touched, and
    // what stays unused is given back at the end.
    ZeroedArray<Point3> normals;
    std::size_t used = 0;
    if (!normals.Reset(3 * static_cast<std::size_t>(numFaces))) return false;
    ZeroedArray<MeshNormalFace> faces;
    if (!faces.Reset(static_cast<std::size_t>(numFaces))) return false;
    for (int f = 0; f < numFaces; ++f) {
        const ::Face& face = mesh.faces[f];
        for (int k = 0; k < 3; ++k) {
            const DWORD v = face.v[k];
            Point3 n = unit[static_cast<std::size_t>(f)];
            // A corner naming a vertex the mesh lacks has no row in `seen`, so it gets an entry of
            // its own.
            if (v >= static_cast<DWORD>(seenCount.size())) {
                faces[static_cast<std::size_t>(f)].SetNormalID(k, static_cast<int>(used));
                normals[used++] = n;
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
            // Reuses an equal normal already given out at this vertex: an axis-aligned cube of 12
            // triangles without smoothing ends with 24 normals for its 36 corners.
            for (int i = 0; i < count && id < 0; ++i)
                if (normals[static_cast<std::size_t>(row[i])] == n) id = row[i];
            if (id < 0) {
                id = static_cast<int>(used);
                normals[used++] = n;
                // The bound keeps the write inside this vertex's row.
                if (count < static_cast<int>(at.end(v) - at.begin(v))) row[count++] = id;
            }
            faces[static_cast<std::size_t>(f)].SetNormalID(k, id);
        }
    }
    normals.Resize(used);  // shrinking cannot fail
    // The old set is replaced only here, so the failure returns above leave it as it was.
    normals_.swap(normals);
    faces_.swap(faces);
    explicit_.Reset(0);
    allExplicit_ = false;
    mesh.InvalidateGeomCache();
    return true;
}
