/*
 * Shows a modal message box and returns once the user has closed it.
 */
#include "ErrorBox.h"

#include "WinApi.h"

void ShowErrorBox(const std::wstring& text) noexcept {
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}
