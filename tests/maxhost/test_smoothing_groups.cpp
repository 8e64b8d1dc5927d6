// Smoothing groups from a file's normals: the host's render normals give the
// file's hard and soft edges back.
#include <bit>
#include <sstream>

#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "maxscene/SceneFiles.h"

using namespace maxhost_test;

namespace {

struct NormalsCase {
    const char* name;
    const char* obj;
    int groups;  // distinct smoothing bits expected; 0: not checked
    bool cornersFollow = true;  // render normals match where file normals do
};

// Corner normals given as "vn" lines; the positions are a few shapes with
// hard edges, soft edges and both.
const NormalsCase kCases[] = {
    {"hard cube",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
     "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
     "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
     "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n",
     3},
    {"smooth cube",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
     "vn -1 -1 -1\nvn 1 -1 -1\nvn 1 1 -1\nvn -1 1 -1\nvn -1 -1 1\nvn 1 -1 1\nvn 1 1 1\nvn -1 1 1\n"
     "f 1//1 4//4 3//3 2//2\nf 5//5 6//6 7//7 8//8\nf 1//1 2//2 6//6 5//5\n"
     "f 4//4 8//8 7//7 3//3\nf 1//1 5//5 8//8 4//4\nf 2//2 3//3 7//7 6//6\n",
     1},
    // Six faceted triangles around an apex: faces that meet only at the
    // apex must not share a bit either.
    {"faceted fan",
     "v 0 0 1\nv 1 0 0\nv 0.5 0.866 0\nv -0.5 0.866 0\nv -1 0 0\nv -0.5 -0.866 0\nv 0.5 -0.866 0\n"
     "vn 0.1 0.2 1\nvn 0.2 0.1 1\nvn 0.3 0.1 1\nvn 0.4 0.1 1\nvn 0.5 0.1 1\nvn 0.6 0.1 1\n"
     "f 1//1 2//1 3//1\nf 1//2 3//2 4//2\nf 1//3 4//3 5//3\nf 1//4 5//4 6//4\nf 1//5 6//5 7//5\nf 1//6 7//6 2//6\n",
     6},
    // A strip of three quads: soft between the first two, hard before the
    // third.
    {"strip",
     "v 0 0 0\nv 0 1 0\nv 1 0 0\nv 1 1 0\nv 2 0 0.5\nv 2 1 0.5\nv 3 0 0\nv 3 1 0\n"
     "vn 0 0 1\nvn 0 0.2 1\nvn 0 0.5 1\nvn 0.3 0 1\n"
     "f 1//1 3//1 4//1 2//1\nf 3//1 5//1 6//2 4//1\nf 5//3 7//3 8//3 6//4\n",
     2},
    // A crease from the apex that ends inside the surface: the last fan
    // triangle has another normal at the apex, yet reaches the others
    // through the ring of quads around the fan.
    {"crease ending inside",
     "v 0 0 1\nv 1 0 0\nv 0 1 0\nv -1 0 0\nv 0 -1 0\nv 2 0 -0.5\nv 0 2 -0.5\nv -2 0 -0.5\nv 0 -2 -0.5\n"
     "vn 0 0 1\nvn 0.3 0 1\nvn 0.1 0.1 1\nvn 0.2 0.2 1\n"
     "f 1//1 2//3 3//3\nf 1//1 3//3 4//3\nf 1//1 4//3 5//3\nf 1//2 5//3 2//3\n"
     "f 2//3 6//4 7//4 3//3\nf 3//3 7//4 8//4 4//3\nf 4//3 8//4 9//4 5//3\nf 5//3 9//4 6//4 2//3\n",
     0},
    // Normals that agree at one end of the shared edge only: a hard edge
    // (so one vertex gets two render normals from one file normal).
    {"one end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0.5\nvn 0 0 1\nvn 0 0.3 1\nf 1//1 2//1 3//1\nf 2//1 4//2 3//2\n", 2,
     false},
};

// Faces at a vertex share a render normal exactly when the file gives them
// the same normal there.
TEST(SmoothingGroups, RenderNormalsFollowTheFileNormals) {
    for (const NormalsCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = WriteText(folder / "shape.obj", c.obj);
        maxhost::Scene scene;
        ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
        ASSERT_EQ(scene.Nodes().size(), 1u);
        std::vector<std::unique_ptr<Object>> keep;
        Mesh* mesh = NodeMesh(scene.Nodes()[0], keep);
        ASSERT_NE(mesh, nullptr);

        // The file's normal index of each corner, read back from the text:
        // triangles of polygon p are fanned from its first corner.
        std::vector<std::vector<int>> fileNormals;
        std::istringstream lines(c.obj);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("f ", 0) != 0) continue;
            std::istringstream corners(line.substr(2));
            std::vector<int> normals;
            for (std::string corner; corners >> corner;) normals.push_back(std::stoi(corner.substr(corner.rfind('/') + 1)));
            fileNormals.push_back(normals);
        }
        std::vector<int> cornerNormal;
        for (const auto& polygon : fileNormals)
            for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
                cornerNormal.insert(cornerNormal.end(), {polygon[0], polygon[k], polygon[k + 1]});
        ASSERT_EQ(cornerNormal.size(), std::size_t(mesh->getNumFaces()) * 3);

        DWORD used = 0;
        for (int f = 0; f < mesh->getNumFaces(); ++f) used |= mesh->faces[f].smGroup;
        if (c.groups > 0) {
            EXPECT_EQ(std::popcount(used), c.groups);
        }
        if (!c.cornersFollow) continue;
        for (int f = 0; f < mesh->getNumFaces(); ++f)
            for (int g = 0; g < mesh->getNumFaces(); ++g)
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) {
                        if (mesh->faces[f].v[a] != mesh->faces[g].v[b]) continue;
                        const bool sameFile = cornerNormal[3 * f + a] == cornerNormal[3 * g + b];
                        const bool sameHost = CornerRenderNormal(*mesh, f, a) == CornerRenderNormal(*mesh, g, b);
                        EXPECT_EQ(sameHost, sameFile) << "faces " << f << " and " << g << " at vertex " << mesh->faces[f].v[a];
                    }
    }
}

TEST(SmoothingGroups, FileWithoutNormalsHasOneGroup) {
    ScratchFolder folder;
    const std::string path = WriteText(folder / "plain.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 1\nf 1 2 3\nf 1 3 4\n");
    maxhost::Scene scene;
    ASSERT_EQ(maxscene::ReadSceneFile(path, scene), "");
    std::vector<std::unique_ptr<Object>> keep;
    Mesh* mesh = NodeMesh(scene.Nodes()[0], keep);
    ASSERT_NE(mesh, nullptr);
    for (int f = 0; f < mesh->getNumFaces(); ++f) EXPECT_EQ(mesh->faces[f].smGroup, 1u);
}

} // namespace
