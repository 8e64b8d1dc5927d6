// SBM to scene files: every format of the table, exact round trips, and the
// glTF the validator accepts with the calculator's tangents.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

#include <regex>

#include "ConvertFixture.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostString.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace converttest {
namespace {

using namespace QuorvelC_SDK_106;

using FromSbm = ConvertFixture;

using Bits3 = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

// Runs the converter through the fixture's Sbm() and reads what it wrote back with Assimp or
// ReadSbm, mostly comparing floats as bit patterns, so that a change in the last bit, or of 0 into
// -0, shows. Corners() turns a scene into a set of such patterns, which makes two files comparable
// whatever their vertex order. Tests that need known indices build a fan with MakeFan, save it
// with WriteSbmFile and convert that file. Commands within a test build on each other's files in
// the fixture's folder, so their order matters.
Bits3 Bits(const aiVector3D& v) {
    std::uint32_t b[3];
    std::memcpy(b, &v.x, 12);
    return {b[0], b[1], b[2]};
}

// The SDK vector gives the same tuple as Assimp's, so that the two can be compared directly.
// Copying 12 bytes from x relies on x, y and z being three adjacent floats.
Bits3 Bits(const Vector& v) {
    std::uint32_t b[3];
    std::memcpy(b, &v.x, 12);
    return {b[0], b[1], b[2]};
}

// Every corner of a scene as the bits of its position, normal and UV.
std::set<std::tuple<Bits3, Bits3, Bits3>> Corners(const aiScene& scene) {
    // A corner met in several triangles is kept once, so the comparison ignores order and
    // repetition.
    std::set<std::tuple<Bits3, Bits3, Bits3>> corners;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
                const unsigned v = mesh.mFaces[f].mIndices[k];
                // A missing channel counts as three zero words, which equals a stored value of (0,
                // 0, 0).
                corners.insert({Bits(mesh.mVertices[v]), mesh.mNormals ? Bits(mesh.mNormals[v]) : Bits3{},
                                mesh.mTextureCoords[0] ? Bits(mesh.mTextureCoords[0][v]) : Bits3{}});
            }
    }
    return corners;
}

// Gives each number as its bits and as a float, because to_string's six decimals print
// neighbouring floats alike; 1.0f becomes "1065353216(1.000000)".
std::string Text(const std::tuple<Bits3, Bits3, Bits3>& corner) {
    std::string text;
    const auto put = [&](const Bits3& b) {
        for (std::uint32_t word : {std::get<0>(b), std::get<1>(b), std::get<2>(b)}) {
            float f;
            std::memcpy(&f, &word, 4);
            text += std::to_string(word) + "(" + std::to_string(f) + ") ";
        }
        text += "/ ";
    };
    put(std::get<0>(corner));
    put(std::get<1>(corner));
    put(std::get<2>(corner));
    return text;
}

// Sums over the scene's mesh list and not over its nodes, so a mesh shown by two nodes counts
// once.
std::size_t Faces(const aiScene& scene) {
    std::size_t faces = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) faces += scene.mMeshes[m]->mNumFaces;
    return faces;
}

