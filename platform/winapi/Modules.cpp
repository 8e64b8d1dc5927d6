/*
 * Keeps a process-wide set of modules that asked for no thread notifications and finds the module
 * that contains an address. The exported call writes the set and the query reads it, each under
 * the same mutex.
 */
#include <dlfcn.h>
#include <mutex>
#include <set>

#include "WinApiTesting.h"

namespace {

struct DisabledModules {
    std::mutex mutex;
    std::set<HMODULE> modules;
};

// A function-local static is built on first use, so a module may call in during its own static
// initialisation.
DisabledModules& Disabled() {
    static DisabledModules disabled;
    return disabled;
}

} // namespace

extern "C" BOOL DisableThreadLibraryCalls(HMODULE module) {
    if (module == nullptr) return FALSE;
    DisabledModules& disabled = Disabled();
    std::lock_guard<std::mutex> lock(disabled.mutex);
    disabled.modules.insert(module);
    return TRUE;
}

namespace winapi {

bool ThreadCallsDisabled(HMODULE module) {
    DisabledModules& disabled = Disabled();
    std::lock_guard<std::mutex> lock(disabled.mutex);
    return disabled.modules.count(module) != 0;
}

HINSTANCE ModuleOfAddress(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

} // namespace winapi
