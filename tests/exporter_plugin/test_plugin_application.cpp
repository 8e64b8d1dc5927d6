// The plug-in in a host without a widget application: it makes its own, or
// refuses with its error box when the host runs an application without
// widgets. Each case runs in a child process of its own, which starts with no
// application at all.
#include <QCoreApplication>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "WinApiTesting.h"
#include "exporter/IQuorvel3DSMaxSBMExporter.h"
#include "max/CoreInterface.h"
#include "max/ExpInterface.h"
#include "max/PluginLoader.h"
#include "max/TriObject.h"
#include "tests/max/CubeMesh.h"

namespace {

namespace fs = std::filesystem;

// The exit status of `body` run in a child process.
int InChild(const std::function<int()>& body) {
    // The child leaves through _Exit, so no static destructors, exit handlers or test framework
    // teardown run twice. Only the low eight bits of the body's result reach the parent, so bodies
    // return small codes. A child killed by a signal has no exit status and is reported as 100,
    // which no body here returns.
    const pid_t child = fork();
    if (child == 0) std::_Exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

IQuorvel3DSMaxSBMExporter* MakeExporter(maxhost::PluginLoader& loader) {
    // Gives nullptr when the module does not load or has no exporter for "sbm". The casts are not
    // checked at run time, so that exporter must really be of this class. The caller ends it with
    // DeleteThis.
    if (!loader.LoadModule(EXPORTER_MODULE)) return nullptr;
    ClassDesc* desc = loader.FindExporter(L"sbm");
    return desc != nullptr ? static_cast<IQuorvel3DSMaxSBMExporter*>(static_cast<SceneExport*>(desc->Create())) : nullptr;
}

TEST(PluginApplication, WithoutAnApplicationThePluginMakesItsOwn) {
    const fs::path target = fs::path(::testing::TempDir()) / "plugin_own_application.sbm";
    // A file left by an earlier run would make the final existence check pass without any export.
    fs::remove(target);
    EXPECT_EQ(InChild([&] {
                  // These changes stay inside the child, so the parent's environment is untouched.
                  // With no display and no platform chosen from outside, the plug-in has to get
                  // its application running unaided.
                  unsetenv("DISPLAY");
                  unsetenv("WAYLAND_DISPLAY");
                  unsetenv("QT_QPA_PLATFORM");
                  setenv("XDG_DOCUMENTS_DIR", ::testing::TempDir().c_str(), 1);
                  if (QCoreApplication::instance() != nullptr) return 1;
                  maxhost::PluginLoader loader;
                  IQuorvel3DSMaxSBMExporter* exporter = MakeExporter(loader);
                  if (exporter == nullptr) return 2;
                  TriObject* object = CreateNewTriObject();
                  BuildCube(object->GetMesh(), [](int) { return 1u; });
                  maxhost::Core().GetSceneObject().CreateNode(L"Box", object);
                  const bool ran = exporter->ExportWithOptions(target.wstring().c_str(), false, false, true, false,
                                                               false, false, false, nullptr);
                  exporter->DeleteThis();
                  if (!ran) return 3;
                  // Checked after DeleteThis on purpose: the application has to outlive the
                  // exporter that caused it to be made.
                  if (QCoreApplication::instance() == nullptr) return 4;
                  return fs::exists(target) ? 0 : 5;
              }),
              0);
    fs::remove(target);
}

TEST(PluginApplication, AnApplicationWithoutWidgetsIsRefusedInTheErrorBox) {
    EXPECT_EQ(InChild([] {
                  int argc = 1;
                  // QCoreApplication keeps referring to argc and argv, so both are locals that
                  // outlive it.
                  char name[] = "host";
                  char* argv[] = {name, nullptr};
                  QCoreApplication app(argc, argv);
                  winapi::RecordMessageBoxes(true);
                  maxhost::PluginLoader loader;
                  IQuorvel3DSMaxSBMExporter* exporter = MakeExporter(loader);
                  if (exporter == nullptr) return 2;
                  ExpInterface ei(&maxhost::Core().GetSceneObject());
                  const int result = exporter->DoExport(L"/tmp/unused.sbm", &ei, &maxhost::Core());
                  exporter->DeleteThis();
                  const auto boxes = winapi::TakeMessageBoxes();
                  // The refusal has to show both ways: a result of 0 to the host and exactly one
                  // box to the user.
                  if (result != 0) return 3;
                  if (boxes.size() != 1 || boxes[0].caption != "Error") return 4;
                  return boxes[0].text.find("no widgets") != std::string::npos ? 0 : 5;
              }),
              0);
}

} // namespace