TEST_F(FromSbm, EveryFormatOfTheTableIsWrittenWithItsCompanionsOnly) {
    // The output string goes onto the command line whole and may therefore carry options after the
    // file name.
    const struct {
        const char* output;
        const char* listing; // the folder afterwards
    } cases[] = {
        {"out.glb", "mesh.sbm out.glb"}, {"out.gltf", "mesh.sbm out-*.bin out.gltf"},
        {"out.obj", "mesh.sbm out.obj"}, {"out.ply", "mesh.sbm out.ply"},
        {"out.dae", "mesh.sbm out.dae"}, {"out.model --format glb", "mesh.sbm out.model"},
    };
    ASSERT_EQ(Sbm("generate torus mesh.sbm --size 6 --colors"), 0) << messages;
    const auto geometry = ReadSbm("mesh.sbm");
    for (const auto& c : cases) {
        ASSERT_EQ(Sbm(std::string("convert mesh.sbm ") + c.output), 0) << c.output << messages;
        // A buffer's name carries the tag of the write that made it.
        EXPECT_EQ(std::regex_replace(Listing(), std::regex("-[A-Za-z0-9]{6}\\.bin"), "-*.bin"), c.listing);
        // Cuts the options off: "out.model --format glb" gives "out.model". Without a space, find
        // returns npos and substr keeps the whole string.
        std::string written = std::string(c.output).substr(0, std::string(c.output).find(' '));
        if (written == "out.model") { // the reader goes by the extension
            std::filesystem::rename(At(written), At("out.glb"));
            written = "out.glb";
        }
        // The importer owns the scene it returns, so it must outlive the checks on it.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(At(written), 0);
        ASSERT_NE(scene, nullptr) << c.output << ": " << importer.GetErrorString();
        EXPECT_EQ(Faces(*scene), geometry->GetPolyMesh(0)->GetNumPositionFaces()) << c.output;
        // Only the input survives to the next case; otherwise its listing would also show this
        // case's files.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path))
            if (entry.path().filename() != "mesh.sbm") std::filesystem::remove(entry.path());
    }
}

// OBJ and COLLADA, both written by us.
TEST_F(FromSbm, ObjAndColladaRoundTripsKeepEveryPositionNormalAndUvToTheBit) {
    ASSERT_EQ(Sbm("generate torus torus.sbm --size 12"), 0) << messages;
    // After this both models start as an OBJ file: the torus written by the tool, the spider a
    // foreign file.
    ASSERT_EQ(Sbm("convert torus.sbm torus.obj"), 0) << messages;
    const std::string spider = std::string(ASSIMP_MODELS_DIR) + "/OBJ/spider.obj";
    ASSERT_TRUE(std::filesystem::exists(spider)) << "install assimp-testmodels (scripts/setup.sh)";
    std::filesystem::copy_file(spider, At("spider.obj"));
    for (const std::string name : {"torus", "spider"})
        for (const std::string again : {"again.obj", "again.dae"}) {
            SCOPED_TRACE(again);
            ASSERT_EQ(Sbm("convert " + name + ".obj " + name + ".sbm"), 0) << messages;
            ASSERT_EQ(Sbm("convert " + name + ".sbm " + again), 0) << messages;
            // Two importers, because one frees its scene when it reads the next file, and both
            // scenes are needed at once.
            Assimp::Importer first, second;
            const aiScene* before = first.ReadFile(At(name + ".obj"), 0);
            const aiScene* after = second.ReadFile(At(again), 0);
            ASSERT_TRUE(before != nullptr && after != nullptr) << name;
            const auto original = Corners(*before), returned = Corners(*after);
            std::vector<std::tuple<Bits3, Bits3, Bits3>> lost, gained;
            // set_difference needs both ranges sorted by the same order, which the sets provide.
            // It is run both ways, as one direction alone would miss corners that were added.
            std::set_difference(original.begin(), original.end(), returned.begin(), returned.end(),
                                std::back_inserter(lost));
            std::set_difference(returned.begin(), returned.end(), original.begin(), original.end(),
                                std::back_inserter(gained));
            EXPECT_EQ(lost.size() + gained.size(), 0u)
                << name << ": " << lost.size() << " corners lost, e.g. " << (lost.empty() ? "" : Text(lost[0])) << "; "
                << gained.size() << " gained, e.g. " << (gained.empty() ? "" : Text(gained[0]));
            // Two empty sets would also show no difference, so the scene read back must hold a
            // real number of corners.
            EXPECT_GT(returned.size(), 100u) << name;
        }
}

