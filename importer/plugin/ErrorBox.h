#pragma once

#include <string>

// The "Error" message box: no owner window, an OK button, the error icon.
void ShowErrorBox(const std::wstring& text) noexcept;
