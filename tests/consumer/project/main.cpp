// A program outside the SDK's tree: builds a mesh with every channel, reads it
// back and validates it.
#include <cstdio>

#include <quorvel/quorvel.h>

using namespace QuorvelC_SDK_106;

// The do/while wrapper makes the macro a single statement, so it works with a semicolon and inside
// an if. It evaluates cond exactly once, which matters because many checks below do the actual
// building. The return makes a failed check the program's exit status, so it fits only functions
// that return int.
#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "check failed: %s\n", #cond);                                                         \
            return 1;                                                                                                  \
        }                                                                                                              \
    } while (0)

int main() {
    HostGeometry geometry(nullptr, L"consumer.sbm");
    IPolyMesh* mesh = geometry.AddPolyMesh();
    CHECK(mesh != nullptr);
    CHECK(mesh->SetName(L"Quad"));

    const Vector corners[4] = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};
    // The channels get their size before the loop below writes entries 0 to 3 by index. The &&
    // chain stops at the first resize that fails.
    CHECK(mesh->ResizePositions(4) && mesh->ResizeNormals(4) && mesh->ResizeTangents(4) && mesh->ResizeBinormals(4));
    CHECK(mesh->ResizeUVs(4) && mesh->ResizeVertexColors(4));
    for (uint32 i = 0; i < 4; ++i) {
        mesh->SetPosition(i, corners[i]);
        mesh->SetNormal(i, Vector(0, 0, 1));
        mesh->SetTangent(i, Vector(1, 0, 0));
        mesh->SetBinormal(i, Vector(0, 1, 0));
        // The texture coordinates copy the corner's x and y, so corner 3 at (0,1,0) gets y = 1,
        // which is checked later.
        mesh->SetUV(i, Vector2(corners[i].x, corners[i].y));
        mesh->SetVertexColor(i, Color(1, 1, 1, 1).ToARGB());
    }
    // One face serves all five channels because each was filled in the same corner order: corner k
    // refers to entry k everywhere.
    IPolyMesh::Face face;
    face.SetQuad(true);
    for (unsigned k = 0; k < 4; ++k)
        face.SetIndex(k, k);
    IPolyMesh::CageFace cage;
    cage.numCorners = 4;
    for (unsigned k = 0; k < 4; ++k) {
        // The cage corner lies 0.1 above the flat quad along z, in agreement with the extrusion
        // and direction stored beside it.
        cage.cagePositions[k] = Vector(corners[k].x, corners[k].y, 0.1f);
        cage.extrusions[k] = 0.1f;
        cage.directions[k] = Vector(0, 0, 1);
    }
    CHECK(mesh->AddPositionFace(face) && mesh->AddNormalFace(face) && mesh->AddTangentFace(face));
    CHECK(mesh->AddBinormalFace(face) && mesh->AddUVFace(face) && mesh->AddCageFace(cage));

    // Reading through a const reference limits the checks to the mesh's const members.
    const IPolyMesh& view = *mesh;
    CHECK(view.GetNumPositions() == 4 && *view.GetPosition(2) == Vector(1, 1, 0));
    CHECK(view.GetUV(3)->y == 1.0f && view.GetVertexColor(0) == 0xFFFFFFFFu);
    CHECK(view.GetPositionFace(0)->IsQuad() && view.GetUVFace(0)->GetIndex(3) == 3);
    CHECK(view.GetCageFace(0)->numCorners == 4);
    // Exact comparison works only while the stored 0.1f comes back bit for bit; a computed value
    // would need a tolerance.
    CHECK(geometry.GetMaxCageExtrusion() == 0.1f);

    try {
        // A std::exception from here ends the program with status 1, just as a failed CHECK does.
        geometry.Validate();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "validation failed: %s\n", e.what());
        return 1;
    }
    std::puts("consumer: mesh built, read back and validated");
    return 0;
}
