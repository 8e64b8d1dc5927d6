/*
 * Checks the folder texts a HostHost derives, its fixed identity answers, and the operating system
 * lookups behind a default host. Most tests inject lookups that return chosen paths, so Windows
 * and Linux layouts can both be tried on one machine. The SystemLookups tests work on the real
 * process instead, changing environment variables through a guard that puts them back. Folders are
 * compared in both their wide and UTF-8 forms, which must agree.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/OperatingSystem.h"
#include "quorvel/HostHost.h"
#include "quorvel/HostString.h"

using namespace QuorvelC_SDK_106;

namespace {

// The lambdas hold copies of the texts, so the lookups stay valid after this function returns. The
// temporary folder lookup is left unset.
HostLookups Given(std::wstring exe, std::wstring documents) {
    HostLookups lookups;
    lookups.executablePath = [exe] { return exe; };
    lookups.documentsFolder = [documents] { return documents; };
    return lookups;
}

void ExpectFolder(const wchar_t* wide, const char* utf8, const std::wstring& expected) {
    EXPECT_EQ(std::wstring(wide), expected);
    EXPECT_EQ(std::string(utf8), Utils::toUTF8(expected.c_str()));
}

TEST(HostFolders, LayoutFromTheExecutablePath) {
    struct Case {
        std::wstring exe, exeFolder, install;
    };
    // The exe folder is cut after the last separator and the install folder after the one before
    // it, with '/' and '\' counting alike. So "/opt\q/bin\tool" gives "/opt\q/bin\" and then
    // "/opt\q/".
    const Case cases[] = {
        {L"C:\\A\\B\\x64\\tool.exe", L"C:\\A\\B\\x64\\", L"C:\\A\\B\\"},
        {L"/opt/q/bin/tool", L"/opt/q/bin/", L"/opt/q/"},
        {L"/opt\\q/bin\\tool", L"/opt\\q/bin\\", L"/opt\\q/"},
        {L"/home/zo\u00eb/bin/tool", L"/home/zo\u00eb/bin/", L"/home/zo\u00eb/"},
        {L"/tool", L"/", L"/"}, // fewer than two separators: no parent to cut to
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utils::toUTF8(c.exe.c_str()));
        const HostHost host(Given(c.exe, L"/docs"));
        ExpectFolder(host.GetExeFolder(), host.GetExeFolderUTF8(), c.exeFolder);
        ExpectFolder(host.GetInstallFolder(), host.GetInstallFolderUTF8(), c.install);
        // Subfolders are appended with '/' whatever separator the path uses, so "C:\A\B\" becomes
        // "C:\A\B\examples/". With an empty executable path only the relative "examples/" remains.
        ExpectFolder(host.GetExamplesFolder(), host.GetExamplesFolderUTF8(), c.install + L"examples/");
        ExpectFolder(host.GetUIFolder(), host.GetUIFolderUTF8(), c.install + L"ui/");
        ExpectFolder(host.GetPluginsFolder(), host.GetPluginsFolderUTF8(), c.install + L"x64/plugins/");
        ExpectFolder(host.GetExtraFolder(), host.GetExtraFolderUTF8(), L"");
    }
}

TEST(HostFolders, UserFoldersFromTheDocumentsFolder) {
    struct Case {
        std::wstring documents, user;
    };
    // A '/' is added only where the documents path ends in neither kind of separator.
    const Case cases[] = {
        {L"D:\\Docs", L"D:\\Docs/Quorvel/"},
        {L"D:\\Docs\\", L"D:\\Docs\\Quorvel/"}, // no doubled separator
        {L"/home/u/Documents", L"/home/u/Documents/Quorvel/"},
        {L"/home/u/Documents/", L"/home/u/Documents/Quorvel/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utils::toUTF8(c.documents.c_str()));
        const HostHost host(Given(L"/opt/q/bin/tool", c.documents));
        ExpectFolder(host.GetUserFolder(), host.GetUserFolderUTF8(), c.user);
        ExpectFolder(host.GetScreenshotsFolder(), host.GetScreenshotsFolderUTF8(), c.user + L"screenshots/");
    }
}

// An empty documents path must not turn into "Quorvel/", which would point into the current
// working directory.
TEST(HostFolders, FailedDocumentsLookupLeavesTheUserFoldersEmpty) {
    const HostHost host(Given(L"/opt/q/bin/tool", L""));
    ExpectFolder(host.GetUserFolder(), host.GetUserFolderUTF8(), L"");
    ExpectFolder(host.GetScreenshotsFolder(), host.GetScreenshotsFolderUTF8(), L"");
    // Lookups that were never set give the same empty texts as a lookup that failed.
    const HostHost unset{HostLookups{}};
    ExpectFolder(unset.GetUserFolder(), unset.GetUserFolderUTF8(), L"");
    ExpectFolder(unset.GetExeFolder(), unset.GetExeFolderUTF8(), L"");
}

TEST(HostFolders, TempFolderEndsWithASeparator) {
    const std::wstring cases[][2] = {{L"/var/t", L"/var/t/"}, {L"/var/t/", L"/var/t/"}};
    for (const auto& c : cases) {
        HostLookups lookups;
        lookups.tempFolder = [c] { return c[0]; };
        const HostHost host(lookups);
        HostString out;
        host.GetTempFolder(&out);
        EXPECT_EQ(std::wstring(out.GetUnicode()), c[1]);
    }
    // Without a temporary folder the caller's text stays as it was.
    const HostHost none{HostLookups{}};
    // The marker text shows that neither call writes when there is no folder to report; the second
    // also passes no destination at all.
    HostString out;
    out.SetUnicode(L"keep");
    none.GetTempFolder(&out);
    none.GetTempFolder(nullptr);
    EXPECT_EQ(std::wstring(out.GetUnicode()), L"keep");
}

TEST(HostIdentity, VersionsDimensionsAndFixedAnswers) {
    const HostHost host{HostLookups{}};
    // The three version numbers start at 0 so that the expected values can only come from the
    // call, while spare holds a marker.
    sVERSION v{0, 0, 0, 0xAB};
    host.GetVersion(v);
    EXPECT_EQ(v.major, 3);
    EXPECT_EQ(v.minor, 19);
    EXPECT_EQ(v.revision, 3);
    EXPECT_EQ(v.spare, 0xAB); // untouched
    EXPECT_EQ(host.GetSDKVersion(), 106u);
    uint32 a = 0, b = 0;
    host.GetDimensions(a, b);
    EXPECT_EQ(a, 512u);
    EXPECT_EQ(b, 512u);
    EXPECT_FALSE(host.GetHostFlag());
    for (const char* text : {host.GetInfoText0(), host.GetInfoText1(), host.GetInfoText2(), host.GetInfoText3()})
        EXPECT_STREQ(text, "");
}

// Sets or unsets environment variables for one scope and restores them after.
class ScopedEnvironment {
public:
    void Set(const char* name, const char* value) {
        // The old value is copied into a string at once, because the pointer from getenv may go
        // stale when the variable is changed. An unset variable is saved as nullopt, which is not
        // the same as one set to "".
        const char* old = std::getenv(name);
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Undone in reverse: if a name was set twice, its first saved value is the original and
        // has to be written last.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(SystemLookups, DocumentsAndTempFolderFromTheEnvironment) {
    struct Case {
        const char* xdg;
        const char* home;
        std::wstring documents;
    };
    // XDG_DOCUMENTS_DIR wins when it holds text; unset or empty, it gives way to "Documents" under
    // HOME. With neither, the result is empty. A value that is not UTF-8 fails outright and does
    // not fall back to HOME.
    const Case documents[] = {
        {"/x/docs", "/h", L"/x/docs"},    {"", "/h", L"/h/Documents"},
        {nullptr, "/h", L"/h/Documents"}, {nullptr, "", L""},
        {nullptr, nullptr, L""},          {"/x/\xff", "/h", L""}, // not UTF-8: the lookup fails
    };
    for (const Case& c : documents) {
        // Made inside the loop so that each case starts from the original environment.
        ScopedEnvironment env;
        env.Set("XDG_DOCUMENTS_DIR", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(OperatingSystem::DocumentsFolder(), c.documents) << (c.xdg ? c.xdg : "(unset)");
    }
    // An empty TMPDIR counts as unset and gives "/tmp/"; a trailing '/' is added only when
    // missing.
    const std::pair<const char*, std::wstring> temps[] = {
        {"/t", L"/t/"}, {"/t/", L"/t/"}, {"", L"/tmp/"}, {nullptr, L"/tmp/"}};
    for (const auto& [tmpdir, expected] : temps) {
        ScopedEnvironment env;
        env.Set("TMPDIR", tmpdir);
        EXPECT_EQ(OperatingSystem::TempPath(), expected);
    }
}

TEST(SystemLookups, RealHostUsesTheRunningExecutable) {
    ScopedEnvironment env;
    env.Set("XDG_DOCUMENTS_DIR", "/x/docs");
    const HostHost host;
    // On Linux this link names the running program. Cutting at rfind('/') + 1 keeps the trailing
    // separator, as the host's folder does.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(std::string(host.GetExeFolderUTF8()), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_STREQ(host.GetUserFolderUTF8(), "/x/docs/Quorvel/");
}

TEST(SystemLookups, TimeTextInTheFixedForm) {
    std::tm t{};
    // A tm counts years from 1900, months from 0 and weekdays from Sunday as 0, so 80, 0 and 3
    // read as 1980, Jan and Wed. Day and time are padded to two digits.
    t.tm_year = 80;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_wday = 3;
    t.tm_hour = 2;
    t.tm_min = 3;
    t.tm_sec = 55;
    EXPECT_EQ(OperatingSystem::TimeText(t), "Wed Jan 02 02:03:55 1980");
    t.tm_mday = 28;
    t.tm_mon = 11;
    // The weekday is printed from tm_wday as given, not worked out from the date: 28 December 2026
    // is a Monday in the calendar, yet the text says Sun.
    t.tm_wday = 0;
    t.tm_hour = 23;
    t.tm_year = 126;
    EXPECT_EQ(OperatingSystem::TimeText(t), "Sun Dec 28 23:03:55 2026");
}

} // namespace
