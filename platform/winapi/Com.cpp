/*
 * Counts COM initialisations per thread: the first answers S_OK, nested ones S_FALSE.
 */
#include "WinApiTesting.h"

namespace {
thread_local int comInitCount = 0;
}

extern "C" HRESULT CoInitialize(LPVOID) {
    return comInitCount++ == 0 ? S_OK : S_FALSE;
}

extern "C" void CoUninitialize() {
    if (comInitCount > 0) --comInitCount;
}

namespace winapi {
int ComInitCount() { return comInitCount; }
}
