/*
 * Copies one checked poly mesh into a new host triangle object and puts it in the scene under its
 * own node. BuildSceneObject lets CheckChannels choose the channels, creates node and object, then
 * runs the fill functions: vertices and faces first, normals next, colours and UVs only when their
 * flags are set. The fills size the host arrays on the calling thread and then write them in
 * parallel, one element per index. They do no range checks of their own and rely on the flags.
 * Until the handover at the end, unique pointers own node and object, so an exception frees both.
 */
#include "importer/builder/MeshBuilder.h"

#include <cstdint>
#include <memory>

#include "importer/builder/AbortedByUser.h"
#include "ChannelCheck.h"
#include "ParallelFor.h"
#include "max/ImpInterface.h"
#include "max/Matrix3.h"
#include "max/MeshNormalSpec.h"
#include "max/TriObject.h"
#include "quorvel/sdk/Exception.h"

namespace MaxSbmImport {

using QuorvelC_SDK_106::Exception;
using QuorvelC_SDK_106::IPolyMesh;
using QuorvelC_SDK_106::IProgressCallback;
using QuorvelC_SDK_106::uint32;
using QuorvelC_SDK_106::Vector;

namespace {

// The float nearest to 1/255 (bits 0x3B808081): 255 gives exactly 1.
constexpr float kByteToUnit = 0.003921569f;

// Y-up (x, y, z) to the host's Z-up (x, -z, y).
inline Point3 ToHostAxes(const Vector& v) { return Point3(v.x, -v.z, v.y); }

// 0xAARRGGBB to (R, G, B) in 0 .. 1; alpha is dropped.
inline Point3 ToHostColour(uint32 argb) {
    // 0x80FF0000 gives (1, 0, 0): the shifts and masks pick one byte each, and the alpha byte 0x80
    // is never read.
    return Point3(float((argb >> 16) & 0xFF) * kByteToUnit, float((argb >> 8) & 0xFF) * kByteToUnit,
                  float(argb & 0xFF) * kByteToUnit);
}

// Serves mesh faces and map faces alike, since both keep their corners as three DWORDs.
inline void CopyCorners(const IPolyMesh::Face& from, DWORD* to) {
    to[0] = from.GetIndex(0);
    to[1] = from.GetIndex(1);
    to[2] = from.GetIndex(2);
}

// A sizing call that failed leaves nothing to write into.
void Sized(BOOL ok, const char* what) {
    // `what` completes the sentence: "vertices" gives "Not enough memory for the vertices of the
    // new object".
    if (!ok) throw Exception(std::string("Not enough memory for the ") + what + " of the new object");
}

// Binds the callback to this mesh's percent, so that a fill step passes only its text. A null
// callback answers true, which means go on.
class Reporter {
public:
    Reporter(IProgressCallback* progress, QuorvelC_SDK_106::uint8 percent) : progress(progress), percent(percent) {}
    bool operator()(const wchar_t* text) const { return progress == nullptr || progress->Notify(text, percent); }

private:
    IProgressCallback* progress;
    QuorvelC_SDK_106::uint8 percent;
};

void FillVertices(const IPolyMesh& source, Mesh& mesh, const Reporter& report) {
    report(L"Filling positions");
    // The first FALSE asks for no old contents to be kept, since every element is written below.
    Sized(mesh.setNumVerts(int(source.GetNumPositions()), FALSE, TRUE), "vertices");
    const Vector* positions = source.GetPositions();
    // Fetched after the sizing call, because sizing may move the array.
    Point3* verts = mesh.verts;
    ParallelFor(mesh.numVerts, [&](std::int64_t k) { verts[k] = ToHostAxes(positions[k]); });
}

void FillFaces(const IPolyMesh& source, Mesh& mesh, const Reporter& report) {
    report(L"Filling faces");
    Sized(mesh.setNumFaces(int(source.GetNumPositionFaces()), FALSE, TRUE), "faces");
    const IPolyMesh::Face* from = source.GetPositionFaces();
    Face* faces = mesh.faces;
    ParallelFor(mesh.numFaces, [&](std::int64_t k) {
        // The corner order stays as it is: (x, -z, y) is a rotation and not a mirroring, so the
        // triangles keep their winding.
        CopyCorners(from[k], faces[k].v);
        faces[k].setEdgeVisFlags(1, 1, 1);
    });
}

void FillNormals(const IPolyMesh& source, bool explicitNormals, Mesh& mesh, const Reporter& report) {
    mesh.SpecifyNormals();
    MeshNormalSpec* normalSet = mesh.GetSpecifiedNormals();
    if (normalSet == nullptr) throw Exception("The new object has no explicit normal set");
    // The normal set works from its parent mesh's vertices and faces, so both must be filled
    // before this function runs.
    normalSet->SetParent(&mesh);
    // Taken for a mesh without normals and equally for one whose normals CheckChannels dropped.
    if (!explicitNormals) {
        report(L"Averaging normals");
        normalSet->AverageNormals(false, 0.0f, true, nullptr);
        return;
    }
    normalSet->CheckNormals();

    report(L"Setting normals");
    const int count = int(source.GetNumNormals());
    Sized(normalSet->SetNumNormals(count), "normals");
    normalSet->MakeNormalsExplicit(false, nullptr, true);
    const Vector* normals = source.GetNormals();
    // Fetched only now, since SetNumNormals may have replaced the array.
    Point3* to = normalSet->GetNormalArray();
    ParallelFor(count, [&](std::int64_t k) { to[k] = ToHostAxes(normals[k]); });

    report(L"Setting normal indices");
    // Without normal faces the position faces index the normals, which CheckChannels allows only
    // when there is exactly one normal per position.
    const bool ownFaces = source.GetNumNormalFaces() != 0;
    const int faces = int(ownFaces ? source.GetNumNormalFaces() : source.GetNumPositionFaces());
    Sized(normalSet->SetNumFaces(faces), "normal faces");
    const IPolyMesh::Face* from = ownFaces ? source.GetNormalFaces() : source.GetPositionFaces();
    ParallelFor(faces, [&](std::int64_t k) {
        // The normal set takes int face numbers; `faces` is an int itself, so the narrowing loses
        // nothing.
        const int f = int(k);
        normalSet->SetNormalIndex(f, 0, int(from[k].GetIndex(0)));
        normalSet->SetNormalIndex(f, 1, int(from[k].GetIndex(1)));
        normalSet->SetNormalIndex(f, 2, int(from[k].GetIndex(2)));
    });
}

void FillColours(const IPolyMesh& source, Mesh& mesh, const Reporter& report) {
    // Channel 0 is the host's vertex colour channel. Its support is switched on before its arrays
    // are sized and fetched.
    mesh.setMapSupport(0, TRUE);
    report(L"Filling per-vertex color");
    // Fits an int and is at least 1, because CheckChannels leaves the colour flag false for any
    // other count. It may exceed the number of positions; the surplus is copied but no face refers
    // to it.
    const int count = int(source.GetNumVertexColors());
    Sized(mesh.setNumMapVerts(0, count, FALSE), "vertex colours");
    const uint32* colours = source.GetVertexColors();
    UVVert* to = mesh.mapVerts(0);
    ParallelFor(count, [&](std::int64_t k) { to[k] = ToHostColour(colours[k]); });

    report(L"Filling per-vertex color faces");
    const int faces = int(source.GetNumPositionFaces());
    Sized(mesh.setNumMapFaces(0, faces, FALSE, 0), "vertex colour faces");
    const IPolyMesh::Face* from = source.GetPositionFaces();
    TVFace* mapFaces = mesh.mapFaces(0);
    ParallelFor(faces, [&](std::int64_t k) { CopyCorners(from[k], mapFaces[k].t); });
}

void FillUVs(const IPolyMesh& source, Mesh& mesh, const Reporter& report) {
    report(L"Filling UVs");
    Sized(mesh.setNumTVerts(int(source.GetNumUVs()), FALSE), "texture vertices");
    const QuorvelC_SDK_106::Vector2* uvs = source.GetUVs();
    UVVert* tVerts = mesh.tVerts;
    // Host texture vertices have three components; the source has two, so the third is 0.
    ParallelFor(mesh.numTVerts, [&](std::int64_t k) { tVerts[k] = Point3(uvs[k].x, uvs[k].y, 0.0f); });

    report(L"Filling UV indices");
    const bool ownFaces = source.GetNumUVFaces() != 0;
    const int faces = int(ownFaces ? source.GetNumUVFaces() : source.GetNumPositionFaces());
    Sized(mesh.setNumTVFaces(faces, FALSE, 0), "texture faces");
    const IPolyMesh::Face* from = ownFaces ? source.GetUVFaces() : source.GetPositionFaces();
    TVFace* tvFaces = mesh.tvFace;
    ParallelFor(faces, [&](std::int64_t k) { CopyCorners(from[k], tvFaces[k].t); });
}

} // namespace

bool BuildSceneObject(const IPolyMesh& source, ImpInterface& ii, IProgressCallback* progress,
                      QuorvelC_SDK_106::uint8 percent, QuorvelC_SDK_106::IHost* host, std::string& notBuilt) {
    const ChannelCheck check = CheckChannels(source);
    for (const std::string& problem : check.problems)
        if (host != nullptr) host->Log(problem.c_str());
    if (!check.buildable) {
        // An unbuildable result holds exactly one problem, since CheckChannels returns right after
        // adding it, so front() exists and is the reason.
        notBuilt = check.problems.front();
        return false;
    }

    // Ours until the scene takes it; the object is the node's once referenced.
    std::unique_ptr<ImpNode> node(ii.CreateNode());
    if (!node) throw Exception("The host made no node");
    node->SetName(source.GetName(), true);
    Matrix3 identity;
    identity.IdentityMatrix();
    // The vertices themselves are converted to host axes, so the node must add no rotation of its
    // own.
    node->SetTransform(0, identity);

    const Reporter report(progress, percent);
    // Asked before the object is made, so a cancel here has only the node to free, and the scene
    // has not seen it yet.
    if (!report(L"Creating object")) throw AbortedByUser();

    std::unique_ptr<TriObject> object(CreateNewTriObject());
    if (!object) throw Exception("The host made no triangle-mesh object");
    Mesh& mesh = object->GetMesh();
    mesh.SetStaticMesh(true);

    FillVertices(source, mesh, report);
    FillFaces(source, mesh, report);
    FillNormals(source, check.normals, mesh, report);
    if (check.colours) FillColours(source, mesh, report);
    if (check.uvs) FillUVs(source, mesh, report);

    report(L"Finishing ...");
    // The arrays were written through raw pointers, so whatever the mesh has cached about edges,
    // geometry and topology must be discarded.
    mesh.InvalidateEdgeList();
    mesh.InvalidateGeomCache();
    mesh.InvalidateTopologyCache();

    // The object goes to the node before the node goes to the scene, so the scene receives a
    // complete node. From here on the node answers for the object.
    node->Reference(object.release());
    // Ownership is given up only after this call returns; if it throws, the unique pointer still
    // deletes the node.
    ii.AddNodeToScene(node.get());
    node.release(); // the import interface keeps the added node
    return true;
}

} // namespace MaxSbmImport
