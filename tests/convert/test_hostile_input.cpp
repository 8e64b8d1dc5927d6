// Broken and hostile files give a clear error and leave the output alone;
// bad command lines are usage errors.
#include "ConvertFixture.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace converttest {
namespace {

using namespace QuorvelC_SDK_106;

using HostileInput = ConvertFixture;

// Gives the tool damaged models, unsuitable content and wrong command lines, and checks its exit
// status, its messages and the files left in the folder. Status 1 stands for input that could not
// be converted, 2 for a command line that was refused, and 0 for a conversion, possibly with
// warnings. Small OBJ files are put together from these three vertices plus the faces, lines or
// points a test needs. Larger broken files are cut from good ones the tool has just written, or
// come from Assimp's test models.
const char* const kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

TEST_F(HostileInput, BrokenFilesFailClearlyAndLeaveTheOutputAlone) {
    ASSERT_EQ(Sbm("generate sphere good.sbm --size 6"), 0) << messages;
    ASSERT_EQ(Sbm("convert good.sbm good.glb"), 0) << messages;
    ASSERT_EQ(Sbm("convert good.sbm good.gltf"), 0) << messages;
    const std::string glb = Read("good.glb"), gltf = Read("good.gltf"), sbm = Read("good.sbm");
    // The first half keeps the file's start intact, so the format is still recognised and the data
    // ends early.
    Write("truncated.glb", glb.substr(0, glb.size() / 2));
    Write("truncated.gltf", gltf.substr(0, gltf.size() / 2));
    Write("truncated.sbm", sbm.substr(0, sbm.size() / 2));
    // OBJ counts vertices from 1 and the file has three, so 9 refers to nothing.
    Write("out-of-range.obj", std::string(kTriangle) + "f 1 2 9\n");
    Write("empty.obj", "");
    Write("comments.obj", "# nothing here\n");
    // Points here and lines below are valid OBJ, but they leave no triangle to convert.
    Write("points.obj", std::string(kTriangle) + "p 1 2 3\n");
    Write("lines.obj", std::string(kTriangle) + "l 1 2 3\n");
    // Broken twice over: a negative count, and elements that are never closed.
    Write("garbage.dae", "<COLLADA><library_geometries><geometry><mesh><source count=\"-5\"");
    // Blender's own files, by extension (compressed ones have no signature) or by signature.
    Write("scene.blend", std::string("\x28\xb5\x2f\xfd", 4) + std::string(64, '\x01'));
    Write("renamed.dat", "BLENDER-v304REND" + std::string(64, '\0'));
    // One of the inputs, missing.obj, is never written, which covers a file that does not exist.
    const struct {
        const char* input;
        const char* output;
        const char* says; // part of the message
    } cases[] = {
        {"truncated.glb", "out.sbm", "cannot read truncated.glb"},
        {"truncated.gltf", "out.sbm", "cannot read truncated.gltf"},
        {"truncated.sbm", "out.glb", "truncated.sbm"},
        {"out-of-range.obj", "out.sbm", "out-of-range.obj"},
        {"empty.obj", "out.sbm", "empty.obj"},
        {"comments.obj", "out.sbm", "comments.obj"},
        {"points.obj", "out.sbm", "points.obj"},
        {"lines.obj", "out.sbm", "lines.obj"},
        {"garbage.dae", "out.sbm", "garbage.dae"},
        {"missing.obj", "out.sbm", "missing.obj"},
        {"scene.blend", "out.sbm", "scene.blend: Blender files cannot be read; export glTF, FBX or OBJ from Blender"},
        {"renamed.dat", "out.sbm", "renamed.dat: Blender files cannot be read; export glTF, FBX or OBJ from Blender"},
    };
    // Its header asks for billions of vertices: refused before Assimp sees it.
    std::filesystem::copy_file(std::string(ASSIMP_MODELS_DIR) + "/invalid/OutOfMemory.off", At("huge.off"));
    Write("out.sbm", "old");
    EXPECT_EQ(Sbm("convert huge.off out.sbm"), 1) << messages;
    EXPECT_NE(messages.find("the OFF header declares"), std::string::npos) << messages;
    std::filesystem::remove(At("huge.off"));
    for (const auto& c : cases) {
        // An existing output with known content, so that overwriting, emptying or deleting it
        // would show.
        Write(c.output, "old");
        // Taken after the output is written, so any difference later is something the failed run
        // added or removed.
        const std::string before = Listing();
        EXPECT_EQ(Sbm(std::string("convert ") + c.input + " " + c.output), 1) << c.input << ": " << messages;
        // With start 0, rfind can match only at the very beginning, so the message has to open
        // with the tool's name.
        EXPECT_EQ(messages.rfind("sbm: ", 0), 0u) << c.input << ": " << messages;
        EXPECT_NE(messages.find(c.says), std::string::npos) << c.input << ": " << messages;
        EXPECT_EQ(Read(c.output), "old") << c.input;
        EXPECT_EQ(Listing(), before) << c.input << ": nothing left behind";
    }
}

TEST_F(HostileInput, PointsAndLinesBesideTrianglesArePassedOverWithAWarning) {
    // One triangle, one line and one point on the same vertices; only the triangle may reach the
    // SBM file, hence the face count of 1 below.
    Write("mixed.obj", std::string(kTriangle) + "f 1 2 3\nl 1 2\np 3\n");
    ASSERT_EQ(Sbm("convert mixed.obj mixed.sbm"), 0) << messages;
    EXPECT_NE(messages.find("warning: mesh"), std::string::npos) << messages;
    EXPECT_NE(messages.find("point and line faces passed over"), std::string::npos) << messages;
    EXPECT_EQ(ReadSbm("mixed.sbm")->GetPolyMesh(0)->GetNumPositionFaces(), 1u);
}

TEST_F(HostileInput, SbmFacesOutsideTheirChannelsAreRefused) {
    QuorvelC_SDK_106::HostGeometry geometry(nullptr, L"bad");
    IPolyMesh& mesh = *geometry.AddPolyMesh();
    mesh.ResizePositions(3);
    for (uint32 i = 0; i < 3; ++i) mesh.SetPosition(i, Vector(float(i), 0, 0));
    IPolyMesh::Face face;
    face.SetIndex(0, 0);
    face.SetIndex(1, 1);
    face.SetIndex(2, 2);
    mesh.ResizePositionFaces(1);
    // The position face is within its three positions, so only the UV face gives a reason to
    // refuse the file.
    mesh.SetPositionFace(0, face);
    mesh.ResizeUVs(1);
    mesh.SetUV(0, Vector2(0, 0));
    mesh.ResizeUVFaces(1);
    mesh.SetUVFace(0, face); // corners 1 and 2 are past the one UV
    // Writing the file succeeds, so the refusal has to come from the conversion that reads it.
    ASSERT_EQ(WriteSbmFile(At("bad.sbm"), geometry), "");
    EXPECT_EQ(Sbm("convert bad.sbm out.glb"), 1) << messages;
    EXPECT_NE(messages.find("UV"), std::string::npos) << messages;
    EXPECT_FALSE(std::filesystem::exists(At("out.glb")));
}

TEST_F(HostileInput, AssimpsBrokenTestModelsNeverCrashTheTool) {
    const char* const folders[] = {"invalid", "glTF2/IndexOutOfRange", "glTF2/RecursiveNodes",
                                   "glTF2/IncorrectVertexArrays", "glTF2/SchemaFailures", "glTF2/MissingBin",
                                   "glTF2/BoxWithInfinites-glTF-Binary", "glTF2/BoxBadNormals-glTF-Binary"};
    for (const char* name : folders) {
        const std::filesystem::path folder = std::string(ASSIMP_MODELS_DIR) + "/" + name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": install assimp-testmodels (scripts/setup.sh)";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            // Buffers, notes and textures lying beside the models are not scenes to convert.
            if (extension == ".bin" || extension == ".txt" || extension == ".png") continue;
            const int status = Sbm("convert '" + entry.path().string() + "' out.sbm");
            // A broken model may be refused or may still convert; every other status fails the
            // test.
            EXPECT_TRUE(status == 0 || status == 1) << entry.path() << " gave " << status << ": " << messages;
            if (status == 0) {
                // Whatever was accepted must also be a usable SBM file. This runs only after
                // status 0, so out.sbm comes from this model and not from an earlier one.
                EXPECT_EQ(Sbm("convert out.sbm out.glb"), 0) << entry.path() << ": " << messages;
            }
        }
    }
}

