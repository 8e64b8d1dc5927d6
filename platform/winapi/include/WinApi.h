#pragma once

// The few Windows types, constants and services that the plug-ins and the
// modelling host call, as a small layer of our own for Linux. All of it lives
// in one shared library (libquorvel-winapi.so) so that the host program and
// every plug-in module see the same message-box record, processor-feature
// answer and COM counts.

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using HRESULT = std::int32_t;
using LPVOID = void*;
using LPCSTR = const char*;
using LPCWSTR = const wchar_t*;

// Opaque handles: distinct pointer types, never dereferenced.
struct HWND__;
struct HINSTANCE__;
using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Calling-convention marker: empty on this ABI.
#define WINAPI

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Message-box buttons (low four bits) and icons (next four bits).
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;

// Message-box answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Processor features.
constexpr DWORD PF_XMMI_INSTRUCTIONS_AVAILABLE = 6;  // SSE
constexpr DWORD PF_XMMI64_INSTRUCTIONS_AVAILABLE = 10; // SSE2

// Reasons a module's entry point is called with.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

constexpr int MAX_PATH = 260;

extern "C" {

// Shows a message box. With recording on (winapi::RecordMessageBoxes), the
// box is recorded for the test and not shown; otherwise caption and text are
// printed to standard error as "caption: text". Answers IDOK for boxes with
// an OK button (IDYES for yes/no boxes): nobody is there to choose. The
// narrow form takes UTF-8 text; `owner` is ignored. Callable from any thread.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Whether the processor has the feature: PF_XMMI_INSTRUCTIONS_AVAILABLE and
// PF_XMMI64_INSTRUCTIONS_AVAILABLE are answered from the CPU, every other
// feature is FALSE, unless a test forced the answer
// (winapi::ForceProcessorFeature).
BOOL IsProcessorFeaturePresent(DWORD feature);

// COM initialisation, counted per thread: the first call on a thread answers
// S_OK, later ones S_FALSE; each CoUninitialize undoes one call (a call
// without a matching CoInitialize is ignored). `reserved` must be null.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Records that the module asked for no thread notifications (there are none
// on this platform); TRUE for a non-null module.
BOOL DisableThreadLibraryCalls(HMODULE module);

// A plug-in module may define its entry point with this declaration. The
// module-attach object that quorvel_add_max_plugin adds to every module calls
// it with DLL_PROCESS_ATTACH when the module is loaded (before the host asks
// any library entry point) and with DLL_PROCESS_DETACH when it is unloaded;
// the handle is the module's instance handle (its load address).
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

} // extern "C"
