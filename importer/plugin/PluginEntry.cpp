// The module's entry point and its four library entry points.

#include "PluginTexts.h"
#include "Quorvel3DSMaxSBMImporter_ClassDesc.h"
#include "max/PluginEntry.h"

namespace {
// Constructed when the module is loaded, destroyed when it is unloaded.
Quorvel3DSMaxSBMImporter_ClassDesc& descriptor = ImporterClassDesc();
} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ModuleInstance() = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

const MCHAR* LibDescription() { return kLibDescription; }

int LibNumberClasses() { return IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) ? 1 : 0; }

ClassDesc* LibClassDesc(int i) { return i == 0 ? &descriptor : nullptr; }

ULONG LibVersion() { return QUORVEL_MAX_LIB_VERSION; }
