/*
 * Turns one scene node into a polymesh of the export geometry: positions, faces and, as the
 * options ask, UVs, corner normals, cage and vertex colours. The node's object is used as a
 * triangle mesh or converted to one, its indices are checked, and only then are the arrays sized
 * and filled, mostly in one pass over the faces. Normals are welded after that pass, a mirroring
 * transform then reverses the corners, and colours are averaged last. An optional part with broken
 * data is logged and left out, whereas a failed allocation throws.
 */
#include <memory>
#include <vector>

#include "AxisOrder.h"
#include "CornerNormalWeld.h"
#include "HostMeshCheck.h"
#include "NormalTransform.h"
#include "Prefault.h"
#include "exporter/ExportRun.h"
#include "exporter/FindProjMod.h"
#include "max/TriObject.h"
#include "quorvel/MirroredFaces.h"
#include "quorvel/sdk/Color.h"
#include "quorvel/sdk/CurrentError.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Utils.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

namespace {

// Deletes an object that a conversion made for the exporter; whatever the
// node's evaluation answered belongs to the scene.
struct ConvertedObject {
    Object* object = nullptr;
    ConvertedObject() = default;
    // A copy would delete the same object a second time.
    ConvertedObject(const ConvertedObject&) = delete;
    ConvertedObject& operator=(const ConvertedObject&) = delete;
    ~ConvertedObject() { delete object; }
};

// Sums of the colours met at one position, and how many; whether they
// differed.
struct VertexColor {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    uint32 count = 0;
    UVVert first;
    bool mixed = false;
};

// Wraps each resize, so that no array is written to unless it got its full size.
void Require(bool sized, const std::wstring& name) {
    if (!sized) throw Exception(L"Not enough memory to export the mesh " + name);
}

// The usable cage of the node's projection modifier, or null; logs when a
// modifier holds a cage that does not fit the mesh.
ObjectWrapper* FindCage(INode* node, const Mesh& mesh, const std::wstring& name,
                        const std::function<void(const std::wstring&)>& log) {
    IProjectionMod* modifier = FindProjMod(node);
    if (modifier == nullptr) return nullptr;
    IProjectionModData* data = modifier->GetProjectionModData(node);
    if (data == nullptr) return nullptr;
    ObjectWrapper& cage = data->GetCage();
    // Cage faces and vertices are matched to the mesh by index, so both counts must agree. Having
    // no modifier or no data is normal and returns null without a log line; only a cage that
    // doesn't fit is reported.
    if (cage.Type() == ObjectWrapper::triObject && cage.NumFaces() == mesh.numFaces && cage.NumVerts() == mesh.numVerts)
        return &cage;
    log(L"The node " + name +
        L" has Projection modifier but I can only retrieve cage data applied to an Editable Mesh ( polygons/patches are not supported )");
    return nullptr;
}

// What a cage corner stores for one mesh vertex and one cage vertex. Faces
// meeting at a vertex usually name the same cage vertex there, so each pair
// is worked out once.
struct CageCorner {
    // Marks an entry as not worked out yet, so the first corner at a vertex fails the comparison
    // and fills it.
    static constexpr uint32 kUnset = 0xFFFFFFFFu;
    uint32 cageVertex = kUnset;
    float extrusion = 0.0f;
    Vector direction{0.0f, 0.0f, 0.0f};
    Vector position{0.0f, 0.0f, 0.0f};
};

// Fills cage face f from the wrapper's face f, or answers false when that
// face does not name three of the wrapper's vertices.
bool FillCageFace(ObjectWrapper& cage, int f, const DWORD* meshVerts, const Vector* positions, const Matrix3& tm,
                  std::vector<CageCorner>& corners, IPolyMesh::CageFace& out) {
    const GenFace face = cage.GetFace(f);
    if (face.numVerts < 3 || face.verts == nullptr) return false;
    for (int k = 0; k < 3; ++k) {
        CageCorner& corner = corners[meshVerts[k]];
        // Each mesh vertex remembers just its latest cage vertex. If the faces at mesh vertex 7
        // name cage vertices 7, 7 and 12, the first is computed, the second reused and the third
        // computed over it.
        if (corner.cageVertex != face.verts[k]) {
            const Point3* vertex = cage.GetVert(static_cast<int>(face.verts[k]));
            if (vertex == nullptr) return false;
            corner.cageVertex = face.verts[k];
            corner.position = ToFileAxes(tm.PointTransform(*vertex));
            Vector difference = corner.position - positions[meshVerts[k]];
            // The length must be read before Normalize changes the vector. A mesh position (0, 0,
            // 2) with its cage at (0, 0, 5) gives extrusion 3 and direction (0, 0, 1).
            corner.extrusion = difference.Length();
            corner.direction = difference.Normalize();
        }
        out.cagePositions[k] = corner.position;
        out.extrusions[k] = corner.extrusion;
        out.directions[k] = corner.direction;
    }
    return true;
}

} // namespace

