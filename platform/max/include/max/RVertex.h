#pragma once

#include "Point3.h"
#include "MaxTypes.h"

// Bits of RVertex::rFlags.
constexpr DWORD NORCT_MASK = 0x000000FF;   // number of normals at the vertex
constexpr DWORD SPECIFIED_NORMAL = 0x00004000;  // rn is a normal specified for the vertex

// One render normal and the smoothing bits of the faces it serves.
class RNormal {
public:
    Point3 normal;
    DWORD smGroup = 0;

    const Point3& getNormal() const { return normal; }
    void setNormal(const Point3& n) { normal = n; }
    DWORD getSmGroup() const { return smGroup; }
    void setSmGroup(DWORD g) { smGroup = g; }
};

// The render normals of one mesh vertex (see Mesh::checkNormals): the count
// in the low 8 bits of rFlags; with count 1 (or SPECIFIED_NORMAL) the normal
// is rn, with a larger count the normals are ern[0 .. count-1]. ern points
// into the mesh and stays valid until its render normals are rebuilt.
class RVertex {
public:
    DWORD rFlags = 0;
    RNormal rn;
    RNormal* ern = nullptr;

    int NormalCount() const { return static_cast<int>(rFlags & NORCT_MASK); }
};
