/*
 * Turns the exception being handled into text for an error box, reading narrow messages as UTF-8.
 */
#include "ErrorBox.h"

#include <exception>

#include "WinApi.h"
#include "quorvel/sdk/Utils.h"

namespace {

const wchar_t* const kUnexpected = L"Unexpected exception. Can't import the SBM file into 3dsmax";

std::wstring FromUTF8(const char* text) {
    try {
        return QuorvelC_SDK_106::Utils::toUNICODE(text);
    } catch (...) {
        return kUnexpected;
    }
}

} // namespace

std::wstring CurrentErrorText() noexcept {
    try {
        try {
            // Rethrows the current exception to sort it by type, so the caller must be inside a
            // catch handler; with no exception active, this ends the program.
            throw;
        } catch (const char* text) {
            return FromUTF8(text);
        } catch (const std::exception& e) {
            return FromUTF8(e.what());
        } catch (...) {
            return kUnexpected;
        }
    } catch (...) {
        return L"";  // no memory even for the text
    }
}

void ShowErrorBox(const std::wstring& text) noexcept {
    MessageBoxW(nullptr, text.c_str(), L"Error", MB_OK | MB_ICONERROR);
}
