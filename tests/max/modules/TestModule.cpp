// A small plug-in module for the loader tests: one import class for ".tst"
// files and one export class for ".tsx", built in several variants (see
// CMakeLists.txt). Its importer adds one node named after the module; its
// entry point reports attach and detach through message boxes so that a test
// can see the order.

#include <string>

#include "max/MaxHost.h"

namespace {

HINSTANCE moduleInstance = nullptr;

#define WIDE2(x) L##x
#define WIDE(x) WIDE2(x)
const MCHAR* const kName = WIDE(TEST_MODULE_NAME);

class TestImporter : public SceneImport {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"TST"; }
    const MCHAR* LongDesc() override { return kName; }
    const MCHAR* ShortDesc() override { return kName; }
    const MCHAR* AuthorName() override { return L""; }
    const MCHAR* CopyrightMessage() override { return L""; }
    const MCHAR* OtherMessage1() override { return L""; }
    const MCHAR* OtherMessage2() override { return L""; }
    unsigned int Version() override { return 100; }
    void ShowAbout(HWND) override {}
    int DoImport(const MCHAR*, ImpInterface* ii, Interface*, BOOL) override {
        ImpNode* node = ii->CreateNode();
        node->SetName(kName);
        node->Reference(CreateNewTriObject());
        ii->AddNodeToScene(node);
        return 1;
    }
};

class TestExporter : public SceneExport {
public:
    int ExtCount() override { return 1; }
    const MCHAR* Ext(int) override { return L"tsx"; }
    const MCHAR* LongDesc() override { return kName; }
    const MCHAR* ShortDesc() override { return kName; }
    const MCHAR* AuthorName() override { return L""; }
    const MCHAR* CopyrightMessage() override { return L""; }
    const MCHAR* OtherMessage1() override { return L""; }
    const MCHAR* OtherMessage2() override { return L""; }
    unsigned int Version() override { return 100; }
    void ShowAbout(HWND) override {}
    int DoExport(const MCHAR*, ExpInterface*, Interface*, BOOL, DWORD) override { return 1; }
};

template <typename Plugin, SClass_ID Super>
class TestDesc : public ClassDesc2 {
public:
    void* Create(BOOL) override { return new (std::nothrow) Plugin(); }
    const MCHAR* ClassName() override { return kName; }
    SClass_ID SuperClassID() override { return Super; }
    Class_ID ClassID() override { return Class_ID(0x1234, Super); }
    const MCHAR* Category() override { return L""; }
    HINSTANCE HInstance() override { return moduleInstance; }
};

TestDesc<TestImporter, SCENE_IMPORT_CLASS_ID> importDesc;
TestDesc<TestExporter, SCENE_EXPORT_CLASS_ID> exportDesc;

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        moduleInstance = instance;
        DisableThreadLibraryCalls(instance);
    }
    MessageBoxA(nullptr, reason == DLL_PROCESS_ATTACH ? "attach" : "detach", TEST_MODULE_NAME, MB_OK);
    return TRUE;
}

// Asks for default visibility; the module's export list still hides it.
extern "C" __attribute__((visibility("default"))) int TestModuleHelper() { return 1; }

const MCHAR* LibDescription() { return kName; }
int LibNumberClasses() { return 2; }
ClassDesc* LibClassDesc(int i) {
#ifdef TEST_MODULE_NULL_DESCRIPTOR
    (void)i;
    return nullptr;
#else
    return i == 0 ? static_cast<ClassDesc*>(&importDesc) : i == 1 ? static_cast<ClassDesc*>(&exportDesc) : nullptr;
#endif
}
#ifndef TEST_MODULE_WITHOUT_LIBVERSION
ULONG LibVersion() { return QUORVEL_MAX_LIB_VERSION; }
#endif