// The validator's report on a written glTF file: "" when it has no errors.
std::string ValidatorErrors(const std::string& path) {
    const std::string folder = GLTF_VALIDATOR_DIR;
    // The single quotes keep spaces in the paths together for the shell, so a path must not
    // contain a single quote itself. Both output streams go into a report beside the checked file.
    const std::string command = "node '" + folder + "/validate.mjs' '" + path + "' >'" + path + ".report' 2>&1";
    // The script's exit status decides; the report is read only when it is not zero.
    if (std::system(command.c_str()) == 0) return "";
    std::ifstream in(path + ".report");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FromSbm, GltfPassesTheValidatorAndCarriesTheCalculatorsTangents) {
    // Node is started and not just looked for, so a copy that cannot run counts as missing too.
    const bool ready = std::filesystem::exists(std::string(GLTF_VALIDATOR_DIR) + "/node_modules/gltf-validator") &&
                       std::system("node --version >/dev/null 2>&1") == 0;
    if (!ready) {
        const std::string why = "node or the gltf-validator package is missing (run scripts/setup.sh)";
        // On a CI machine a missing validator fails the test, since a skip there would let the
        // check drop out unnoticed.
        if (std::getenv("CI") != nullptr) FAIL() << why;
        GTEST_SKIP() << why;
    }
    ASSERT_EQ(Sbm("generate sphere mesh.sbm --size 10 --colors"), 0) << messages;
    {
        // Mirrored UVs on the lower half, so that both handednesses occur.
        const auto mirrored = ReadSbm("mesh.sbm");
        IPolyMesh& mesh = *mirrored->GetPolyMesh(0);
        // Negating x alone flips the orientation of a UV triangle: (0.25, 0.3) becomes (-0.25,
        // 0.3). Triangles with all corners below 0.5 are mirrored as a whole.
        for (uint32 i = 0; i < mesh.GetNumUVs(); ++i)
            if (mesh.GetUV(i)->y < 0.5f) mesh.SetUV(i, Vector2(-mesh.GetUV(i)->x, mesh.GetUV(i)->y));
        // Saved over the input, so that the conversions and the calculator below all start from
        // the same mirrored UVs.
        ASSERT_EQ(WriteSbmFile(At("mesh.sbm"), *mirrored), "");
    }
    ASSERT_EQ(Sbm("convert mesh.sbm mesh.glb --tangents --cage-out cage.glb"), 0) << messages;
    ASSERT_EQ(Sbm("convert mesh.sbm mesh.gltf --tangents --store-magnitudes"), 0) << messages;
    // Smoothed normals belong to the positions: they have no face list.
    ASSERT_EQ(Sbm("convert mesh.sbm smooth.glb --smooth-normals --tangents"), 0) << messages;
    for (const char* written : {"mesh.glb", "cage.glb", "mesh.gltf", "smooth.glb"})
        EXPECT_EQ(ValidatorErrors(At(written)), "") << written;
    const aiScene* smooth = ReadScene("smooth.glb");
    ASSERT_NE(smooth, nullptr);
    EXPECT_TRUE(smooth->mMeshes[0]->mNormals != nullptr && smooth->mMeshes[0]->mTangents != nullptr);

    // The tangents the SDK's calculator gives the same mesh, corner by corner.
    const auto geometry = ReadSbm("mesh.sbm");
    IPolyMesh& mesh = *geometry->GetPolyMesh(0);
    HostString error;
    // Fills the mesh in memory with tangents and binormals, which the loop below reads through
    // their own face lists.
    CMIKK_TangentBasisCalculator(nullptr).CalculateTangentBasis(&mesh, false, &error, nullptr);
    ASSERT_TRUE(error.IsEmpty());
    const aiScene* scene = ReadScene("mesh.glb");
    ASSERT_TRUE(scene != nullptr && scene->mNumMeshes == 1);
    const aiMesh& written = *scene->mMeshes[0];
    ASSERT_TRUE(written.mTangents != nullptr && written.mBitangents != nullptr && written.mColors[0] != nullptr);
    // The loop uses one face index for both meshes, so the counts must agree before it starts.
    ASSERT_EQ(written.mNumFaces, mesh.GetNumPositionFaces());
    // Corners counted by the sign of their frame: [0] for zero or positive, [1] for negative.
    int handedness[2] = {0, 0};
    for (uint32 f = 0; f < written.mNumFaces; ++f)
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned v = written.mFaces[f].mIndices[k];
            const Vector& tangent = *mesh.GetTangent(mesh.GetTangentFace(f)->GetIndex(k));
            const Vector& binormal = *mesh.GetBinormal(mesh.GetBinormalFace(f)->GetIndex(k));
            ASSERT_EQ(Bits(written.mTangents[v]), Bits(tangent)) << f << " " << k;
            // The reader rebuilds the bitangent from the handedness.
            const aiVector3D& b = written.mBitangents[v];
            // A positive dot product means less than 90 degrees apart. That is enough to tell a
            // right bitangent from a flipped one, without asking for equal bits of a rebuilt
            // vector.
            EXPECT_GT(b.x * binormal.x + b.y * binormal.y + b.z * binormal.z, 0.0f) << f << " " << k;
            const Vector& n = *mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k));
            // The binormal's dot product with normal x tangent. For normal (0, 0, 1) and tangent
            // (1, 0, 0) the cross product is (0, 1, 0), so binormal (0, 1, 0) gives 1 and (0, -1,
            // 0) gives -1.
            const float side = binormal.x * (n.y * tangent.z - n.z * tangent.y) +
                               binormal.y * (n.z * tangent.x - n.x * tangent.z) +
                               binormal.z * (n.x * tangent.y - n.y * tangent.x);
            ++handedness[side < 0.0f];
        }
    // Both signs must have occurred, or the bitangent check above would have covered one
    // handedness only.
    EXPECT_GT(handedness[0], 0);
    EXPECT_GT(handedness[1], 0);

    // Back to SBM with the cage written beside it: every cage corner as it was.
    ASSERT_EQ(Sbm("convert mesh.glb back.sbm --cage cage.glb"), 0) << messages;
    const auto back = ReadSbm("back.sbm");
    const IPolyMesh& returned = *back->GetPolyMesh(0);
    // Checked first because the loop reads both cages by the same face index.
    ASSERT_EQ(returned.GetNumCageFaces(), mesh.GetNumCageFaces());
    for (uint32 f = 0; f < returned.GetNumCageFaces(); ++f)
        for (unsigned k = 0; k < 3; ++k)
            ASSERT_EQ(Bits(returned.GetCageFace(f)->cagePositions[k]), Bits(mesh.GetCageFace(f)->cagePositions[k]));
}

