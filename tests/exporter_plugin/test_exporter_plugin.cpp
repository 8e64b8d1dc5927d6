// The export plug-in as the host and other code use it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "WinApiTesting.h"
#include "exporter/IQuorvel3DSMaxSBMExporter.h"
#include "max/CoreInterface.h"
#include "max/ExpInterface.h"
#include "max/PluginLoader.h"
#include "max/TriObject.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/SbmFiles.h"
#include "tests/max/CubeMesh.h"

namespace {

namespace fs = std::filesystem;

// Loads the built plug-in module, finds its exporter by file extension and calls it through the
// interfaces the host uses, against a scene kept by maxhost::Core(). SetUp must load the module
// before it can ask for the descriptor, and needs the descriptor to create the exporter. The tests
// then fill the scene with cubes, export into a folder of their own, and read the file back to
// count its meshes. Message boxes are recorded instead of shown, and the core is reset before and
// after a test because it is shared by the whole process.
struct PluginTest : ::testing::Test {
    maxhost::PluginLoader loader;
    ClassDesc* desc = nullptr;
    IQuorvel3DSMaxSBMExporter* exporter = nullptr;
    fs::path folder;

    void SetUp() override {
        winapi::TakeMessageBoxes();
        ASSERT_TRUE(loader.LoadModule(EXPORTER_MODULE));
        desc = loader.FindExporter(L"sbm");
        ASSERT_NE(desc, nullptr);
        // Create() returns a void pointer, which has to be cast back to the SceneExport it stands
        // for before the step down to the derived interface. Going straight from void to the
        // derived type would skip any pointer adjustment between the two.
        exporter = static_cast<IQuorvel3DSMaxSBMExporter*>(static_cast<SceneExport*>(desc->Create()));
        maxhost::Core().Reset();
        folder = fs::path(::testing::TempDir()) /
                 ("exporter_plugin_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, so a file found later was written
        // by this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no exporter yet.
        // The object goes through its own DeleteThis, while the loader that brought in its code
        // still exists.
        if (exporter != nullptr) exporter->DeleteThis();
        maxhost::Core().Reset();
        fs::remove_all(folder);
    }

    // Adds a cube to the shared scene. The selection matters to exports limited to the selected
    // nodes; the others take the cube either way.
    INode* AddCube(const wchar_t* name, bool selected = false) {
        TriObject* object = CreateNewTriObject();
        BuildCube(object->GetMesh(), [](int) { return 1u; });
        INode* node = maxhost::Core().GetSceneObject().CreateNode(name, object);
        node->Select(selected);
        return node;
    }
    std::wstring Target(const char* name = "out.sbm") const { return (folder / name).wstring(); }

    // Meshes in the file, or -1 when it cannot be read.
    static int MeshesIn(const std::wstring& file, bool* normals = nullptr) {
        QuorvelC_SDK_106::HostGeometry geometry(nullptr, L"read");
        // ReadSbmFile answers with an error text, so an empty string means success.
        if (!QuorvelC_SDK_106::ReadSbmFile(fs::path(file).string(), geometry).empty()) return -1;
        // Looks at the first mesh, and only if there is one. After a failed read the caller's
        // value is left untouched, which is why callers start from false.
        if (normals != nullptr)
            *normals = geometry.GetNumPolyMeshes() > 0 && geometry.GetPolyMesh(0)->GetNumNormals() > 0;
        return static_cast<int>(geometry.GetNumPolyMeshes());
    }
};

TEST_F(PluginTest, EntryPointsDescriptorAndAnswers) {
    EXPECT_STREQ(desc->ClassName(), L"QuorvelSBMExp");
    EXPECT_STREQ(desc->InternalName(), L"QuorvelSBMExp");
    EXPECT_STREQ(desc->Category(), L"");
    EXPECT_EQ(desc->IsPublic(), 1);
    EXPECT_EQ(desc->SuperClassID(), SCENE_EXPORT_CLASS_ID);
    EXPECT_EQ(desc->ClassID(), Class_ID(0x40CD2402, 0x49557079));
    // RTLD_NOLOAD gives a handle only if the module is already in the process, so this is the copy
    // the loader brought in and not a second one. It still adds a reference, which dlclose gives
    // back.
    void* module = dlopen(EXPORTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(desc->HInstance(), winapi::ModuleOfAddress(dlsym(module, "LibVersion"))) << "the module's own handle";
    // The counter-check: an address from another module must give another handle, or the
    // comparison above would prove nothing.
    EXPECT_NE(desc->HInstance(), winapi::ModuleOfAddress(reinterpret_cast<const void*>(&dlopen)));
    dlclose(module);
    EXPECT_EQ(exporter->ExtCount(), 1);
    // The index is ignored: one extension is announced, yet 1 and -3, both out of range, get the
    // same answer as 0.
    for (int n : {0, 1, -3}) EXPECT_STREQ(exporter->Ext(n), L"sbm");
    EXPECT_STREQ(exporter->LongDesc(), L"Quorvel SBM Exporter");
    EXPECT_STREQ(exporter->ShortDesc(), L"Quorvel SBM Exporter");
    EXPECT_STREQ(exporter->AuthorName(), L"T.Varno");
    EXPECT_NE(std::wstring(exporter->CopyrightMessage()).find(L"T.Varno"), std::wstring::npos);
    EXPECT_STREQ(exporter->OtherMessage1(), L"");
    EXPECT_STREQ(exporter->OtherMessage2(), L"");
    EXPECT_EQ(exporter->Version(), 167u);
    EXPECT_EQ(exporter->SupportsOptions(3, 0xFFu), 1);
    exporter->ShowAbout(nullptr);
    const auto boxes = winapi::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Info");
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].text.rfind("Quorvel's SBM mesh exporter for 3ds Max", 0), 0u);
}

TEST_F(PluginTest, ExportWithOptionsRunsOnceAndReturnsTheLog) {
    AddCube(L"Box001");
    AddCube(L"Box002");
    // The counter belongs to the process and other tests move it too, so the difference is
    // compared and not the value.
    const int com = winapi::ComInitCount();
    CStr log;
    // Of the seven flags the third asks for normals, which the file read back below confirms.
    EXPECT_TRUE(exporter->ExportWithOptions(Target().c_str(), false, false, true, false, false, false, false, &log));
    EXPECT_EQ(winapi::ComInitCount(), com + 1) << "COM stays initialised";
    bool normals = false;
    EXPECT_EQ(MeshesIn(Target(), &normals), 2);
    EXPECT_TRUE(normals);
    const std::string text = log.str();
    // The third argument of rfind's surroundings is the start position 0, so the log has to begin
    // with this line.
    EXPECT_EQ(text.rfind("- Meshes will be exported to " + fs::path(Target()).string() + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("- The scene was exported successfully.\n"), std::string::npos) << text;
    EXPECT_TRUE(winapi::TakeMessageBoxes().empty());
    // A null log text is fine.
    EXPECT_TRUE(exporter->ExportWithOptions(Target("again.sbm").c_str(), false, true, true, true, true, true, true,
                                            nullptr));
    EXPECT_EQ(MeshesIn(Target("again.sbm")), 2);
}

TEST_F(PluginTest, AFailedRunStillAnswersTrueWithEveryLineInTheLog) {
    CStr log;
    // The folder "missing" is not created, so a file cannot be written there. The first run does
    // not get that far, as its scene is empty; the second has a cube and fails on the write.
    const std::wstring nowhere = (folder / "missing" / "out.sbm").wstring();
    EXPECT_TRUE(exporter->ExportWithOptions(nowhere.c_str(), false, false, false, false, false, false, false, &log));
    // An empty scene: nothing to collect, one warning and no file.
    EXPECT_FALSE(fs::exists(nowhere));
    const std::string text = log.str();
    EXPECT_EQ(text.rfind("- Meshes will be exported to ", 0), 0u);
    EXPECT_NE(text.find("\n- Couldn't collect"), std::string::npos) << text;
    EXPECT_EQ(text.find("exported successfully"), std::string::npos);

    AddCube(L"Box001");
    EXPECT_TRUE(exporter->ExportWithOptions(nowhere.c_str(), false, false, false, false, false, false, false, &log));
    // Taken once for both runs, so a single box also shows that the empty scene raised none: its
    // warning went to the log alone.
    const auto boxes = winapi::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the write fails";
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(log.str().find("exported successfully"), std::string::npos);
}

TEST_F(PluginTest, DoExportAfterExportWithOptionsRunsAtOnceWithTheRememberedOptions) {
    AddCube(L"Box001", true);
    AddCube(L"Box002");
    // Leaves its options, here normals, in the exporter object. DoExport below has no parameter
    // for them and uses what was remembered, without waiting for a click.
    ASSERT_TRUE(exporter->ExportWithOptions(Target("first.sbm").c_str(), false, false, true, false, false, false, false,
                                            nullptr));
    // Read after the first export, because that one raises the count by one and keeps it.
    const int com = winapi::ComInitCount();
    ExpInterface ei(&maxhost::Core().GetSceneObject());
    // Bit 0: the selection only; other bits are ignored.
    EXPECT_EQ(exporter->DoExport(Target().c_str(), &ei, &maxhost::Core(), FALSE, SCENE_EXPORT_SELECTED | 0x40), 1);
    EXPECT_EQ(winapi::ComInitCount(), com) << "DoExport undoes its COM initialisation";
    bool normals = false;
    // One mesh out of two cubes: Box001 is selected and Box002 is not.
    EXPECT_EQ(MeshesIn(Target(), &normals), 1);
    EXPECT_TRUE(normals);
}

TEST_F(PluginTest, DoExportOnAFreshObjectWaitsForTheUser) {
    AddCube(L"Box001");
    ExpInterface ei(&maxhost::Core().GetSceneObject());
    bool sawDialog = false;
    // Must be set before DoExport, which does not return while its dialog is open. The timer fires
    // inside the dialog's own event loop and closes it from there.
    QTimer::singleShot(50, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            sawDialog = dialog->windowTitle() == "Quorvel SBM Exporter";
            dialog->close();
        }
    });
    // Closing the dialog without exporting still counts as handled, so the answer is 1, unlike the
    // 0 for a null file name.
    EXPECT_EQ(exporter->DoExport(Target().c_str(), &ei, &maxhost::Core()), 1);
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(fs::exists(Target())) << "closed without exporting";
}

