// Compiled into every plug-in module (quorvel_add_max_plugin): calls the
// module's DllMain, when it defines one, as the module is loaded and
// unloaded, with the module's instance handle.

#include "WinApiTesting.h"

#pragma weak DllMain

namespace {

HINSTANCE ThisModule() {
    static const char marker = 0;
    return winapi::ModuleOfAddress(&marker);
}

struct ModuleAttach {
    ModuleAttach() {
        if (&DllMain != nullptr) DllMain(ThisModule(), DLL_PROCESS_ATTACH, nullptr);
    }
    ~ModuleAttach() {
        if (&DllMain != nullptr) DllMain(ThisModule(), DLL_PROCESS_DETACH, nullptr);
    }
};

const ModuleAttach attach;

} // namespace
