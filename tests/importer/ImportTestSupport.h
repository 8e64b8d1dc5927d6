/*
 * Carries a test from a mesh description to the objects in the host scene. A MeshSpec is copied
 * into a HostGeometry, written as a file in the test's folder and read by an importer object
 * created from the loaded module; the result is then inspected through the nodes, the debug log
 * and the recorded message boxes. The host core and the plug-in loader are shared by the whole
 * process, so the fixture resets the core around each test, and a test that runs several imports
 * resets it itself if it wants a fresh scene.
 */
#pragma once

// Builds SBM files from small mesh descriptions and imports them through the
// built plug-in module, loaded by the host library's plug-in loader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WinApiTesting.h"
#include "importer/IQuorvel3DSMaxSBMImporter.h"
#include "max/CoreInterface.h"
#include "max/MaxHost.h"
#include "max/PluginLoader.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"

namespace importtest {

namespace fs = std::filesystem;
using namespace QuorvelC_SDK_106;

using Tri = std::array<uint32, 3>;

// One poly mesh as written to the file; empty lists stay empty.
struct MeshSpec {
    std::wstring name = L"Mesh";
    std::vector<Vector> positions;
    // Corner indices into positions; vertex colours have no faces of their own and are read
    // through these.
    std::vector<Tri> faces;
    std::vector<Vector> normals;
    // One per position face, indexing normals; when empty, the position faces serve instead.
    std::vector<Tri> normalFaces;
    std::vector<Vector2> uvs;
    std::vector<Tri> uvFaces;
    // Alpha in the top byte, then red, green and blue: 0xFF804020 is red 128, green 64, blue 32.
    std::vector<uint32> colours;
    std::vector<Vector> tangents;  // written with as many binormals and faces as positions and faces
};

// A quad of two triangles in the file's axes, with every channel.
inline MeshSpec Quad(const std::wstring& name = L"Quad") {
    MeshSpec m;
    m.name = name;
    // Flat in the host's ground plane after import: (x, y, z) becomes (x, -z, y), so (1, 0, -1)
    // lands on (1, 1, 0) and the normal (0, 1, 0) on (0, 0, 1).
    m.positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    m.faces = {Tri{0, 1, 2}, Tri{0, 2, 3}};
    m.normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    // A copy, so a test can damage one face list and leave the other intact.
    m.normalFaces = m.faces;
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.uvFaces = m.faces;
    m.colours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    return m;
}

// Returns void because the ASSERT macros need it; a failed one leaves this function only, not the
// test that called it. Each list is resized before its pointer is fetched, as the copies that
// follow check no bounds.
inline void Fill(IPolyMesh& mesh, const MeshSpec& s) {
    mesh.SetName(s.name.c_str());
    const auto faces = [](const std::vector<Tri>& from, IPolyMesh::Face* to) {
        for (std::size_t k = 0; k < from.size(); ++k)
            for (unsigned j = 0; j < 3; ++j) to[k].SetIndex(j, from[k][j]);
    };
    ASSERT_TRUE(mesh.ResizePositions(uint32(s.positions.size())));
    std::copy(s.positions.begin(), s.positions.end(), mesh.GetPositions());
    ASSERT_TRUE(mesh.ResizePositionFaces(uint32(s.faces.size())));
    faces(s.faces, mesh.GetPositionFaces());
    ASSERT_TRUE(mesh.ResizeNormals(uint32(s.normals.size())));
    std::copy(s.normals.begin(), s.normals.end(), mesh.GetNormals());
    ASSERT_TRUE(mesh.ResizeNormalFaces(uint32(s.normalFaces.size())));
    faces(s.normalFaces, mesh.GetNormalFaces());
    ASSERT_TRUE(mesh.ResizeUVs(uint32(s.uvs.size())));
    std::copy(s.uvs.begin(), s.uvs.end(), mesh.GetUVs());
    ASSERT_TRUE(mesh.ResizeUVFaces(uint32(s.uvFaces.size())));
    faces(s.uvFaces, mesh.GetUVFaces());
    ASSERT_TRUE(mesh.ResizeVertexColors(uint32(s.colours.size())));
    std::copy(s.colours.begin(), s.colours.end(), mesh.GetVertexColors());
    if (!s.tangents.empty()) {
        ASSERT_TRUE(mesh.ResizeTangents(uint32(s.tangents.size())) && mesh.ResizeBinormals(uint32(s.tangents.size())));
        std::copy(s.tangents.begin(), s.tangents.end(), mesh.GetTangents());
        // The binormals get the tangents' values; the tests need them present, not meaningful.
        std::copy(s.tangents.begin(), s.tangents.end(), mesh.GetBinormals());
        // The position faces index the tangents too, so there must be as many tangents as
        // positions.
        ASSERT_TRUE(mesh.ResizeTangentFaces(uint32(s.faces.size())) &&
                    mesh.ResizeBinormalFaces(uint32(s.faces.size())));
        faces(s.faces, mesh.GetTangentFaces());
        faces(s.faces, mesh.GetBinormalFaces());
    }
}

// The module of the 2019 host, loaded once for the whole program.
inline maxhost::PluginLoader& Loader() {
    // Held by a pointer that is never deleted, so no loader destructor runs at program exit. The
    // initialiser runs once: a module that fails to load is reported in the first test that gets
    // here, and later ones stop at the importer check in SetUp.
    static maxhost::PluginLoader* loader = [] {
        auto* l = new maxhost::PluginLoader(kMaxVersion2019);
        EXPECT_TRUE(l->LoadModule(QUORVEL_IMPORTER_2019)) << ::testing::PrintToString(l->Problems());
        return l;
    }();
    return *loader;
}

inline ClassDesc* ImporterDesc() { return Loader().FindImporter(L"sbm"); }

// A fresh scene and folder per test; the documents folder points into it, so
// that the run's debug log and option files stay there.
class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep test programs running side by side out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 (std::string("qv-import-") + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "Quorvel");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        oldDocuments = std::getenv("XDG_DOCUMENTS_DIR") != nullptr ? std::getenv("XDG_DOCUMENTS_DIR") : "";
        ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
        winapi::RecordMessageBoxes(true);
        maxhost::Core().Reset();
        // Comes last; if it fails, the test body is skipped but TearDown still restores the
        // environment and removes the folder.
        ASSERT_NE(ImporterDesc(), nullptr);
    }
    void TearDown() override {
        maxhost::Core().Reset();
        winapi::RecordMessageBoxes(false);
        if (oldDocuments.empty())
            ::unsetenv("XDG_DOCUMENTS_DIR");
        else
            ::setenv("XDG_DOCUMENTS_DIR", oldDocuments.c_str(), 1);
        fs::remove_all(folder);
    }

    // A second call with the same name replaces the first file, so a test that needs both passes a
    // name.
    std::string Write(const std::vector<MeshSpec>& meshes, const std::string& name = "in.sbm") {
        HostGeometry geometry(nullptr, L"test");
        for (const MeshSpec& m : meshes) Fill(*geometry.AddPolyMesh(), m);
        const std::string path = (folder / name).string();
        EXPECT_EQ(WriteSbmFile(path, geometry), "");
        return path;
    }

    // Imports through a new importer object, as the host does; the answer of
    // DoImport.
    int Import(const std::string& path) {
        auto* importer = static_cast<SceneImport*>(ImporterDesc()->Create(FALSE));
        EXPECT_NE(importer, nullptr);
        ImpInterface ii(maxhost::Core().GetSceneObject());
        // Widens byte by byte, which is right for ASCII paths only.
        const std::wstring wide(path.begin(), path.end());
        // The answer is 1 for a refused file or a cancelled run as well; the core's
        // ProgressResults tell them apart, with 0 for those and 1 for a completed run.
        const int result = importer->DoImport(wide.c_str(), &ii, GetCOREInterface(), FALSE);
        static_cast<IQuorvel3DSMaxSBMImporter*>(importer)->DeleteThis();
        return result;
    }

    std::vector<INode*> Nodes() { return maxhost::Core().GetSceneObject().Nodes(); }

    static Mesh& MeshOf(INode* node) {
        Object* object = node->GetObjectRef();
        // The static_cast below checks nothing at run time; this names the cause if another kind
        // of object turns up.
        EXPECT_EQ(object->ClassID(), kTriObjectClassID);
        return static_cast<TriObject*>(object)->GetMesh();
    }

    // Lines of the run's debug log, without their time.
    std::vector<std::string> LogLines() {
        // A log that was never written fails to open and gives no lines, which is what tests of
        // sound meshes expect.
        std::ifstream in(folder / "Quorvel" / "Quorvel_debugLog.txt", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto arrow = line.find(" -> ");
            // Cuts after the first arrow, whose four characters include both spaces; a line
            // without one is kept whole.
            lines.push_back(arrow == std::string::npos ? line : line.substr(arrow + 4));
        }
        return lines;
    }

    fs::path folder;
    std::string oldDocuments;
};

} // namespace importtest
