#pragma once

// Controls and records of the Windows layer for tests and the host program.
// Each call is thread safe.

#include <optional>
#include <string>
#include <vector>

#include "WinApi.h"

namespace winapi {

// One message box as it was shown: texts in UTF-8, `type` as passed
// (buttons = type & MB_TYPEMASK, icon = type & MB_ICONMASK).
struct ShownMessageBox {
    std::string caption;
    std::string text;
    UINT type = 0;
    UINT Buttons() const { return type & MB_TYPEMASK; }
    UINT Icon() const { return type & MB_ICONMASK; }
};

// With recording on, message boxes are kept (and not printed) until taken.
// Turning recording off drops what was kept.
void RecordMessageBoxes(bool on);

// The boxes kept since the last call, in the order they were shown.
std::vector<ShownMessageBox> TakeMessageBoxes();

// Forces the answer of IsProcessorFeaturePresent for one feature;
// std::nullopt returns it to the processor's own answer.
void ForceProcessorFeature(DWORD feature, std::optional<bool> answer);

// CoInitialize calls not yet undone on the calling thread.
int ComInitCount();

// Whether DisableThreadLibraryCalls was called for the module.
bool ThreadCallsDisabled(HMODULE module);

// The instance handle of the module that holds `address` (a function or
// object of that module), or null.
HINSTANCE ModuleOfAddress(const void* address);

} // namespace winapi