TEST_F(HostileInput, BadCommandLinesAreUsageErrors) {
    // Both a.obj and a.sbm exist, so the refusals below cannot come from a missing input.
    Write("a.obj", std::string(kTriangle) + "f 1 2 3\n");
    ASSERT_EQ(Sbm("convert a.obj a.sbm"), 0) << messages;
    // Unknown formats, conversions that do not go between a scene and SBM, options that belong to
    // the other direction, options that contradict each other, a scale that is no number and a
    // missing output.
    const char* const cases[] = {
        "convert a.obj b.xyz",
        "convert a.obj b.sbm --format nope",
        "convert a.sbm b.sbm",
        "convert a.obj b.glb",
        "convert a.sbm b.glb --merge",
        "convert a.sbm b.glb --cage a.obj",
        "convert a.obj b.sbm --cage-out c.glb",
        "convert a.sbm b.glb --cage-out c.sbm",
        "convert a.obj b.sbm --store-magnitudes",
        "convert a.obj b.sbm --smooth-normals --hard-normals",
        "convert a.obj b.sbm --scale x",
        "convert a.obj",
    };
    for (const char* c : cases) {
        EXPECT_EQ(Sbm(c), 2) << c << ": " << messages;
        // A refused command must not have started writing either output.
        EXPECT_FALSE(std::filesystem::exists(At("b.sbm")) || std::filesystem::exists(At("b.glb"))) << c;
    }
    // FBX is read but not written: the refusal names what is.
    for (const char* c :
         {"convert a.sbm b.fbx", "convert a.sbm b.glb --cage-out c.fbx", "convert a.sbm b.out --format fbx"}) {
        EXPECT_EQ(Sbm(c), 2) << c << ": " << messages;
        EXPECT_NE(messages.find("FBX is read but not written"), std::string::npos) << c << ": " << messages;
        EXPECT_NE(messages.find("write one of glb, gltf, obj, ply, dae instead"), std::string::npos)
            << c << ": " << messages;
        // The whole listing is compared, since these commands could also leave b.fbx, c.fbx or
        // b.out behind.
        EXPECT_EQ(Listing(), "a.obj a.sbm") << c;
    }
}

} // namespace
} // namespace converttest
