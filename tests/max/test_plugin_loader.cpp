/*
 * Runs the plug-in loader over a folder of real shared modules plus one junk file, and checks what
 * it keeps, passes over and reports. The fixture records message boxes, so the ones raised on
 * attach and detach show the load and unload order. Problems and passed-over modules arrive
 * through callbacks and are compared with the loader's own lists. Further tests cover exported
 * symbols, release names and the default folder.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <memory>

#include "max/CoreInterface.h"
#include "max/MaxHost.h"
#include "max/PluginLoader.h"
#include "WinApiTesting.h"

namespace {

// File names are appended to this directly, so the path has to end with a slash.
const std::string kFolder = QUORVEL_TEST_PLUGINS;

// True when some line starts with the path, a colon and a space, and holds the words anywhere.
// Anchoring the path at position 0 ties the words to one file, so a message about another module
// cannot satisfy the check.
bool Mentions(const std::vector<std::string>& lines, const std::string& path, const std::string& words) {
    for (const std::string& line : lines)
        if (line.rfind(path + ": ", 0) == 0 && line.find(words) != std::string::npos) return true;
    return false;
}

class PluginLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be on before a loader runs, since modules raise their boxes while being attached.
        winapi::RecordMessageBoxes(true);
        maxhost::Core().Reset();
        // Not a module at all, named like one.
        std::ofstream(kFolder + "garbage.dlu") << "not a shared library";
    }
    void TearDown() override {
        std::remove((kFolder + "garbage.dlu").c_str());
        winapi::RecordMessageBoxes(false);
        maxhost::Core().Reset();
    }
    std::vector<std::string> reported;
};

TEST_F(PluginLoaderTest, KeepsGoodModulesAndReportsTheOthers) {
    {
        // Declared ahead of the loader, whose second callback writes here by reference: locals die
        // in reverse order, so the list outlives the loader.
        std::vector<std::string> noted;
        maxhost::PluginLoader loader(
            kMaxVersion2019, [this](const std::string& line) { reported.push_back(line); },
            [&noted](const std::string& line) { noted.push_back(line); });
        EXPECT_EQ(loader.LoadFolder(kFolder), 2);
        EXPECT_EQ(loader.ModulePaths(),
                  (std::vector<std::string>{kFolder + "test_module_a.dli", kFolder + "test_module_b.dle"}));
        EXPECT_EQ(reported, loader.Problems());
        EXPECT_EQ(reported.size(), 3u);
        // A module of another release is passed over with a note, no problem.
        EXPECT_EQ(noted, loader.PassedOver());
        ASSERT_EQ(noted.size(), 1u);
        EXPECT_TRUE(Mentions(noted, kFolder + "test_module_2018.dli", "2018 host (LibVersion 0x4E203200)"));
        EXPECT_TRUE(Mentions(reported, kFolder + "test_module_noversion.dli", "missing library entry point LibVersion"));
        EXPECT_TRUE(Mentions(reported, kFolder + "test_module_nodesc.dlu", "LibClassDesc(0) answered null"));
        EXPECT_TRUE(Mentions(reported, kFolder + "garbage.dlu", "cannot load the module"));

        // Both classes of each kept module, found by extension in any case;
        // the first module wins.
        EXPECT_EQ(loader.Classes().size(), 4u);
        ClassDesc* importer = loader.FindImporter(L"tst");
        ASSERT_NE(importer, nullptr);
        EXPECT_STREQ(importer->ClassName(), L"a");
        EXPECT_EQ(loader.FindExporter(L"TSX"), loader.Classes()[1].desc);
        // Only an exporter answers to this extension, so the lookup among importers has to miss.
        EXPECT_EQ(loader.FindImporter(L"tsx"), nullptr);

        // The module's entry point ran with its own instance handle.
        const HINSTANCE instance = importer->HInstance();
        ASSERT_NE(instance, nullptr);
        // The descriptor lies inside its module's image, so its address gives the handle by a
        // second, independent route.
        EXPECT_EQ(instance, winapi::ModuleOfAddress(reinterpret_cast<const void*>(importer)));
        EXPECT_TRUE(winapi::ThreadCallsDisabled(instance));

        // Its objects work on the host's one scene.
        std::unique_ptr<SceneImport> plugin(static_cast<SceneImport*>(importer->Create(FALSE)));
        ImpInterface ii(maxhost::Core().GetSceneObject());
        EXPECT_EQ(plugin->DoImport(L"x.tst", &ii, GetCOREInterface()), 1);
        ASSERT_NE(maxhost::Core().GetSceneObject().FindNode(L"a"), nullptr);
        maxhost::Core().Reset();  // the node's object came from the module: drop it before unloading
    }
    // Attach and detach, unloaded in reverse order (the refused modules came
    // and went in between, in name order).
    std::vector<std::string> kept;
    // The loader is destroyed by now, so the detach boxes are in the list too. Filtering by
    // caption drops what the other modules raised.
    for (const auto& box : winapi::TakeMessageBoxes())
        if (box.caption == "a" || box.caption == "b") kept.push_back(box.caption + " " + box.text);
    EXPECT_EQ(kept, (std::vector<std::string>{"a attach", "b attach", "b detach", "a detach"}));
}

TEST_F(PluginLoaderTest, ModulesExportOnlyTheEntryPoints) {
    void* handle = dlopen((kFolder + "test_module_a.dli").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    for (const char* name : {"LibDescription", "LibNumberClasses", "LibClassDesc", "LibVersion"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
    for (const char* name : {"DllMain", "TestModuleHelper"})
        EXPECT_EQ(dlsym(handle, name), nullptr) << name;
    EXPECT_EQ(reinterpret_cast<LibVersionFn>(dlsym(handle, "LibVersion"))(), kMaxVersion2019);
    dlclose(handle);
}

TEST_F(PluginLoaderTest, AnOlderHostTakesOnlyItsOwnBuild) {
    maxhost::PluginLoader loader(kMaxVersion2018, [this](const std::string& line) { reported.push_back(line); });
    EXPECT_EQ(loader.LoadFolder(kFolder), 1);
    EXPECT_EQ(loader.ModulePaths(), std::vector<std::string>{kFolder + "test_module_2018.dli"});
    EXPECT_TRUE(Mentions(loader.PassedOver(), kFolder + "test_module_a.dli", "2019 host"));
    EXPECT_FALSE(Mentions(reported, kFolder + "test_module_a.dli", "2019 host"));
    // An unreadable folder yields zero modules and a problem line that starts with the folder's
    // path instead of a module's.
    EXPECT_EQ(loader.LoadFolder(kFolder + "missing/"), 0);
    EXPECT_TRUE(Mentions(reported, kFolder + "missing/", "cannot read the plug-in folder"));
}

TEST(HostReleases, NamesAndVersions) {
    EXPECT_EQ(maxhost::HostVersionOfRelease("2018"), kMaxVersion2018);
    EXPECT_EQ(maxhost::HostVersionOfRelease("2019"), kMaxVersion2019);
    // An unknown release name gives 0, while an unknown version still prints: 0x12 becomes eight
    // zero-padded hex digits.
    EXPECT_EQ(maxhost::HostVersionOfRelease("2020"), 0u);
    EXPECT_EQ(maxhost::HostReleaseName(kMaxVersion2018), "2018");
    EXPECT_EQ(maxhost::HostReleaseName(0x12), "0x00000012");
}

TEST(PluginFolder, EnvironmentOverridesTheInstalledFolder) {
    // The value lacks a trailing slash and the answer has one, so file names can be appended to it
    // directly.
    setenv("QUORVEL_MAX_PLUGINS", "/some/where", 1);
    EXPECT_EQ(maxhost::DefaultPluginFolder(), "/some/where/");
    unsetenv("QUORVEL_MAX_PLUGINS");
    const std::string installed = maxhost::DefaultPluginFolder();
    EXPECT_NE(installed.find("quorvel/max-plugins/"), std::string::npos) << installed;
}

} // namespace
