/*
 * Checks the map channels of a mesh: the texture members are another view of channel 1, map faces
 * are resized along with the mesh faces, and a refused size leaves the mesh as it was.
 */
#include <gtest/gtest.h>

#include "max/Mesh.h"

namespace {

TEST(MeshMaps, TextureCallsAreChannelOne) {
    Mesh mesh;
    mesh.setNumFaces(2);
    EXPECT_FALSE(mesh.mapSupport(1));
    EXPECT_EQ(mesh.tVerts, nullptr);

    ASSERT_TRUE(mesh.setNumTVerts(3));
    ASSERT_TRUE(mesh.setNumTVFaces(2, FALSE, 0));
    EXPECT_TRUE(mesh.mapSupport(1));
    EXPECT_EQ(mesh.getNumMapVerts(1), 3);
    EXPECT_EQ(mesh.numTVerts, 3);
    // Both names must give the same array, so a write through one is seen through the other.
    EXPECT_EQ(mesh.mapVerts(1), mesh.tVerts);
    EXPECT_EQ(mesh.mapFaces(1), mesh.tvFace);
    mesh.tVerts[2] = UVVert(0.25f, 0.75f, 0.0f);
    mesh.tvFace[1].setTVerts(0, 1, 2);
    EXPECT_EQ(mesh.mapVerts(1)[2], UVVert(0.25f, 0.75f, 0.0f));
    EXPECT_EQ(mesh.mapFaces(1)[1].t[2], 2u);

    // Through the channel calls, seen by the texture names.
    ASSERT_TRUE(mesh.setNumMapVerts(1, 5, TRUE));
    EXPECT_EQ(mesh.numTVerts, 5);
    EXPECT_EQ(mesh.tVerts[2], UVVert(0.25f, 0.75f, 0.0f)) << "kept";
    EXPECT_EQ(mesh.tVerts[4], UVVert()) << "new ones are zero";

    mesh.setMapSupport(1, FALSE);
    EXPECT_EQ(mesh.numTVerts, 0);
    EXPECT_EQ(mesh.tVerts, nullptr);
    EXPECT_EQ(mesh.mapFaces(1), nullptr);
}

TEST(MeshMaps, ChannelFacesFollowTheMeshFaces) {
    Mesh mesh;
    mesh.setNumFaces(4);
    EXPECT_FALSE(mesh.setNumMapVerts(0, 1)) << "unsupported channel";
    mesh.setMapSupport(0, TRUE);
    EXPECT_EQ(mesh.getNumMapFaces(0), 4) << "one map face per mesh face";
    EXPECT_EQ(mesh.getNumMapVerts(0), 0);
    mesh.setMapSupport(7, TRUE);
    // The count is the highest supported channel plus one, not the number of supported channels,
    // which is two here.
    EXPECT_EQ(mesh.getNumMaps(), 8);
    mesh.mapFaces(7)[0].setTVerts(1, 2, 3);

    ASSERT_TRUE(mesh.setNumFaces(6, TRUE));
    EXPECT_EQ(mesh.getNumMapFaces(0), 6);
    EXPECT_EQ(mesh.getNumMapFaces(7), 6);
    EXPECT_EQ(mesh.mapFaces(7)[0].t[2], 3u) << "kept with keep = TRUE";
    EXPECT_EQ(mesh.getNumMapFaces(1), 0) << "unsupported channels stay empty";

    // MAX_MESHMAPS is one past the last valid channel, so the call is ignored.
    mesh.setMapSupport(MAX_MESHMAPS, TRUE);
    EXPECT_FALSE(mesh.mapSupport(MAX_MESHMAPS));
    EXPECT_FALSE(mesh.mapSupport(-1));
}

TEST(MeshMaps, FailedSizingChangesNothing) {
    Mesh mesh;
    mesh.setNumVerts(3);
    mesh.setNumFaces(1);
    mesh.setMapSupport(0, TRUE);
    // Kept to show that the refused call did not reallocate the array, which the count alone would
    // not reveal.
    Point3* verts = mesh.verts;
    EXPECT_FALSE(mesh.setNumVerts(-1));
    EXPECT_FALSE(mesh.setNumFaces(-2));
    EXPECT_FALSE(mesh.setNumMapFaces(0, -1));
    EXPECT_EQ(mesh.numVerts, 3);
    EXPECT_EQ(mesh.verts, verts);
    EXPECT_EQ(mesh.numFaces, 1);
    EXPECT_EQ(mesh.getNumMapFaces(0), 1);
}

} // namespace
