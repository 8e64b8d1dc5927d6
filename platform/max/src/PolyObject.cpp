/*
 * Describes a polygon object and converts it to a triangle object on request. ConvertToType first
 * picks the polygons whose corners are valid in the vertex, map and normal arrays, sizes a mesh
 * for them, then cuts each into a fan, carrying map corners, normals and smoothing groups along.
 * Checking first lets the later loops index without tests of their own.
 */
#include "max/PolyObject.h"

#include <memory>

#include "max/MeshNormalSpec.h"
#include "max/TriObject.h"

namespace {

bool InRange(const std::vector<int>& corners, std::size_t count) {
    for (int c : corners)
        if (c < 0 || static_cast<std::size_t>(c) >= count) return false;
    return true;
}

} // namespace

Class_ID PolyObject::ClassID() { return kPolyObjectClassID; }
SClass_ID PolyObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }

int PolyObject::CanConvertToType(Class_ID target) {
    return target == kTriObjectClassID || target == kPolyObjectClassID ? 1 : 0;
}

// May return this object itself or a new TriObject that the caller owns, so the result has to be
// compared with this object before it is deleted.
Object* PolyObject::ConvertToType(TimeValue, Class_ID target) {
    if (target == kPolyObjectClassID) return this;
    if (target != kTriObjectClassID) return nullptr;

    // Which polygons survive: three or more corners, all inside every array.
    std::vector<std::size_t> kept;
    std::size_t triangles = 0;
    for (std::size_t p = 0; p < faces.size(); ++p) {
        const std::vector<int>& corners = faces[p].corners;
        bool ok = corners.size() >= 3 && InRange(corners, verts.size());
        // One bad map channel or normal polygon drops the whole polygon, so the parallel lists can
        // be read with the same corner numbers.
        for (const MapChannel& map : maps)
            ok = ok && p < map.polygons.size() && map.polygons[p].size() == corners.size() &&
                 InRange(map.polygons[p], map.verts.size());
        if (!normalPolygons.empty())
            ok = ok && p < normalPolygons.size() && normalPolygons[p].size() == corners.size() &&
                 InRange(normalPolygons[p], normals.size());
        if (!ok) continue;
        kept.push_back(p);
        // A polygon of n corners yields n - 2 triangles, so a pentagon adds 3.
        triangles += corners.size() - 2;
    }

    auto tri = std::unique_ptr<TriObject>(CreateNewTriObject());
    Mesh& mesh = tri->mesh;
    mesh.setNumVerts(static_cast<int>(verts.size()));
    for (std::size_t v = 0; v < verts.size(); ++v) mesh.verts[v] = verts[v];
    mesh.setNumFaces(static_cast<int>(triangles));
    for (const MapChannel& map : maps) {
        if (map.channel < 0 || map.channel >= MAX_MESHMAPS) continue;
        // Comes after setNumFaces, so that the new channel starts with one texture face per
        // triangle.
        mesh.setMapSupport(map.channel, TRUE);
        mesh.setNumMapVerts(map.channel, static_cast<int>(map.verts.size()));
        for (std::size_t v = 0; v < map.verts.size(); ++v) mesh.mapVerts(map.channel)[v] = map.verts[v];
    }
    MeshNormalSpec* normalSet = nullptr;
    if (!normalPolygons.empty()) {
        mesh.SpecifyNormals();
        normalSet = mesh.GetSpecifiedNormals();
        if (normalSet->SetNumNormals(static_cast<int>(normals.size())) && normalSet->SetNumFaces(mesh.getNumFaces())) {
            std::copy(normals.begin(), normals.end(), normalSet->GetNormalArray());
            normalSet->MakeNormalsExplicit(false, nullptr, true);
        } else {
            // When the normal arrays cannot be sized, the conversion goes on without specified
            // normals.
            mesh.ClearSpecifiedNormals();
            normalSet = nullptr;
        }
    }
    std::size_t t = 0;
    for (std::size_t p : kept) {
        const std::vector<int>& c = faces[p].corners;
        const std::size_t n = c.size();
        // A pentagon becomes (0,1,2), (0,2,3), (0,3,4), written as corner positions; t runs on
        // across polygons and ends at `triangles`.
        for (std::size_t i = 1; i + 1 < n; ++i, ++t) {
            Face& face = mesh.faces[t];
            face.setVerts(DWORD(c[0]), DWORD(c[i]), DWORD(c[i + 1]));
            face.setSmGroup(faces[p].smGroup);
            // Hides the diagonals cut inside the polygon: a quad's two triangles get the flags
            // 1,1,0 and 0,1,1, so only its outline shows.
            face.setEdgeVisFlags(i == 1, 1, i + 2 == n);
            for (const MapChannel& map : maps) {
                if (map.channel < 0 || map.channel >= MAX_MESHMAPS) continue;
                const std::vector<int>& m = map.polygons[p];
                mesh.mapFaces(map.channel)[t].setTVerts(DWORD(m[0]), DWORD(m[i]), DWORD(m[i + 1]));
            }
            if (normalSet != nullptr) {
                const std::vector<int>& n = normalPolygons[p];
                const int fan[3] = {n[0], n[i], n[i + 1]};
                for (int k = 0; k < 3; ++k) normalSet->SetNormalIndex(static_cast<int>(t), k, fan[k]);
            }
        }
    }
    return tri.release();
}