IPolyMesh::Face Triangle(uint32 a, uint32 b, uint32 c) {
    IPolyMesh::Face face;
    face.SetIndex(0, a);
    face.SetIndex(1, b);
    face.SetIndex(2, c);
    return face;
}

// A fan of triangles around position 0 with `rim` positions on its rim, one
// vertex colour per position; normals and UVs per corner.
void MakeFan(IPolyMesh& mesh, uint32 rim) {
    mesh.ResizePositions(rim + 1);
    mesh.SetPosition(0, Vector(0, 0, 0));
    for (uint32 i = 0; i < rim; ++i) {
        // Equal steps round the circle: with a rim of 4, positions 1 to 4 lie at 0, 90, 180 and
        // 270 degrees.
        const float angle = 6.2831853f * float(i) / float(rim);
        mesh.SetPosition(i + 1, Vector(std::cos(angle), std::sin(angle), 0.01f * float(i % 3)));
    }
    // The fan stays open: no triangle joins the last rim position to the first. A rim of 5 gives 4
    // faces, the last being (0, 4, 5). The rim must be at least 2 to give a triangle, and 0 would
    // wrap round in unsigned arithmetic.
    const uint32 faces = rim - 1;
    mesh.ResizePositionFaces(faces);
    mesh.ResizeNormals(3 * faces);
    mesh.ResizeNormalFaces(faces);
    mesh.ResizeUVs(3 * faces);
    mesh.ResizeUVFaces(faces);
    for (uint32 f = 0; f < faces; ++f) {
        // Rim positions follow rising angles, so the triangles run counter-clockwise seen from +z,
        // in line with their normals.
        mesh.SetPositionFace(f, Triangle(0, f + 1, f + 2));
        // Corner k of face f owns entry 3 * f + k alone, so a test can change one corner's normal
        // without touching its neighbours.
        mesh.SetNormalFace(f, Triangle(3 * f, 3 * f + 1, 3 * f + 2));
        mesh.SetUVFace(f, Triangle(3 * f, 3 * f + 1, 3 * f + 2));
        for (uint32 k = 0; k < 3; ++k) {
            mesh.SetNormal(3 * f + k, Vector(0, 0, 1));
            // Looks the position up through the face set just above, so that call has to come
            // first.
            const Vector& p = *mesh.GetPosition(mesh.GetPositionFace(f)->GetIndex(k));
            // Maps x and y from -1..1 to 0..1; the centre gets (0.5, 0.5).
            mesh.SetUV(3 * f + k, Vector2(0.5f + 0.5f * p.x, 0.5f + 0.5f * p.y));
        }
    }
    mesh.ResizeVertexColors(rim + 1);
    // Runs to rim inclusive, as the centre makes rim + 1 positions. All start as opaque black.
    for (uint32 i = 0; i <= rim; ++i)
        mesh.SetVertexColor(i, 0xFF000000u);
}

