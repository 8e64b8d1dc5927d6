#pragma once

#include <string>

// Call from inside a catch block: the text of the error in flight. A thrown C
// string and a standard exception's what() are UTF-8; anything else, or a
// text that is not UTF-8, gives "Unexpected exception. Can't import the SBM
// file into 3dsmax".
std::wstring CurrentErrorText() noexcept;

// The "Error" message box: no owner window, an OK button, the error icon.
void ShowErrorBox(const std::wstring& text) noexcept;
