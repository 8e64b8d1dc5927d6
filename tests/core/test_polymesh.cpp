/*
 * Exercises a polygon mesh created by a host geometry, from its empty state through storage
 * growth, shrinking and clearing. A table of small functions gives the twelve element blocks one
 * common shape, and a single test drives them all through the same steps on the same mesh. Further
 * tests look at the values that resizing fills in, at the bit layout of the face record, and at
 * the agreement between const and non-const access. The fixture is built anew for each test, so no
 * test sees elements left by another.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "quorvel/HostGeometry.h"
#include "quorvel/HostPolyMesh.h"

using namespace QuorvelC_SDK_106;
using Face = IPolyMesh::Face;
using CageFace = IPolyMesh::CageFace;

namespace {

class PolyMeshTest : public ::testing::Test {
protected:
    // Must stay declared before mesh: members are initialised in declaration order, and the
    // initialiser of mesh calls into this object.
    HostGeometry geometry{nullptr, L"model"};
    IPolyMesh* mesh = geometry.AddPolyMesh();
};

TEST_F(PolyMeshTest, NewMeshIsEmptyAndNamedDefault) {
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->GetName(), L"Default");
    EXPECT_EQ(mesh->GetGeometry(), &geometry);
    EXPECT_EQ(mesh->GetUserData(), nullptr);
    // The counts are unsigned, so one zero sum stands for twelve zero counts.
    EXPECT_EQ(mesh->GetNumPositions() + mesh->GetNumNormals() + mesh->GetNumBinormals() + mesh->GetNumTangents() +
                  mesh->GetNumUVs() + mesh->GetNumVertexColors() + mesh->GetNumPositionFaces() +
                  mesh->GetNumNormalFaces() + mesh->GetNumTangentFaces() + mesh->GetNumBinormalFaces() +
                  mesh->GetNumUVFaces() + mesh->GetNumCageFaces(),
              0u);
    EXPECT_TRUE(mesh->SetName(L"Body"));
    EXPECT_STREQ(mesh->GetName(), L"Body");
    int tag = 0;
    mesh->SetUserData(&tag);
    EXPECT_EQ(mesh->GetUserData(), &tag);
}

// One row per channel or face list: its count, and element i as text, so the
// same checks run over all twelve blocks.
struct Block {
    // Goes into the trace and failure messages, since a line number alone would not tell which row
    // of the table failed.
    const char* name;
    std::function<uint32(IPolyMesh&)> count;
    std::function<bool(IPolyMesh&, uint32 n)> resize;
    std::function<bool(IPolyMesh&, uint32 n)> reserve;
    std::function<void(IPolyMesh&)> clear;
    // The value must survive the trip through set and get as an int, so each row picks a field
    // that can hold it exactly.
    std::function<void(IPolyMesh&, uint32 i, int value)> set; // writes a value derived from value
    std::function<int(IPolyMesh&, uint32 i)> get;             // reads it back
    // The argument refers into the block's own storage, which is the hard case for an append that
    // has to reallocate.
    std::function<bool(IPolyMesh&, uint32 i)> appendCopyOf;   // Add(*Get(i))
    // Untyped so that rows with different element types fit one table; the address is used only to
    // see whether the storage moved.
    std::function<const void*(IPolyMesh&)> data;
};

// Builds a row for a block of Vector elements by pasting both names into the method names; Single
// and Plural are separate because the accessors use one and the bulk calls the other. A value of
// 10 is written as (10, 10.5, -10), and only x is read back.
#define VECTOR_BLOCK(Single, Plural)                                                                                   \
    Block {                                                                                                            \
#Plural, [](IPolyMesh& m) { return m.GetNum##Plural(); },                                                      \
            [](IPolyMesh& m, uint32 n) { return m.Resize##Plural(n); },                                                \
            [](IPolyMesh& m, uint32 n) { return m.Reserve##Plural(n); }, [](IPolyMesh& m) { m.Clear##Plural(); },      \
            [](IPolyMesh& m, uint32 i, int v) { m.Set##Single(i, Vector(float(v), float(v) + 0.5f, -float(v))); },     \
            [](IPolyMesh& m, uint32 i) { return int(m.Get##Single(i)->x); },                                           \
            [](IPolyMesh& m, uint32 i) { return m.Add##Single(*m.Get##Single(i)); },                                   \
            [](IPolyMesh& m) { return static_cast<const void*>(m.Get##Plural()); }       \
    }
// The same row for blocks of Face records. The value travels in corner 0, whose word also holds
// the quad flag, so it is read with GetIndex and not from the raw word.
#define FACE_BLOCK(Single, Plural)                                                                                     \
    Block {                                                                                                            \
#Plural, [](IPolyMesh& m) { return m.GetNum##Plural(); },                                                      \
            [](IPolyMesh& m, uint32 n) { return m.Resize##Plural(n); },                                                \
            [](IPolyMesh& m, uint32 n) { return m.Reserve##Plural(n); }, [](IPolyMesh& m) { m.Clear##Plural(); },      \
            [](IPolyMesh& m, uint32 i, int v) {                                                                        \
                Face f;                                                                                                \
                f.SetIndex(0, uint32(v));                                                                              \
                m.Set##Single(i, f);                                                                                   \
            },                                                                                                         \
            [](IPolyMesh& m, uint32 i) { return int(m.Get##Single(i)->GetIndex(0)); },                                 \
            [](IPolyMesh& m, uint32 i) { return m.Add##Single(*m.Get##Single(i)); },                                   \
            [](IPolyMesh& m) { return static_cast<const void*>(m.Get##Plural()); }       \
    }

// The order matters in one place: the independence check below uses entry 1 as the normals. UVs,
// colours and cage faces are spelled out because their element types fit neither macro.
const Block kBlocks[] = {
    VECTOR_BLOCK(Position, Positions),
    VECTOR_BLOCK(Normal, Normals),
    VECTOR_BLOCK(Binormal, Binormals),
    VECTOR_BLOCK(Tangent, Tangents),
    Block{"UVs", [](IPolyMesh& m) { return m.GetNumUVs(); }, [](IPolyMesh& m, uint32 n) { return m.ResizeUVs(n); },
          [](IPolyMesh& m, uint32 n) { return m.ReserveUVs(n); }, [](IPolyMesh& m) { m.ClearUVs(); },
          [](IPolyMesh& m, uint32 i, int v) { m.SetUV(i, Vector2(float(v), 0.25f)); },
          [](IPolyMesh& m, uint32 i) { return int(m.GetUV(i)->x); },
          [](IPolyMesh& m, uint32 i) { return m.AddUV(*m.GetUV(i)); },
          [](IPolyMesh& m) { return static_cast<const void*>(m.GetUVs()); }},
    Block{"VertexColors", [](IPolyMesh& m) { return m.GetNumVertexColors(); },
          [](IPolyMesh& m, uint32 n) { return m.ResizeVertexColors(n); },
          [](IPolyMesh& m, uint32 n) { return m.ReserveVertexColors(n); }, [](IPolyMesh& m) { m.ClearVertexColors(); },
          [](IPolyMesh& m, uint32 i, int v) { m.SetVertexColor(i, uint32(v)); },
          [](IPolyMesh& m, uint32 i) { return int(m.GetVertexColor(i)); },
          [](IPolyMesh& m, uint32 i) { return m.AddVertexColor(m.GetVertexColors()[i]); },
          [](IPolyMesh& m) { return static_cast<const void*>(m.GetVertexColors()); }},
    FACE_BLOCK(PositionFace, PositionFaces),
    FACE_BLOCK(NormalFace, NormalFaces),
    FACE_BLOCK(TangentFace, TangentFaces),
    FACE_BLOCK(BinormalFace, BinormalFaces),
    FACE_BLOCK(UVFace, UVFaces),
    Block{"CageFaces", [](IPolyMesh& m) { return m.GetNumCageFaces(); },
          [](IPolyMesh& m, uint32 n) { return m.ResizeCageFaces(n); },
          [](IPolyMesh& m, uint32 n) { return m.ReserveCageFaces(n); }, [](IPolyMesh& m) { m.ClearCageFaces(); },
          [](IPolyMesh& m, uint32 i, int v) {
              CageFace c;
              // The corner count merely carries the test value here; 10 to 13 are not meant as
              // real corner counts.
              c.numCorners = uint32(v);
              m.SetCageFace(i, c);
          },
          [](IPolyMesh& m, uint32 i) { return int(m.GetCageFace(i)->numCorners); },
          [](IPolyMesh& m, uint32 i) { return m.AddCageFace(*m.GetCageFace(i)); },
          [](IPolyMesh& m) { return static_cast<const void*>(m.GetCageFaces()); }},
};

// All rows work on one mesh, and each pass leaves its block with two elements. The check after the
// loop relies on that remainder.
TEST_F(PolyMeshTest, EveryBlockResizesReservesAddsAndClearsOnItsOwn) {
    for (const Block& block : kBlocks) {
        SCOPED_TRACE(block.name);
        ASSERT_TRUE(block.resize(*mesh, 4));
        // Elements 0 to 3 become 10, 11, 12 and 13, so every later read can tell which original it
        // sees.
        for (uint32 i = 0; i < 4; ++i)
            block.set(*mesh, i, int(10 + i));

        // Add(*Get(0)) while the storage must move appends a copy of the old element 0.
        ASSERT_TRUE(block.resize(*mesh, 4));
        // An append that released the old storage before copying its argument would read a
        // dangling reference here.
        for (int k = 0; k < 40; ++k)
            ASSERT_TRUE(block.appendCopyOf(*mesh, 0));
        // 4 + 40 = 44 elements; the last, number 43, is a copy of element 0 and so holds 10, while
        // element 3 still holds its own 13.
        EXPECT_EQ(block.count(*mesh), 44u);
        EXPECT_EQ(block.get(*mesh, 43), 10);
        EXPECT_EQ(block.get(*mesh, 3), 13);

        // Growing keeps the elements, also into new room large enough for huge pages.
        ASSERT_TRUE(block.resize(*mesh, 300000));
        // One original and one appended element are read, so both must have been moved to the new
        // storage.
        EXPECT_EQ(block.get(*mesh, 3), 13);
        EXPECT_EQ(block.get(*mesh, 43), 10);

        ASSERT_TRUE(block.resize(*mesh, 2)); // shrinking keeps the head
        // Of 10, 11, 12, 13 the first two remain, so the last one kept holds 11.
        EXPECT_EQ(block.get(*mesh, 1), 11);

        ASSERT_TRUE(block.reserve(*mesh, 1000));
        // Taken after room for 1000 is reserved, so the smaller request that follows has no reason
        // to move the storage.
        const void* before = block.data(*mesh);
        ASSERT_TRUE(block.reserve(*mesh, 5)); // never shrinks
        EXPECT_EQ(block.data(*mesh), before);
        // Reserving changes the room and not the count, which is still 2 from the shrink above.
        EXPECT_EQ(block.count(*mesh), 2u);
    }
    // Each block is independent: clearing one leaves the others alone.
    kBlocks[1].clear(*mesh);
    // Entry 1 is the normals. Their face list has its own storage and keeps the two elements left
    // by the loop.
    EXPECT_EQ(mesh->GetNumNormals(), 0u);
    EXPECT_EQ(mesh->GetNumNormalFaces(), 2u);
    for (const Block& block : kBlocks)
        block.clear(*mesh);
    // Counted in a second loop, after every clear has run, so a clear that disturbed another block
    // would show as well.
    for (const Block& block : kBlocks)
        EXPECT_EQ(block.count(*mesh), 0u) << block.name;
}

TEST_F(PolyMeshTest, ResizedDefaultsAreClearFacesAndZeroColours) {
    // The new records were never written by the test, so a stray bit in the first word would make
    // a face look like a quad.
    ASSERT_TRUE(mesh->ResizePositionFaces(3));
    for (uint32 i = 0; i < 3; ++i)
        EXPECT_FALSE(mesh->GetPositionFace(i)->IsQuad());
    ASSERT_TRUE(mesh->ResizeVertexColors(2));
    EXPECT_EQ(mesh->GetVertexColor(0), 0u);
    EXPECT_EQ(mesh->GetVertexColor(1), 0u);
}

// An index sits one bit to the left in its 32-bit word, which leaves bit 0 free; in the first
// corner that spare bit tells quads from triangles. Setting an index must therefore keep bit 0,
// and setting the flag must keep the index.
TEST(FaceRecord, IndexAndQuadFlagShareTheFirstWord) {
    Face f;
    f.SetIndex(0, 5);
    f.SetIndex(1, 6);
    f.SetIndex(2, 7);
    EXPECT_FALSE(f.IsQuad());
    // The count follows the flag: 3 without it, 4 with it.
    EXPECT_EQ(f.GetNumCorners(), 3u);
    f.SetQuad(true);
    f.SetIndex(3, 8);
    EXPECT_EQ(f.GetNumCorners(), 4u);
    // 0x7FFFFFFF takes 31 bits, which together with the flag fills the whole word.
    f.SetIndex(0, 0x7FFFFFFF); // the widest index keeps the flag
    EXPECT_TRUE(f.IsQuad());
    EXPECT_EQ(f.GetIndex(0), 0x7FFFFFFFu);
    // The raw word is compared to pin the layout itself: index 6 is stored as 12.
    EXPECT_EQ(f.corners[1], 6u << 1);
    EXPECT_EQ(f.GetIndex(2), 7u);
    // Bit 0 of the other corners is carried along.
    f.corners[2] |= 1u;
    f.SetIndex(2, 9);
    // Index 7 with the extra bit was stored as 15; after setting index 9 the word is 18 + 1 = 19.
    EXPECT_EQ(f.corners[2], (9u << 1) | 1u);
    // Clearing the flag must not touch the 31 index bits beside it.
    f.SetQuad(false);
    EXPECT_EQ(f.GetIndex(0), 0x7FFFFFFFu);
}

TEST_F(PolyMeshTest, BothGetterFormsReturnTheSameStorage) {
    mesh->ResizePositions(1);
    mesh->SetPosition(0, Vector(1, 2, 3));
    // Calls through a const reference pick the const overloads, which are compared with the
    // non-const ones.
    const IPolyMesh& view = *mesh;
    EXPECT_EQ(view.GetPositions(), mesh->GetPositions());
    // Element 0 lies at the start of the array, so both addresses must be equal.
    EXPECT_EQ(view.GetPosition(0), mesh->GetPositions());
    EXPECT_EQ(*view.GetPosition(0), Vector(1, 2, 3));
    EXPECT_EQ(view.GetGeometry(), mesh->GetGeometry());
}

} // namespace
