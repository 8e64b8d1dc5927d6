#pragma once

#include <vector>

#include "Object.h"
#include "Point3.h"

// A polygon-mesh object for scenes: vertices and faces of any corner count
// (three or more), each with a smoothing mask, and map channels whose
// polygons run parallel to the faces. It converts to a TriObject on request:
// ConvertToType(t, Class_ID(9, 0)) makes a NEW TriObject (the caller deletes
// it) with each polygon fanned from its first corner into triangles
// (c0 c1 c2, c0 c2 c3, ...), each triangle keeping the polygon's mask, the
// polygon's outline edges visible and the fan's inner edges hidden, and every
// map channel fanned alike. Explicit normals, when the object has normal
// polygons, are fanned alike into the TriObject's explicit normal set: every
// corner specified, every normal explicit. Polygons with fewer than three
// corners are left out, and so is any polygon with a corner index outside
// its array.
class PolyObject : public Object {
public:
    struct Polygon {
        std::vector<int> corners;
        DWORD smGroup = 0;
    };
    struct MapChannel {
        int channel = 1;
        std::vector<Point3> verts;
        std::vector<std::vector<int>> polygons;  // one per face, same corner counts
    };

    std::vector<Point3> verts;
    std::vector<Polygon> faces;
    std::vector<MapChannel> maps;
    // Explicit normals: none when normalPolygons is empty, else one index
    // list per face with the face's corner count.
    std::vector<Point3> normals;
    std::vector<std::vector<int>> normalPolygons;

    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int CanConvertToType(Class_ID target) override;
    Object* ConvertToType(TimeValue t, Class_ID target) override;
};
