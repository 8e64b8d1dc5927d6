#pragma once

#include "MaxTypes.h"

// Edge-visibility bits of Face::flags: edge a runs v[0]-v[1], b v[1]-v[2],
// c v[2]-v[0].
constexpr DWORD EDGE_A = 1;
constexpr DWORD EDGE_B = 2;
constexpr DWORD EDGE_C = 4;
constexpr DWORD EDGE_ALL = EDGE_A | EDGE_B | EDGE_C;

// A triangle of the mesh: three vertex indices, a smoothing-group bit mask
// (faces sharing a bit are smoothed together at a shared vertex; 0 means
// faceted) and flags (the three edge-visibility bits).
class Face {
public:
    DWORD v[3] = {0, 0, 0};
    DWORD smGroup = 0;
    DWORD flags = 0;

    void setVerts(DWORD a, DWORD b, DWORD c) { v[0] = a; v[1] = b; v[2] = c; }
    void setVerts(const int* vrt) { setVerts(DWORD(vrt[0]), DWORD(vrt[1]), DWORD(vrt[2])); }
    DWORD getVert(int corner) const { return v[corner]; }
    DWORD* getAllVerts() { return v; }
    void setSmGroup(DWORD mask) { smGroup = mask; }
    DWORD getSmGroup() const { return smGroup; }
    // Each argument nonzero makes its edge visible, zero hides it.
    void setEdgeVisFlags(int va, int vb, int vc) {
        flags = (flags & ~EDGE_ALL) | (va != 0 ? EDGE_A : 0) | (vb != 0 ? EDGE_B : 0) | (vc != 0 ? EDGE_C : 0);
    }
    int getEdgeVis(int edge) const { return (flags & (DWORD(1) << edge)) != 0 ? 1 : 0; }
};

// A face of a map channel (texture or colour): three map-vertex indices,
// corner k belonging to corner k of the mesh face of the same index.
class TVFace {
public:
    DWORD t[3] = {0, 0, 0};

    void setTVerts(DWORD a, DWORD b, DWORD c) { t[0] = a; t[1] = b; t[2] = c; }
    void setTVerts(const int* vrt) { setTVerts(DWORD(vrt[0]), DWORD(vrt[1]), DWORD(vrt[2])); }
    DWORD getTVert(int corner) const { return t[corner]; }
    DWORD* getAllTVerts() { return t; }
};
