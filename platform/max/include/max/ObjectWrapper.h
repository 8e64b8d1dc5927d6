#pragma once

#include <vector>

#include "MaxHeap.h"
#include "MaxTypes.h"
#include "Point3.h"

class Mesh;

// A face of an ObjectWrapper: its corner count and vertex indices.
struct GenFace {
    unsigned short numVerts = 0;
    DWORD* verts = nullptr;
};

// A read-only view of an object's geometry, of any kind, as vertices and
// faces. It keeps its own copy of the geometry.
class ObjectWrapper : public MaxHeapOperators {
public:
    // The kind of object wrapped.
    enum { emptyObject = 0, triObject = 1, polyObject = 2, patchObject = 3 };

    ObjectWrapper() = default;
    // A triangle mesh (kind triObject).
    static ObjectWrapper FromMesh(const Mesh& mesh);
    // Polygons of any corner count (kind polyObject, or patchObject).
    static ObjectWrapper FromPolygons(const std::vector<Point3>& verts,
                                      const std::vector<std::vector<DWORD>>& faces,
                                      int kind = polyObject);

    int Type() const { return kind_; }
    int NumVerts() const { return static_cast<int>(verts_.size()); }
    int NumFaces() const { return static_cast<int>(faceStart_.size()); }
    // Face `index`; an empty GenFace out of range.
    GenFace GetFace(int index);
    // Vertex `index`, or null out of range.
    Point3* GetVert(int index);

private:
    int kind_ = emptyObject;
    std::vector<Point3> verts_;
    std::vector<DWORD> corners_;
    std::vector<std::size_t> faceStart_;
    std::vector<unsigned short> faceSize_;
};
