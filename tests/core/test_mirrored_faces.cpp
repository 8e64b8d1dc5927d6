// Telling a mirroring transform, and reversing the corners of faces placed
// by one.
#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/MirroredFaces.h"
#include "sdk/MeshChannels.h"

using namespace QuorvelC_SDK_106;
using Face = IPolyMesh::Face;
using CageFace = IPolyMesh::CageFace;

namespace {

// The three vectors are the images of the axes. For the skewed case the determinant is 100 * 100 *
// 100, positive, and negating z flips it. There is no tolerance around zero: -1e-30 still mirrors,
// while exactly 0 does not.
TEST(IsMirroring, FollowsTheSignOfTheDeterminant) {
    struct Case {
        const char* what;
        Vector x, y, z;
        bool mirrors;
    } cases[] = {
        {"identity", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, false},
        {"one axis negated", {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true},
        {"two axes negated (a turn)", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, false},
        {"two axes swapped", {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true},
        {"turned, skewed, stretched by 100", {0, 100, 0}, {-100, 30, 0}, {0, 0, 100}, false},
        {"the same mirrored", {0, 100, 0}, {-100, 30, 0}, {0, 0, -100}, true},
        {"nearly flat, mirrored", {1, 0, 0}, {0, 1, 0}, {0, 0, -1e-30f}, true},
        {"flat", {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMirroring(c.x, c.y, c.z), c.mirrors) << c.what;
}

// d is signed so that its default of -1 can mean "no fourth corner"; the face is then a triangle
// and its fourth index is not written.
Face MakeFace(uint32 a, uint32 b, uint32 c, int d = -1) {
    Face face;
    face.SetQuad(d >= 0);
    face.SetIndex(0, a);
    face.SetIndex(1, b);
    face.SetIndex(2, c);
    if (d >= 0) face.SetIndex(3, static_cast<uint32>(d));
    return face;
}

// Fills all four corners even when fewer are used, each with its own value: base 20 gives 20, 21,
// 22, 23. A moved corner can thus be traced to its old place, and a change to an unused one shows.
CageFace MakeCage(unsigned corners, float base) {
    CageFace cage;
    cage.numCorners = corners;
    for (int k = 0; k < 4; ++k) {
        const float v = base + float(k);
        cage.directions[k] = Vector(v, 0, 0);
        cage.extrusions[k] = v;
        cage.cagePositions[k] = Vector(0, v, 0);
    }
    return cage;
}

// Every face list of the channel table gets a triangle, a quad and a
// triangle (indices offset per list); the UV faces one face fewer. Reversing
// faces 1 and 2 turns the quad and the last triangle in every list, keeps
// each face's first corner and quad flag, and stops where a list ends.
TEST(ReverseCorners, TurnsTheFacesOfTheRangeInEveryListAlike) {
    HostGeometry geometry(nullptr, L"model");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    // Offsets of 100 per list id keep the index ranges of the lists apart, so faces written to the
    // wrong list would show.
    const auto offset = [](const MeshChannels::Channel& list) { return 100 * static_cast<uint32>(list.id); };
    for (const MeshChannels::Channel& list : MeshChannels::kChannels) {
        if (list.role != MeshChannels::Role::Faces) continue;
        const uint32 o = offset(list);
        const uint32 faces = list.id == MeshChannels::Id::uvFaces ? 2 : 3;
        ASSERT_TRUE(list.resize(mesh, faces));
        Face* face = static_cast<Face*>(list.write(mesh));
        const Face made[3] = {MakeFace(o, o + 1, o + 2), MakeFace(o + 3, o + 4, o + 5, int(o + 6)),
                              MakeFace(o + 7, o + 8, o + 9)};
        std::copy(made, made + faces, face);
    }
    ASSERT_TRUE(mesh.ResizeCageFaces(3));
    mesh.GetCageFaces()[0] = MakeCage(3, 0);
    mesh.GetCageFaces()[1] = MakeCage(4, 10);
    mesh.GetCageFaces()[2] = MakeCage(3, 20);

    // The range starts after face 0 and reaches past the end of the lists, so it has to be cut off
    // per list: after face 2 in most, after face 1 in the shorter UV list.
    ReverseCorners(mesh, 1, 5);

    for (const MeshChannels::Channel& list : MeshChannels::kChannels) {
        if (list.role != MeshChannels::Role::Faces) continue;
        SCOPED_TRACE(list.member);
        const uint32 o = offset(list);
        const Face* face = static_cast<const Face*>(list.read(mesh));
        const auto corners = [](const Face& f) {
            std::vector<uint32> out;
            for (unsigned k = 0; k < f.GetNumCorners(); ++k) out.push_back(f.GetIndex(k));
            return out;
        };
        EXPECT_EQ(corners(face[0]), (std::vector<uint32>{o, o + 1, o + 2}));
        EXPECT_TRUE(face[1].IsQuad());
        // Corners 1 and 3 trade places while 0 and 2 stay, which reverses the winding and keeps
        // the starting corner.
        EXPECT_EQ(corners(face[1]), (std::vector<uint32>{o + 3, o + 6, o + 5, o + 4}));
        if (list.count(mesh) > 2) {
            EXPECT_FALSE(face[2].IsQuad());
            EXPECT_EQ(corners(face[2]), (std::vector<uint32>{o + 7, o + 9, o + 8}));
        }
    }
    const CageFace* cage = mesh.GetCageFaces();
    EXPECT_EQ(cage[0].extrusions[1], 1.0f);
    // Entry k names the old corner expected at place k. In the triangle corners 1 and 2 swap, so
    // the last cage face should read 20, 22, 21. Direction, extrusion and cage position have to
    // move together, or a corner would mix the data of two.
    const unsigned quad[4] = {0, 3, 2, 1}, triangle[3] = {0, 2, 1};
    for (unsigned k = 0; k < 4; ++k) {
        const float v = 10.0f + float(quad[k]);
        EXPECT_EQ(cage[1].extrusions[k], v);
        EXPECT_EQ(cage[1].directions[k], Vector(v, 0, 0));
        EXPECT_EQ(cage[1].cagePositions[k], Vector(0, v, 0));
    }
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(cage[2].extrusions[k], 20.0f + float(triangle[k]));
        EXPECT_EQ(cage[2].cagePositions[k], Vector(0, 20.0f + float(triangle[k]), 0));
    }
    EXPECT_EQ(cage[2].extrusions[3], 23.0f) << "the unused fourth corner stays";
}

} // namespace
