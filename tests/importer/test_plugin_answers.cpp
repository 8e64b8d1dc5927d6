// The module's entry points and every answer of its class descriptor and
// importer object.

#include <dlfcn.h>

#include "ImportTestSupport.h"
#include "importer/plugin/Quorvel3DSMaxSBMImporter.h"

namespace importtest {
namespace {

// The cast gives dlsym's untyped pointer the signature named by Fn, which has to match the
// exported function because nothing checks it. A name the module does not export comes back as a
// null function pointer.
template <class Fn> Fn Entry(void* module, const char* name) {
    return reinterpret_cast<Fn>(::dlsym(module, name));
}

TEST(ImporterModule, EntryPoints) {
    Loader();
    // RTLD_NOLOAD yields a handle only for a module that is already resident, so Loader() has to
    // run first. The handle counts as one more reference, which the dlclose below gives back.
    void* module = ::dlopen(QUORVEL_IMPORTER_2019, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(Entry<LibDescriptionFn>(module, "LibDescription")(), L"Quorvel's SBM mesh importer for 3ds Max");
    EXPECT_EQ(Entry<LibVersionFn>(module, "LibVersion")(), 0x52083400u);
    const auto classDesc = Entry<LibClassDescFn>(module, "LibClassDesc");
    EXPECT_EQ(classDesc(0), ImporterDesc());
    EXPECT_EQ(classDesc(1), nullptr);
    EXPECT_EQ(classDesc(-1), nullptr);

    // One class only where the processor has SSE.
    const auto numberClasses = Entry<LibNumberClassesFn>(module, "LibNumberClasses");
    // The count is asked for twice through the same pointer, so the processor test has to happen
    // on each call and not once at load. Passing nullopt at the end lifts the forced answer for
    // the tests that follow.
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, false);
    EXPECT_EQ(numberClasses(), 0);
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, true);
    EXPECT_EQ(numberClasses(), 1);
    winapi::ForceProcessorFeature(PF_XMMI_INSTRUCTIONS_AVAILABLE, std::nullopt);
    ::dlclose(module);

    // Nothing else is visible.
    EXPECT_EQ(::dlsym(module, "DllMain"), nullptr);
}

TEST(ImporterModule, EachHostLoadsTheBuildForItsVersion) {
    for (const ULONG version : {kMaxVersion2018, kMaxVersion2019}) {
        maxhost::PluginLoader loader(version, [](const std::string&) {});
        const bool old = loader.LoadModule(QUORVEL_IMPORTER_2018);
        // Both builds are offered to each loader and exactly one must be taken. In the 2019 pass
        // the refusal comes first, so a refused module must not keep the next one from loading.
        const bool current = loader.LoadModule(QUORVEL_IMPORTER_2019);
        EXPECT_EQ(old, version == kMaxVersion2018);
        EXPECT_EQ(current, version == kMaxVersion2019);
        // The importer reports its extension as "sbm", so this lookup in capitals also shows that
        // case is ignored.
        EXPECT_NE(loader.FindImporter(L"SBM"), nullptr);
    }
}

TEST(ImporterModule, ClassDescriptor) {
    ClassDesc* desc = ImporterDesc();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->IsPublic(), 1);
    EXPECT_STREQ(desc->ClassName(), L"QuorvelSBMImp");
    EXPECT_STREQ(desc->InternalName(), L"QuorvelSBMImp");
    EXPECT_EQ(desc->SuperClassID(), 0xA10u);
    EXPECT_EQ(desc->ClassID(), Class_ID(0x416A708B, 0x498B0B94));
    EXPECT_STREQ(desc->Category(), L"");
    // The module's own instance handle, stored on attach.
    ASSERT_NE(desc->HInstance(), nullptr);
    // The descriptor is an object inside the module, so its own address is enough to find the
    // module it belongs to.
    EXPECT_EQ(desc->HInstance(), winapi::ModuleOfAddress(desc));
    EXPECT_TRUE(winapi::ThreadCallsDisabled(desc->HInstance()));
}

TEST(ImporterModule, ImporterAnswers) {
    winapi::RecordMessageBoxes(true);
    // Create returns void*, so the pointer must first become the SceneImport* it stands for and
    // only then be cast down. A direct cast to the derived type would skip any base offset.
    auto* importer = static_cast<IQuorvel3DSMaxSBMImporter*>(static_cast<SceneImport*>(ImporterDesc()->Create(TRUE)));
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->ExtCount(), 1);
    EXPECT_STREQ(importer->Ext(0), L"sbm");
    // Index 5 lies beyond the ExtCount of 1 and still gets the extension, so the index is not
    // looked at.
    EXPECT_STREQ(importer->Ext(5), L"sbm");
    EXPECT_STREQ(importer->LongDesc(), L"Quorvel SBM Importer");
    EXPECT_STREQ(importer->ShortDesc(), L"Quorvel SBM Importer");
    EXPECT_STREQ(importer->AuthorName(), L"T.Varno");
    EXPECT_NE(std::wstring(importer->CopyrightMessage()).find(L"T.Varno"), std::wstring::npos);
    EXPECT_STREQ(importer->OtherMessage1(), L"");
    EXPECT_STREQ(importer->OtherMessage2(), L"");
    EXPECT_EQ(importer->Version(), 167u);
    EXPECT_EQ(importer->ZoomExtents(), -1);

    importer->ShowAbout(reinterpret_cast<HWND>(0x1234));
    const auto boxes = winapi::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Info");
    EXPECT_EQ(boxes[0].text, "Quorvel's SBM mesh importer for 3ds Max\nCopyright (C) T.Varno");
    EXPECT_EQ(boxes[0].type, MB_OK);
    importer->DeleteThis();
    winapi::RecordMessageBoxes(false);
}

// The importer as progress callback: percent modulo 100, cancel as "stop".
TEST_F(ImportTest, NotifyForwardsToTheProgressDisplay) {
    auto* importer = static_cast<Quorvel3DSMaxSBMImporter*>(static_cast<SceneImport*>(ImporterDesc()->Create(FALSE)));
    ImpInterface ii(maxhost::Core().GetSceneObject());
    ASSERT_EQ(importer->DoImport(L"", &ii, GetCOREInterface()), 1);  // binds the core interface
    IProgressCallback* callback = importer;
    // The import may have left progress events and message boxes behind. Clearing both here makes
    // events 0 to 2 below belong to the three Notify calls.
    maxhost::Core().Reset();
    winapi::TakeMessageBoxes();

    EXPECT_TRUE(callback->Notify(L"half", 50));
    EXPECT_TRUE(callback->Notify(L"all", 100));
    maxhost::Core().SetCancel(TRUE);
    // The cancelled call returns false but is still displayed, which is why three events are
    // expected and the last one carries 7.
    EXPECT_FALSE(callback->Notify(L"stopped", 7));
    const auto events = maxhost::Core().ProgressEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].text, L"half");
    EXPECT_EQ(events[0].percent, 50);
    EXPECT_TRUE(events[0].flag);
    EXPECT_EQ(events[1].percent, 0);  // 100 is shown as 0
    EXPECT_EQ(events[2].percent, 7);
    importer->DeleteThis();
}

} // namespace
} // namespace importtest
