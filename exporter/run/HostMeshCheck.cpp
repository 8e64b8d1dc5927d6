/*
 * Tests that host meshes and their map channels can be indexed by their own faces, before
 * extraction reads them.
 */
#include "HostMeshCheck.h"

namespace Quorvel_3dsmax_sbm_exporter {

bool MeshFacesInside(const Mesh& mesh) {
    if (mesh.numVerts < 0 || mesh.numFaces < 0) return false;
    if ((mesh.numVerts > 0 && mesh.verts == nullptr) || (mesh.numFaces > 0 && mesh.faces == nullptr)) return false;
    // Negative counts are already ruled out, so the cast is exact and one unsigned comparison per
    // corner is enough.
    const auto verts = static_cast<DWORD>(mesh.numVerts);
    for (int f = 0; f < mesh.numFaces; ++f) {
        const DWORD* v = mesh.faces[f].v;
        if (v[0] >= verts || v[1] >= verts || v[2] >= verts) return false;
    }
    return true;
}

// Any other answer from the host, even a nonzero one, counts as no channel.
bool HasMapChannel(const Mesh& mesh, int channel) {
    return mesh.mapSupport(channel) == 1;
}

bool MapChannelInside(Mesh& mesh, int channel) {
    const int numVerts = mesh.getNumMapVerts(channel);
    // Surplus map faces are accepted because only the first numFaces are read.
    if (numVerts < 0 || mesh.getNumMapFaces(channel) < mesh.numFaces) return false;
    const TVFace* faces = mesh.mapFaces(channel);
    if ((mesh.numFaces > 0 && faces == nullptr) || (numVerts > 0 && mesh.mapVerts(channel) == nullptr)) return false;
    const auto verts = static_cast<DWORD>(numVerts);
    for (int f = 0; f < mesh.numFaces; ++f) {
        const DWORD* t = faces[f].t;
        if (t[0] >= verts || t[1] >= verts || t[2] >= verts) return false;
    }
    return true;
}

} // namespace Quorvel_3dsmax_sbm_exporter
