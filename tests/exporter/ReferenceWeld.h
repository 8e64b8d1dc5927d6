#pragma once

// The plain form of the normal weld, kept as the reference the exporter's
// weld must match index for index: one text key "%4.4f;%4.4f;%4.4f" per
// corner in an ordered map, the first normal met keeping the index.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "exporter/CornerNormal.h"
#include "exporter/run/NormalTransform.h"
#include "max/Matrix3.h"
#include "quorvel/sdk/IPolyMesh.h"

struct ReferenceNormals {
    std::vector<QuorvelC_SDK_106::Vector> normals;
    std::vector<QuorvelC_SDK_106::uint32> corners; // three per face
};

inline QuorvelC_SDK_106::uint32 ReferenceWeld(std::map<std::string, QuorvelC_SDK_106::uint32>& keys,
                                               std::vector<QuorvelC_SDK_106::Vector>& normals,
                                               const QuorvelC_SDK_106::Vector& n) {
    std::string key;
    n.ToStringStd(key);
    const auto [it, inserted] = keys.emplace(key, static_cast<QuorvelC_SDK_106::uint32>(normals.size()));
    if (inserted) normals.push_back(n);
    return it->second;
}

// The exported normals of `mesh` under the node transform `tm` (through the
// exporter's normal transform, at unit length), by the text weld. The mesh's
// render normals must be built.
inline ReferenceNormals ReferenceMeshNormals(Mesh& mesh, const Matrix3& tm) {
    const Matrix3 normalTm = Quorvel_3dsmax_sbm_exporter::NormalTransform(tm);
    std::map<std::string, QuorvelC_SDK_106::uint32> keys;
    ReferenceNormals out;
    for (int f = 0; f < mesh.numFaces; ++f)
        for (int k = 0; k < 3; ++k) {
            const Point3 p = normalTm.VectorTransform(Quorvel_3dsmax_sbm_exporter::GetCornerNormal(&mesh, f, k));
            QuorvelC_SDK_106::Vector n(p.x, p.z, -p.y);
            n.Normalize();
            n.Fix();
            out.corners.push_back(ReferenceWeld(keys, out.normals, n));
        }
    return out;
}

// Whether the poly mesh's normals and normal faces are exactly `expected`.
inline bool SameNormals(const QuorvelC_SDK_106::IPolyMesh& pm, const ReferenceNormals& expected) {
    if (pm.GetNumNormals() != expected.normals.size() || pm.GetNumNormalFaces() * 3 != expected.corners.size()) return false;
    for (std::size_t i = 0; i < expected.normals.size(); ++i) {
        const auto& a = pm.GetNormals()[i];
        const auto& b = expected.normals[i];
        if (std::memcmp(&a, &b, sizeof a) != 0) return false;
    }
    for (std::size_t c = 0; c < expected.corners.size(); ++c)
        if (pm.GetNormalFaces()[c / 3].GetIndex(static_cast<unsigned>(c % 3)) != expected.corners[c]) return false;
    return true;
}