TEST_F(PluginTest, ExportNodesWithOptionsExportsExactlyTheTable) {
    AddCube(L"Box001");
    INode* second = AddCube(L"Box002");
    INodeTab nodes;
    // The table has to be given its size before an element can be assigned.
    nodes.SetCount(1);
    nodes[0] = second;
    CStr log;
    EXPECT_TRUE(exporter->ExportNodesWithOptions(Target().c_str(), &nodes, false, false, false, false, false, false,
                                                 &log));
    // The scene holds two cubes and neither is selected, so a count of 1 can come only from the
    // table.
    EXPECT_EQ(MeshesIn(Target()), 1) << log.str();
}

TEST_F(PluginTest, DoExportReportsItsOwnErrorsInOneBox) {
    ExpInterface ei(&maxhost::Core().GetSceneObject());
    // No timer is set to close a dialog here: the error has to come back as 0 at once, with a
    // recorded box and no exception reaching the host.
    EXPECT_EQ(exporter->DoExport(nullptr, &ei, &maxhost::Core()), 0);
    const auto boxes = winapi::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Don't pass a NULL filename!");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
}

// Calls the module's exported functions by name, as a host does before it has any exporter object.
// The function types must match the exports exactly, since dlsym returns a bare address that the
// compiler cannot check.
TEST(PluginEntryPoints, Answers) {
    maxhost::PluginLoader loader;
    ASSERT_TRUE(loader.LoadModule(EXPORTER_MODULE));
    void* module = dlopen(EXPORTER_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    auto description = reinterpret_cast<LibDescriptionFn>(dlsym(module, "LibDescription"));
    auto count = reinterpret_cast<LibNumberClassesFn>(dlsym(module, "LibNumberClasses"));
    auto classDesc = reinterpret_cast<LibClassDescFn>(dlsym(module, "LibClassDesc"));
    auto version = reinterpret_cast<LibVersionFn>(dlsym(module, "LibVersion"));
    EXPECT_STREQ(description(), L"Quorvel's SBM mesh exporter for 3ds Max");
    EXPECT_EQ(version(), 0x52083400u);
    EXPECT_NE(classDesc(0), nullptr);
    EXPECT_EQ(classDesc(1), nullptr);
    EXPECT_EQ(classDesc(-1), nullptr);
    // The class count depends on the processor having SSE: without it the plug-in offers 0
    // classes. The same function then answers 1, so the feature is asked for on each call and not
    // remembered.
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, false);
    EXPECT_EQ(count(), 0);
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, true);
    EXPECT_EQ(count(), 1);
    // Lifts the override, which would otherwise stay in force for tests that run later in this
    // process.
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, std::nullopt);
    // Comes after the last call through the pointers above, which are valid only while the module
    // is loaded.
    dlclose(module);
}

} // namespace
