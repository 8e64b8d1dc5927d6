#pragma once

#include "max/Mesh.h"

// A cube from -1 to 1: vertex v at (bit 0, bit 1, bit 2 of v ? 1 : -1), twelve
// outward triangles, two per side; side s (0..5: -x, +x, -y, +y, -z, +z) owns
// faces 2s and 2s + 1 and has the outward normal SideNormal(s). mask(s) gives
// the smoothing mask of side s.
template <typename MaskOfSide>
void BuildCube(Mesh& mesh, MaskOfSide mask) {
    mesh.setNumVerts(8);
    for (int v = 0; v < 8; ++v)
        mesh.verts[v] = Point3((v & 1) ? 1.0f : -1.0f, (v & 2) ? 1.0f : -1.0f, (v & 4) ? 1.0f : -1.0f);
    mesh.setNumFaces(12);
    for (int s = 0; s < 6; ++s) {
        const int axis = s / 2, bit = 1 << axis, u = 1 << ((axis + 1) % 3), w = 1 << ((axis + 2) % 3);
        const int base = (s % 2) ? bit : 0;
        int q[4] = {base, base | u, base | u | w, base | w};
        if (s % 2 == 0) std::swap(q[1], q[3]);  // keep the winding outward
        mesh.faces[2 * s].setVerts(q[0], q[1], q[2]);
        mesh.faces[2 * s + 1].setVerts(q[0], q[2], q[3]);
        mesh.faces[2 * s].setSmGroup(mask(s));
        mesh.faces[2 * s + 1].setSmGroup(mask(s));
    }
}

inline Point3 SideNormal(int s) {
    Point3 n;
    n[s / 2] = (s % 2) ? 1.0f : -1.0f;
    return n;
}
