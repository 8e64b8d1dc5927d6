/*
 * Runs the sbm tool through the ToolTest fixture and checks what a caller sees: exit status, both
 * output streams and the files left in the folder. Inputs come from the tool's own generate
 * command or, where a mesh has to be faulty, from a HostGeometry saved with WriteSbmFile. Run
 * replaces out and err, so a test reads them before its next Run. A ToolSetup changes the
 * conditions of one run, such as a terminal, a closed output or a file-size limit.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ToolTest.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

namespace {

using namespace QuorvelC_SDK_106;
using tooltest::ToolSetup;
using SbmTool = tooltest::ToolTest;

// The cases share one folder and run in order: the generate case of size 2 makes the c.sbm that
// the later process cases read. Status 2 is for arguments that are refused, 1 for a command that
// was understood but could not be carried out.
TEST_F(SbmTool, ExitStatusSaysSuccessFailureOrBadUsage) {
    // Exists but is too short to be read, so it fails in another way than missing.sbm does.
    std::ofstream(Path("broken.sbm")) << "SBM";
    const struct {
        const char* arguments;
        int status;
    } cases[] = {
        {"--version", 0},
        {"--help", 0},
        {"info --help", 0},
        {"generate --help", 0},
        {"process --help", 0},
        {"generate cube c.sbm --size 2", 0},
        {"", 2},
        {"frobnicate", 2},
        {"generate teapot t.sbm", 2},
        {"generate cube", 2},
        {"generate cube c.sbm --size 0", 2},
        {"generate cube c.sbm --size x", 2},
        {"process c.sbm d.sbm --scale nan", 2},
        {"process c.sbm d.sbm --scale 0", 2},
        {"process c.sbm d.sbm --scale -0", 2},
        {"process c.sbm d.sbm --scale 3.4e38", 1}, // the cube's corners would be infinite
        {"process c.sbm d.sbm --no-such-option", 2},
        {"info", 2},
        {"info missing.sbm", 1},
        {"info broken.sbm", 1},
        {"process missing.sbm d.sbm", 1},
        {"generate cube no/such/folder/c.sbm", 1},
        {"process c.sbm no/such/folder/d.sbm", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.arguments << "\n" << err;
        // None of the cases that name d.sbm as output succeeds, so it must not exist after any of
        // them, not even in part.
        EXPECT_FALSE(std::filesystem::exists(Path("d.sbm"))) << c.arguments;
        if (c.status == 1) {
            EXPECT_EQ(out, "") << c.arguments;
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(err.rfind("sbm: ", 0), 0u) << c.arguments << ": " << err;
        }
        // Not a terminal: no progress lines.
        EXPECT_EQ(err.find('\r'), std::string::npos) << c.arguments;
    }
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(out.rfind("sbm ", 0), 0u);
    EXPECT_EQ(Run("info broken.sbm"), 1);
    EXPECT_EQ(err, "sbm: broken.sbm: R/W read error broken.sbm\n");
}

// Printing that does not arrive is a failure: a full disk, or no standard
// output at all (then no file the tool opens may take its place).
TEST_F(SbmTool, OutputThatCannotBeWrittenFails) {
    ASSERT_EQ(Run("generate cube c.sbm --size 2"), 0) << err;
    ToolSetup full, closed;
    // On Linux this device can be opened, but each write to it fails as if the disk were full.
    full.output = "/dev/full";
    // With descriptor 1 closed, the next file opened would normally receive that number, and
    // printed text could end up inside it.
    closed.closeOutput = true;
    for (const ToolSetup* setup : {&full, &closed}) {
        for (const char* arguments : {"info c.sbm", "info --json c.sbm", "--version", "--help", "info --help"}) {
            EXPECT_EQ(Run(arguments, *setup), 1) << arguments;
            // Only the beginning is compared, so the text after it may differ between the two
            // setups.
            EXPECT_EQ(err.rfind("sbm: cannot write to standard output", 0), 0u) << arguments << ": " << err;
        }
    }
    // Commands that print nothing are not concerned.
    EXPECT_EQ(Run("process c.sbm d.sbm --scale 2", closed), 0) << err;
    // Reads the file back in a normal run, to show that writing it with standard output closed
    // left it readable.
    EXPECT_EQ(Run("info d.sbm"), 0) << err;
}

// Under a file-size limit a write fails instead of killing the tool, and the
// half-written temporary file goes away.
TEST_F(SbmTool, AFileSizeLimitFailsTheWriteAndLeavesNothing) {
    // Made without the limit, so that the process case below has a whole input and can fail only
    // over its output.
    ASSERT_EQ(Run("generate cube c.sbm --size 20"), 0) << err;
    ToolSetup limited;
    // A cube of size 20 has 12*20*20 = 4800 triangles, and the test relies on its file outgrowing
    // 16384 bytes. A much smaller cube could fit and succeed.
    limited.fileSizeLimit = 16384;
    for (const char* arguments : {"generate cube big.sbm --size 20", "process c.sbm big.sbm --smooth-normals"}) {
        // By default the system kills a process that exceeds this limit with SIGXFSZ, hence the
        // signal in the failure text.
        EXPECT_EQ(Run(arguments, limited), 1) << arguments << ": signal " << last.signal;
        EXPECT_EQ(err.rfind("sbm: ", 0), 0u) << arguments << ": " << err;
        // Comparing the whole folder also catches a temporary file, whatever its name.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"c.sbm"}) << arguments;
    }
}

// Every run here has a terminal, so an empty err is due to the quiet option and not to a missing
// terminal. The option has to work both before the subcommand and after it.
TEST_F(SbmTool, ShowsProgressOnlyOnATerminalAndNotWhenQuiet) {
    ToolSetup terminal;
    terminal.terminal = true;
    EXPECT_EQ(Run("generate cube c.sbm --size 2", terminal), 0);
    EXPECT_NE(err.find("Writting SBM file c.sbm ..."), std::string::npos) << err;
    EXPECT_EQ(Run("--quiet generate cube c.sbm --size 2", terminal), 0);
    EXPECT_EQ(err, "");
    EXPECT_EQ(Run("generate cube c.sbm --size 2 -q", terminal), 0);
    EXPECT_EQ(err, "");
}

TEST_F(SbmTool, InfoJsonDescribesEveryFile) {
    ASSERT_EQ(Run("generate torus t.sbm --size 3 --no-normals --colors"), 0) << err;
    ASSERT_EQ(Run("generate plane p.sbm --size 2 --name Ground"), 0) << err;
    // The missing file turns the status into 1, yet the document still has to cover all three
    // paths in the order given.
    EXPECT_EQ(Run("info --json t.sbm p.sbm missing.sbm"), 1);
    const auto doc = nlohmann::json::parse(out);
    ASSERT_EQ(doc["files"].size(), 3u);
    const auto& torus = doc["files"][0];
    EXPECT_EQ(torus["path"], "t.sbm");
    EXPECT_EQ(torus["version"], "4.0");
    EXPECT_EQ(torus["meshCount"], 1);
    const auto& mesh = torus["meshes"][0];
    EXPECT_EQ(mesh["name"], "torus");
    EXPECT_EQ(mesh["counts"].size(), 12u);
    // A torus has about 4*N*N triangles, here 4*3*3 = 36.
    EXPECT_EQ(mesh["counts"]["positionFaces"], 36);
    EXPECT_EQ(mesh["counts"]["vertexColors"], mesh["counts"]["positions"]);
    EXPECT_EQ(mesh["counts"]["normals"], 0);
    EXPECT_EQ(torus["validation"]["passes"], false);
    EXPECT_EQ(torus["validation"]["message"],
              "The lowpoly model t.sbm mesh torus has no normals assigned! Please generate or export them!");
    // The comparison is exact: the document must say 1.35. The nearest float widened to double
    // would read 1.3500000238 and fail.
    EXPECT_EQ(torus["bounds"]["max"][0], 1.35);
    EXPECT_GT(torus["memoryMiB"].get<double>(), 0.0);
    const auto& plane = doc["files"][1];
    EXPECT_EQ(plane["meshes"][0]["name"], "Ground");
    EXPECT_EQ(plane["validation"]["passes"], true);
    EXPECT_EQ(plane["indices"], (nlohmann::json{{"passes", true}, {"message", ""}}));
    EXPECT_EQ(plane["bounds"]["min"], nlohmann::json::array({-1.0, 0.0, -1.0}));
    EXPECT_EQ(doc["files"][2]["error"], "Cannot access file missing.sbm");
}

// Names and paths come from outside: on a terminal their control characters
// and bytes that are not UTF-8 are shown escaped, so that they can neither
// forge lines nor drive the terminal. JSON keeps its own escapes.
TEST_F(SbmTool, TextOutputShowsControlCharactersEscaped) {
    // Mixes an escape sequence, a line break, a backslash, a valid two-byte letter, U+009B, DEL
    // and a tab. U+009B is valid UTF-8 (C2 9B) but a control character, so a check for bad bytes
    // alone would let it through.
    const std::string name = "a\x1b[2J\r\nb\\\xc3\xa9\xc2\x9b\x7f\t";
    // The backslash is doubled, so a name that literally contains the text \x1b cannot be confused
    // with an escaped control byte. The accented letter stays as it is.
    const std::string shown = "a\\x1b[2J\\r\\nb\\\\\xc3\xa9\\xc2\\x9b\\x7f\\t";
    ASSERT_EQ(Run({"generate", "cube", "n.sbm", "--size", "1", "--no-normals", "--name", name}), 0) << err;
    ASSERT_EQ(Run("info n.sbm"), 0) << err;
    EXPECT_NE(out.find("\n  mesh 0 \"" + shown + "\"\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n  validation: The lowpoly model n.sbm mesh " + shown + " has no normals"), std::string::npos)
        << out;
    ASSERT_EQ(Run("info --json n.sbm"), 0) << err;
    // The raw text is compared only up to the accented letter; the round trip in the next check
    // covers the rest of the name.
    EXPECT_NE(out.find(R"("name": "a\u001b[2J\r\nb\\é)"), std::string::npos) << out;
    EXPECT_EQ(nlohmann::json::parse(out)["files"][0]["meshes"][0]["name"], name);

    // Messages on standard error too, here for files that do not exist.
    const struct {
        const char* path;
        const char* shown;
        // Chooses the expected reason. The last four paths are not UTF-8: C0 80 is zero in two
        // bytes, ED A0 80 is the surrogate U+D800, F4 90 80 80 is U+110000, one past the last code
        // point, and E2 82 lacks its third byte.
        bool utf8;
    } paths[] = {
        {"a\x1b[31mb", "a\\x1b[31mb", true},
        {"tab\there\r\n", "tab\\there\\r\\n", true},
        {"back\\slash", "back\\\\slash", true},
        {"caf\xc3\xa9 \xf0\x9f\x99\x82", "caf\xc3\xa9 \xf0\x9f\x99\x82", true},
        {"c1\xc2\x9b del\x7f", "c1\\xc2\\x9b del\\x7f", true},
        {"\xc0\x80 overlong", "\\xc0\\x80 overlong", false},
        {"\xed\xa0\x80 surrogate", "\\xed\\xa0\\x80 surrogate", false},
        {"\xf4\x90\x80\x80 beyond", "\\xf4\\x90\\x80\\x80 beyond", false},
        {"cut\xe2\x82", "cut\\xe2\\x82", false},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(Run({"info", p.path}), 1) << p.shown;
        const std::string reason = p.utf8 ? std::string("Cannot access file ") + p.shown : "path is not valid UTF-8";
        // For a valid path the escaped form appears twice, once as the prefix and once inside the
        // reason.
        EXPECT_EQ(err, std::string("sbm: ") + p.shown + ": " + reason + "\n");
    }
}

// A path that is not UTF-8 fails like any other file, and the JSON document
// still comes, with U+FFFD for each bad sequence of the path.
TEST_F(SbmTool, InfoJsonShowsAPathThatIsNotUtf8) {
    ASSERT_EQ(Run("generate cube c.sbm --size 1"), 0) << err;
    // Three bad bytes but two bad sequences: FF can never begin a character, and E2 82 is one
    // character cut short. Standard error therefore shows three escapes, the JSON path two
    // replacement characters.
    const std::string bad = "bad\xff\xe2\x82.sbm";
    // The content is a good file, so the path alone can be the reason for the failure.
    std::filesystem::copy_file(Path("c.sbm"), Path(bad));
    EXPECT_EQ(Run({"info", "--json", "c.sbm", bad}), 1);
    EXPECT_EQ(err, "sbm: bad\\xff\\xe2\\x82.sbm: path is not valid UTF-8\n");
    const auto doc = nlohmann::json::parse(out);
    ASSERT_EQ(doc["files"].size(), 2u);
    EXPECT_EQ(doc["files"][0]["validation"]["passes"], true);
    // Compares the whole object, so a failed file may carry nothing besides its path and error.
    EXPECT_EQ(doc["files"][1], (nlohmann::json{{"path", "bad\xef\xbf\xbd\xef\xbf\xbd.sbm"},
                                               {"error", "path is not valid UTF-8"}}));
}

// Two triangles that pass validation; each case then breaks one index or
// shortens one channel.
void AddSoundMesh(IGeometry& geometry, const wchar_t* name) {
    IPolyMesh& m = *geometry.AddPolyMesh();
    m.SetName(name);
    IPolyMesh::Face faces[2];
    // Gives the faces 0,1,2 and 0,2,3, so that together they use all four entries of a channel.
    for (uint32 k = 0; k < 3; ++k) {
        faces[0].SetIndex(k, k);
        faces[1].SetIndex(k, k == 0 ? 0 : k + 1);
    }
    IPolyMesh::CageFace cage{};
    cage.numCorners = 3;
    // The low bit of i is x and the next one y: (0,0), (1,0), (0,1), (1,1). Each channel gets four
    // entries, which makes 3 the highest valid index.
    for (uint32 i = 0; i < 4; ++i) {
        m.AddPosition(Vector(float(i & 1), float(i >> 1), 0));
        m.AddNormal(Vector(0, 0, 1));
        m.AddUV(Vector2(float(i & 1), float(i >> 1)));
    }
    // Every list gets one entry per position face, because a differing length would be reported
    // before any index.
    for (const IPolyMesh::Face& f : faces) {
        m.AddPositionFace(f);
        m.AddNormalFace(f);
        m.AddUVFace(f);
        m.AddCageFace(cage);
    }
}

// Validation compares counts only; the index verdict names the first corner
// that points outside its channel: meshes in order, then the face lists.
TEST_F(SbmTool, InfoNamesTheFirstFaceIndexOutsideItsChannel) {
    // Builds a case that sets one corner: corner(&IPolyMesh::GetUVFaces, 1, 2, 9) puts 9 into
    // corner 2 of UV face 1. The returned lambda captures by value, so it stays usable after this
    // call.
    const auto corner = [](IPolyMesh::Face* (IPolyMesh::*faces)(), uint32 face, unsigned k, uint32 index) {
        return [=](IPolyMesh& m) { ((m.*faces)())[face].SetIndex(k, index); };
    };
    const struct {
        std::function<void(IPolyMesh&)> breakIt;
        const char* faceList;
        uint32 face, corner, index;
        const char* channel;
        uint32 channelSize;
    } cases[] = {
        {corner(&IPolyMesh::GetUVFaces, 1, 2, 9), "uvFaces", 1, 2, 9, "uvs", 4},
        {corner(&IPolyMesh::GetPositionFaces, 0, 1, 4), "positionFaces", 0, 1, 4, "positions", 4},
        {corner(&IPolyMesh::GetNormalFaces, 1, 0, 7), "normalFaces", 1, 0, 7, "normals", 4},
        {[](IPolyMesh& m) { // the first list at fault is named
             // Both lists are broken, but the normal faces are checked before the UV faces, so the
             // UV fault must not be the one reported.
             m.GetUVFaces()[0].SetIndex(0, 5);
             m.GetNormalFaces()[1].SetIndex(1, 6);
         },
         "normalFaces", 1, 1, 6, "normals", 4},
        {[](IPolyMesh& m) {
             // One binormal with two faces keeps the list as long as the position faces. Index 1
             // is then the first value outside the channel.
             m.AddBinormal(Vector(0, 1, 0));
             m.AddBinormalFace(IPolyMesh::Face());
             m.AddBinormalFace(IPolyMesh::Face());
             m.GetBinormalFaces()[1].SetIndex(2, 1);
         },
         "binormalFaces", 1, 2, 1, "binormals", 1},
        // Without faces of their own normals are read through the position
        // faces, and vertex colours always are.
        {[](IPolyMesh& m) {
             // Three normals allow indices 0 to 2. Position face 1 is 0,2,3, so its corner 2 is
             // the first to fall outside.
             m.ClearNormalFaces();
             m.ResizeNormals(3);
         },
         "positionFaces", 1, 2, 3, "normals", 3},
        {[](IPolyMesh& m) {
             for (uint32 i = 0; i < 3; ++i)
                 m.AddVertexColor(0xFF000000u);
         },
         "positionFaces", 1, 2, 3, "vertexColors", 3},
    };
    for (const auto& c : cases) {
        {
            HostGeometry geometry(nullptr, L"g");
            // A sound mesh comes first, so the verdict has to give the right mesh number and not
            // simply 0.
            AddSoundMesh(geometry, L"Sound");
            AddSoundMesh(geometry, L"Bad\x1b");
            c.breakIt(*geometry.GetPolyMesh(1));
            // Writing has to accept the bad index, since the test needs it in the file.
            ASSERT_EQ(WriteSbmFile(Path("bad.sbm"), geometry), "") << c.faceList;
        }
        // The name is a parameter because JSON carries it raw while the text output shows it
        // escaped.
        const auto message = [&](const std::string& name) {
            return "mesh 1 \"" + name + "\": " + c.faceList + " " + std::to_string(c.face) + ", corner " +
                   std::to_string(c.corner) + " has index " + std::to_string(c.index) + ", but there are only " +
                   std::to_string(c.channelSize) + " " + c.channel;
        };
        // A bad index is a finding about a readable file, so the status stays 0.
        ASSERT_EQ(Run("info --json bad.sbm"), 0) << err;
        const auto file = nlohmann::json::parse(out)["files"][0];
        EXPECT_EQ(file["validation"]["passes"], true) << message("Bad");
        EXPECT_EQ(file["indices"], (nlohmann::json{{"passes", false},
                                                   {"message", message("Bad\x1b")},
                                                   {"firstBadFace",
                                                    {{"mesh", 1},
                                                     {"faceList", c.faceList},
                                                     {"face", c.face},
                                                     {"corner", c.corner},
                                                     {"index", c.index},
                                                     {"channel", c.channel},
                                                     {"channelSize", c.channelSize}}}}));
        ASSERT_EQ(Run("info bad.sbm"), 0) << err;
        EXPECT_NE(out.find("\n  validation: passes\n  indices: " + message("Bad\\x1b") + "\n"), std::string::npos)
            << out;
    }
}

// A face list read alongside the position faces with another number of
// faces fails the index verdict, which names it (before any index, whichever
// mesh that is in); validation sees only those of tangents and binormals.
TEST_F(SbmTool, InfoNamesAFaceListShorterOrLongerThanThePositionFaces) {
    const struct {
        void (*breakIt)(IPolyMesh&);
        const char* faceList;
        uint32 faces;
        // Whether validation still passes although the index verdict fails.
        bool validates;
    } cases[] = {
        {[](IPolyMesh& m) { m.ResizeNormalFaces(1); }, "normalFaces", 1, true},
        {[](IPolyMesh& m) { m.AddNormalFace(IPolyMesh::Face()); }, "normalFaces", 3, true},
        {[](IPolyMesh& m) {
             // One tangent face stands against two position faces, a difference that validation
             // does see.
             m.AddTangent(Vector(1, 0, 0));
             m.AddTangentFace(IPolyMesh::Face());
         },
         "tangentFaces", 1, false},
    };
    for (const auto& c : cases) {
        {
            HostGeometry geometry(nullptr, L"g");
            AddSoundMesh(geometry, L"Sound");
            // Index 9 is outside the four UVs of mesh 0, yet the expected message names mesh 1:
            // list lengths are checked in all meshes before any index.
            geometry.GetPolyMesh(0)->GetUVFaces()[0].SetIndex(0, 9);
            AddSoundMesh(geometry, L"Bad");
            c.breakIt(*geometry.GetPolyMesh(1));
            ASSERT_EQ(WriteSbmFile(Path("bad.sbm"), geometry), "") << c.faceList;
        }
        const std::string message =
            "mesh 1 \"Bad\": " + std::to_string(c.faces) + " " + c.faceList + " for 2 positionFaces";
        ASSERT_EQ(Run("info --json bad.sbm"), 0) << err;
        const auto file = nlohmann::json::parse(out)["files"][0];
        EXPECT_EQ(file["validation"]["passes"], c.validates) << message;
        EXPECT_EQ(file["indices"],
                  (nlohmann::json{{"passes", false},
                                  {"message", message},
                                  {"badListLength",
                                   {{"mesh", 1}, {"faceList", c.faceList}, {"faces", c.faces}, {"positionFaces", 2}}}}));
        ASSERT_EQ(Run("info bad.sbm"), 0) << err;
        EXPECT_NE(out.find("\n  indices: " + message + "\n"), std::string::npos) << out;
    }
}

TEST_F(SbmTool, ProcessScalesAndMayRewriteItsInput) {
    ASSERT_EQ(Run("generate cube c.sbm --size 2"), 0) << err;
    // Input and output are the same file, so the mesh must be read completely before the file is
    // replaced.
    ASSERT_EQ(Run("process c.sbm c.sbm --scale 2.5"), 0) << err;
    // With no operation given, process acts as a copy, which the last check expects to match byte
    // for byte.
    ASSERT_EQ(Run("process c.sbm same.sbm"), 0) << err;
    ASSERT_EQ(Run("info --json same.sbm"), 0) << err;
    const auto doc = nlohmann::json::parse(out);
    // The generated cube reaches 1 on each axis, and 1*2.5 = 2.5.
    EXPECT_EQ(doc["files"][0]["bounds"]["max"], nlohmann::json::array({2.5, 2.5, 2.5}));
    // One cage face per triangle: 12*2*2 = 48.
    EXPECT_EQ(doc["files"][0]["meshes"][0]["counts"]["cageFaces"], 48);
    EXPECT_EQ(Slurp(Path("c.sbm")), Slurp(Path("same.sbm")));
}

} // namespace