// Corners at one position whose normals differ in their last bit stay apart,
// with their tangents and colours, in both glTF forms.
TEST_F(FromSbm, GltfKeepsCornersThatDifferSlightlyWithTangentsAndColours) {
    HostGeometry geometry(nullptr, L"close");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    MakeFan(mesh, 5);
    Vector nudged(0, 0, 1);
    // The smallest float above zero, which a comparison with any practical tolerance would treat
    // as 0.
    nudged.x = std::nextafter(0.0f, 1.0f);
    // Index 4 is 3 * 1 + 1, so corner 1 of face 1; the first face's corner there is its corner 2,
    // with normal 2.
    mesh.SetNormal(4, nudged); // the second face's corner at position 2, the first's has (0, 0, 1)
    ASSERT_EQ(WriteSbmFile(At("close.sbm"), geometry), "");
    for (const char* output : {"close.glb", "close.gltf"}) {
        ASSERT_EQ(Sbm(std::string("convert close.sbm ") + output + " --tangents"), 0) << output << ": " << messages;
        const aiScene* scene = ReadScene(output);
        ASSERT_TRUE(scene != nullptr && scene->mNumMeshes == 1) << output;
        const aiMesh& written = *scene->mMeshes[0];
        EXPECT_TRUE(written.mTangents != nullptr && written.mColors[0] != nullptr) << output;
        ASSERT_EQ(written.mNumFaces, 4u) << output;
        // Corner by corner, the position and normal given, to the bit.
        for (uint32 f = 0; f < 4; ++f)
            for (unsigned k = 0; k < 3; ++k) {
                const unsigned v = written.mFaces[f].mIndices[k];
                // The expected values come from the mesh in memory, so a change made while saving
                // the SBM file would show as well.
                EXPECT_EQ(Bits(written.mVertices[v]), Bits(*mesh.GetPosition(mesh.GetPositionFace(f)->GetIndex(k))));
                EXPECT_EQ(Bits(written.mNormals[v]), Bits(*mesh.GetNormal(mesh.GetNormalFace(f)->GetIndex(k))))
                    << output << " face " << f << " corner " << k;
            }
    }
}

