/*
 * Answers message boxes without opening a window: Show either records the box for TakeMessageBoxes
 * or prints it to stderr, and returns a fixed answer at once. The flag and the list share one
 * mutex, so boxes may come from several threads.
 */
#include <cstdio>
#include <mutex>

#include "WinApiTesting.h"
#include "quorvel/sdk/Utils.h"

namespace {

struct MessageBoxRecord {
    std::mutex mutex;
    bool recording = false;
    std::vector<winapi::ShownMessageBox> shown;
};

MessageBoxRecord& Record() {
    static MessageBoxRecord record;
    return record;
}

// Null gives an empty string, and text that can't be converted a marker, so no exception leaves
// MessageBoxW from here.
std::string Utf8OrMarker(const wchar_t* text) {
    if (text == nullptr) return std::string();
    try {
        return QuorvelC_SDK_106::Utils::toUTF8(text);
    } catch (...) {
        return "(text not convertible)";
    }
}

int Show(std::string caption, std::string text, UINT type) {
    MessageBoxRecord& record = Record();
    {
        std::lock_guard<std::mutex> lock(record.mutex);
        if (record.recording) {
            record.shown.push_back({std::move(caption), std::move(text), type});
            // The mask strips icon and other flags, so MB_YESNO | MB_ICONQUESTION still answers
            // IDYES.
            return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
        }
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK;
}

} // namespace

extern "C" int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    return Show(caption != nullptr ? caption : "", text != nullptr ? text : "", type);
}

extern "C" int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    return Show(Utf8OrMarker(caption), Utf8OrMarker(text), type);
}

namespace winapi {

// Clears the list when switching off as well as on, so take the boxes before switching off.
void RecordMessageBoxes(bool on) {
    MessageBoxRecord& record = Record();
    std::lock_guard<std::mutex> lock(record.mutex);
    record.recording = on;
    record.shown.clear();
}

// Empties the list but leaves recording as it was.
std::vector<ShownMessageBox> TakeMessageBoxes() {
    MessageBoxRecord& record = Record();
    std::lock_guard<std::mutex> lock(record.mutex);
    std::vector<ShownMessageBox> taken;
    taken.swap(record.shown);
    return taken;
}

} // namespace winapi
