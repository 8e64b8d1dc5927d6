/*
 * Reads the program path, folder settings and clock from the host, and converts the names it finds
 * from bytes to wide text. Paths pass through WideOrEmpty, which turns a failed conversion into
 * empty text, and the functions that return or create paths catch exceptions rather than let them
 * out. CreateUniqueFile leaves the choice of name to UniqueFile, and LocalTimeText hands the
 * broken-down clock time to TimeText. The functions share no state of their own and need no
 * particular call order.
 */
#include "sdk/OperatingSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "quorvel/sdk/Utils.h"
#include "sdk/UniqueFile.h"

namespace OperatingSystem {

namespace {

// File-system names are bytes here; only valid UTF-8 becomes a wide text.
std::wstring WideOrEmpty(const std::string& bytes) {
    // toUNICODE throws on malformed UTF-8, so a name holding a lone 0xFF byte gives empty text
    // here, not a partly converted path.
    try {
        return QuorvelC_SDK_106::Utils::toUNICODE(bytes.c_str());
    } catch (...) {
        return std::wstring();
    }
}

std::string Environment(const char* name) {
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    // Unset and set-but-empty look the same to callers, so their fallbacks cover both.
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

} // namespace

std::wstring ModuleFileName() {
    try {
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::wstring();
        return WideOrEmpty(target.string());
    } catch (...) {
        return std::wstring();
    }
}

std::wstring DocumentsFolder() {
    try {
        const std::string documents = Environment("XDG_DOCUMENTS_DIR");
        if (!documents.empty()) return WideOrEmpty(documents);
        const std::string home = Environment("HOME");
        if (!home.empty()) return WideOrEmpty(home + "/Documents");
        return std::wstring();
    } catch (...) {
        return std::wstring();
    }
}

std::wstring TempPath() {
    try {
        std::string folder = Environment("TMPDIR");
        if (folder.empty()) folder = "/tmp";
        // The fallback above guarantees at least one character, which back() requires. "/var/tmp"
        // becomes "/var/tmp/", while "/tmp/" stays as it is.
        if (folder.back() != '/') folder += '/';
        return WideOrEmpty(folder);
    } catch (...) {
        return std::wstring();
    }
}

bool CreateUniqueFile(const std::string& folder, const std::string& extension, std::string& path) {
    try {
        std::string name;
        const int fd = QuorvelC_SDK_106::UniqueFile::Create(folder, "Quo", "." + extension, 0600, name);
        if (fd < 0) return false;
        // The caller receives only a name, so the descriptor is closed here. A failed close counts
        // as failure, and the file must go too.
        if (::close(fd) != 0) {
            std::remove(name.c_str());
            return false;
        }
        // Copying the name can run out of memory when the file already exists. It is removed
        // before the outer handler turns the exception into false.
        try {
            path = name;
        } catch (...) {
            std::remove(name.c_str());
            throw;
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::string TimeText(const std::tm& t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = t.tm_wday >= 0 && t.tm_wday < 7 ? days[t.tm_wday] : "???";
    const char* month = t.tm_mon >= 0 && t.tm_mon < 12 ? months[t.tm_mon] : "???";
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d %d", day, month, t.tm_mday, t.tm_hour,
                                t.tm_min, t.tm_sec, 1900 + t.tm_year);
    if (n < 0) return std::string();
    // snprintf returns the length it wanted, not the length it stored. For cut text only the 63
    // characters before the terminator are taken.
    return std::string(buffer,
                       static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1);
}

std::string LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return std::string();
    return TimeText(local);
}

} // namespace OperatingSystem