// SBM colours are 8-bit sRGB, glTF's COLOR_0 linear: every byte value comes
// back as it was, alpha included.
TEST_F(FromSbm, ColoursAreLinearInGltfAndComeBackAsTheSameBytes) {
    HostGeometry geometry(nullptr, L"colours");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    // 255 rim positions and the centre make 256, one for each value of a byte.
    MakeFan(mesh, 255);
    const auto color = [](uint32 i) {
        // Alpha, red, green and blue from the top byte down. 101 and 37 are odd and so share no
        // factor with 256, which makes every channel take each byte value once. Position 2 gets
        // alpha 202, red 2, green 253 and blue 74.
        return (((i * 101) % 256) << 24) | (i << 16) | ((255 - i) << 8) | ((i * 37) % 256);
    };
    for (uint32 i = 0; i < mesh.GetNumPositions(); ++i)
        mesh.SetVertexColor(i, color(i));
    ASSERT_EQ(WriteSbmFile(At("colours.sbm"), geometry), "");
    ASSERT_EQ(Sbm("convert colours.sbm colours.glb"), 0) << messages;

    const auto linear = [](uint32 byte) {
        const double s = byte / 255.0;
        // The sRGB curve, linear near black: byte 10 is 0.0392 and is divided by 12.92, byte 11 is
        // 0.0431 and takes the power branch.
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const aiScene* scene = ReadScene("colours.glb");
    ASSERT_TRUE(scene != nullptr && scene->mMeshes[0]->mColors[0] != nullptr);
    const aiMesh& written = *scene->mMeshes[0];
    std::set<uint32> seen;
    for (unsigned v = 0; v < written.mNumVertices; ++v) {
        // The position tells which colour the vertex has.
        uint32 i = 0;
        float nearest = 1e9f;
        for (uint32 p = 0; p < mesh.GetNumPositions(); ++p) {
            const Vector& q = *mesh.GetPosition(p);
            // Neighbours on the rim are about 0.025 apart, so x and y suffice to find the
            // position.
            const float d = std::fabs(q.x - written.mVertices[v].x) + std::fabs(q.y - written.mVertices[v].y);
            if (d < nearest) nearest = d, i = p;
        }
        const uint32 c = color(i);
        const aiColor4D& got = written.mColors[0][v];
        // Neighbouring bytes differ by at least about 0.0003 after the curve, so this tolerance
        // still tells them apart.
        EXPECT_NEAR(got.r, linear((c >> 16) & 0xFF), 1e-6) << i;
        EXPECT_NEAR(got.g, linear((c >> 8) & 0xFF), 1e-6) << i;
        EXPECT_NEAR(got.b, linear(c & 0xFF), 1e-6) << i;
        // Alpha is no colour and is only scaled to 0..1, without the curve.
        EXPECT_NEAR(got.a, (c >> 24) / 255.0, 1e-6) << i;
        seen.insert(i);
    }
    // Every position must have turned up, or some byte values would have gone unchecked.
    EXPECT_EQ(seen.size(), mesh.GetNumPositions());

    ASSERT_EQ(Sbm("convert colours.glb back.sbm"), 0) << messages;
    const auto back = ReadSbm("back.sbm");
    const IPolyMesh& returned = *back->GetPolyMesh(0);
    ASSERT_EQ(returned.GetNumVertexColors(), mesh.GetNumPositions());
    for (uint32 p = 0; p < returned.GetNumPositions(); ++p) {
        uint32 i = 0;
        // The order of positions in the returned file is not relied on: each is found by its bits.
        // One that matches none keeps i = 0 and is held against the centre's colour.
        for (uint32 q = 0; q < mesh.GetNumPositions(); ++q)
            if (std::memcmp(mesh.GetPosition(q), returned.GetPosition(p), sizeof(Vector)) == 0) i = q;
        EXPECT_EQ(returned.GetVertexColor(p), color(i)) << p;
    }
}

TEST_F(FromSbm, PlyOutputSaysItMergedSeveralMeshes) {
    HostGeometry geometry(nullptr, L"two");
    MakeFan(*geometry.AddPolyMesh(), 4);
    ASSERT_EQ(WriteSbmFile(At("one.sbm"), geometry), "");
    // Added to the same geometry, so two.sbm holds the first fan and this one.
    MakeFan(*geometry.AddPolyMesh(), 6);
    ASSERT_EQ(WriteSbmFile(At("two.sbm"), geometry), "");
    ASSERT_EQ(Sbm("convert one.sbm one.ply"), 0) << messages;
    // A single mesh must not bring the warning, which ties it to the merging and not to the
    // format.
    EXPECT_EQ(messages.find("merged"), std::string::npos) << messages;
    ASSERT_EQ(Sbm("convert two.sbm two.ply"), 0) << messages;
    EXPECT_NE(messages.find("warning: two.ply: the format holds one mesh, so the 2 meshes are merged into one"),
              std::string::npos)
        << messages;
}

} // namespace
} // namespace converttest