// Lets the exporter's own exceptions through unchanged and turns everything else into an Exception
// carrying the current error's text, so callers have one type to deal with.
void ExportRun::ExportMesh(INode* node, const ObjectState& os, IGeometry* geom) {
    try {
        ExtractMesh(node, os, geom);
    } catch (const Exception&) {
        throw;
    } catch (...) {
        const char* text = CurrentErrorUtf8();
        throw Exception(std::string(text != nullptr ? text : "Can't export mesh. Unexpected exception"));
    }
}

void ExportRun::ExtractMesh(INode* node, const ObjectState& os, IGeometry* geom) {
    IPolyMesh* pm = geom->AddPolyMesh();
    if (pm == nullptr) throw Exception(std::string("Cannot add polymesh to the geometry"));

    if (os.obj == nullptr) return;
    // Declared ahead of the work so that a converted object is deleted on every way out,
    // exceptions included, and not before the mesh inside it is finished with.
    ConvertedObject converted;
    TriObject* tri = nullptr;
    if (os.obj->ClassID() == kTriObjectClassID) {
        tri = dynamic_cast<TriObject*>(os.obj);
    } else {
        Object* made = os.obj->ConvertToType(0, kTriObjectClassID);
        // A conversion may answer the object itself, which still belongs to the scene and must not
        // be deleted here.
        if (made != os.obj) converted.object = made;
        tri = dynamic_cast<TriObject*>(made);
    }
    if (tri == nullptr) return;

    Mesh& mesh = tri->GetMesh();
    const std::wstring name = node->GetName();
    const ExportOptions& o = settings.options;
    const LogSink logLine = [this](const std::wstring& text) { Log(text); };
    // This has to precede building the normals and every loop below, since they index vertices by
    // face corner without checking again.
    if (!MeshFacesInside(mesh)) {
        Log(L"The mesh " + name + L" has faces that name vertices it doesn't have, so it won't be exported.");
        return;
    }
    mesh.checkNormals(TRUE);

    ObjectWrapper* cage = o.exportCage ? FindCage(node, mesh, name, logLine) : nullptr;
    pm->SetName(name.c_str());

    const TimeValue now = settings.coreInterface != nullptr ? settings.coreInterface->GetTime() : 0;
    const Matrix3 tm = node->GetObjTMAfterWSM(now, nullptr);
    // Normals need their own transform under uneven scaling. With x scaled by 2, the edge (1, -1,
    // 0) becomes (2, -1, 0), and its normal (1, 1, 0) must turn towards (1, 2, 0) to stay
    // perpendicular.
    const Matrix3 normalTm = NormalTransform(tm);

    const auto numVerts = static_cast<uint32>(mesh.numVerts);
    const int numFaces = mesh.numFaces;
    Require(pm->ResizePositions(numVerts), name);
    Vector* positions = pm->GetPositions();
    PrefaultForWriting(positions, sizeof(Vector) * numVerts);
    // Positions keep the host's vertex order and count, so host face indices can be used unchanged
    // for position faces, colours and cage corners.
    for (uint32 v = 0; v < numVerts; ++v) positions[v] = ToFileAxes(tm.PointTransform(mesh.verts[v]));

    bool uvs = false;
    if (o.exportUVs) {
        if (!HasMapChannel(mesh, 1))
            Log(L"The mesh " + name + L" has no UVW mapping in channel #1, so UVs won't be exported for this mesh.");
        else if (!MapChannelInside(mesh, 1))
            Log(L"The mesh " + name + L" has a broken UVW mapping in channel #1, so UVs won't be exported for this mesh.");
        else
            uvs = true;
    }
    if (uvs) {
        const auto numUVs = static_cast<uint32>(mesh.getNumMapVerts(1));
        Require(pm->ResizeUVs(numUVs), name);
        const UVVert* source = mesh.mapVerts(1);
        Vector2* target = pm->GetUVs();
        PrefaultForWriting(target, sizeof(Vector2) * numUVs);
        // Map vertices are copied in order, so map face indices stay valid; the third coordinate
        // is dropped.
        for (uint32 i = 0; i < numUVs; ++i) target[i] = Vector2(source[i].x, source[i].y);
    }

    // Staying empty means that no colours are exported, which the code below tests instead of a
    // separate flag.
    std::vector<VertexColor> colors;
    if (o.exportVCols) {
        if (!HasMapChannel(mesh, 0))
            Log(L"The mesh " + name + L" has no vertex colors in channel #0, so vcols won't be exported for this mesh.");
        else if (!MapChannelInside(mesh, 0))
            Log(L"The mesh " + name + L" has broken vertex colors in channel #0, so vcols won't be exported for this mesh.");
        else
            colors.resize(pm->GetNumPositions());
    }

    // With smoothing asked for, no corner normals are welded here, as the finishing step averages
    // normals itself.
    const bool normals = o.exportNormals && !o.smoothNormals;
    const auto faceCount = static_cast<uint32>(numFaces);
    // All face arrays are sized before their pointers are fetched, because resizing may move an
    // array.
    Require(pm->ResizePositionFaces(faceCount), name);
    if (uvs) Require(pm->ResizeUVFaces(faceCount), name);
    if (normals) Require(pm->ResizeNormalFaces(faceCount) && pm->ReserveNormals(numVerts), name);
    if (cage != nullptr) Require(pm->ResizeCageFaces(faceCount), name);

    IPolyMesh::Face* positionFaces = pm->GetPositionFaces();
    IPolyMesh::Face* uvFaces = uvs ? pm->GetUVFaces() : nullptr;
    IPolyMesh::Face* normalFaces = normals ? pm->GetNormalFaces() : nullptr;
    IPolyMesh::CageFace* cageFaces = cage != nullptr ? pm->GetCageFaces() : nullptr;
    PrefaultForWriting(cageFaces, sizeof(IPolyMesh::CageFace) * faceCount);
    const TVFace* uvSource = uvs ? mesh.mapFaces(1) : nullptr;
    const TVFace* colorFaces = colors.empty() ? nullptr : mesh.mapFaces(0);
    const UVVert* colorVerts = colors.empty() ? nullptr : mesh.mapVerts(0);
    bool cageBroken = false;
    std::vector<CageCorner> cageCorners(cage != nullptr ? numVerts : 0);

    IPolyMesh::Face face;
    IPolyMesh::CageFace cageFace;
    // The cage face has room for four corners but only three are filled per face, so the unused
    // fourth is zeroed once here.
    for (int k = 0; k < 4; ++k) {
        cageFace.directions[k] = cageFace.cagePositions[k] = Vector(0.0f, 0.0f, 0.0f);
        cageFace.extrusions[k] = 0.0f;
    }
    cageFace.numCorners = 3;
    for (int f = 0; f < numFaces; ++f) {
        const DWORD* v = mesh.faces[f].v;
        for (unsigned k = 0; k < 3; ++k) face.SetIndex(k, v[k]);
        positionFaces[f] = face;
        if (uvFaces != nullptr) {
            for (unsigned k = 0; k < 3; ++k) face.SetIndex(k, uvSource[f].t[k]);
            uvFaces[f] = face;
        }
        if (colorFaces != nullptr) {
            for (int k = 0; k < 3; ++k) {
                const UVVert& c = colorVerts[colorFaces[f].t[k]];
                VertexColor& sum = colors[v[k]];
                // The first colour is kept just for comparison. One vertex given (1, 0, 0) by one
                // face and (0, 0, 1) by another is marked mixed and ends up as (0.5, 0, 0.5).
                if (sum.count == 0) sum.first = c;
                else sum.mixed = sum.mixed || !(c == sum.first);
                sum.r += c.x;
                sum.g += c.y;
                sum.b += c.z;
                ++sum.count;
            }
        }
        // After the first bad cage face the rest are skipped, and the whole cage is dropped after
        // the loop, while the mesh itself carries on.
        if (cageFaces != nullptr && !cageBroken) {
            cageBroken = !FillCageFace(*cage, f, v, positions, tm, cageCorners, cageFace);
            if (!cageBroken) cageFaces[f] = cageFace;
        }
    }
    // Done before any reversal below, while the normal faces and the position faces share the
    // host's corner order.
    if (normalFaces != nullptr) WeldCornerNormals(mesh, normalTm, *pm, normalFaces);
    if (cageBroken) {
        pm->ClearCageFaces();
        Log(L"The node " + name + L" has a Projection modifier whose cage faces name vertices it doesn't have, so its cage won't be exported.");
    }
    // A mirroring transform turns the faces inside out; reversed, they face
    // along their normals again.
    if (Mirrors(tm)) ReverseCorners(*pm, 0, faceCount);

    if (!colors.empty()) {
        Require(pm->ResizeVertexColors(static_cast<uint32>(colors.size())), name);
        uint32* target = pm->GetVertexColors();
        std::size_t mixed = 0;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            VertexColor c = colors[i];
            if (c.mixed) ++mixed;
            // A vertex that no face uses has count 0. The test avoids dividing by zero and leaves
            // it opaque black.
            if (c.count > 0) {
                const auto count = static_cast<float>(c.count);
                c.r /= count;
                c.g /= count;
                c.b /= count;
            }
            target[i] = Color(c.r, c.g, c.b, 1.0f).ToARGB();
        }
        if (mixed > 0)
            Log(L"The mesh " + name + L" has " + std::to_wstring(mixed) +
                (mixed == 1 ? L" vertex whose faces give it" : L" vertices whose faces give them") +
                L" different vertex colors; the file holds one color per vertex, so each gets the average of its "
                L"faces' colors.");
    }
}

} // namespace Quorvel_3dsmax_sbm_exporter
