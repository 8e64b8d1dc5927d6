/*
 * Lets code that needs a host run without the application. The user folder comes from the test,
 * the SDK version and the dimensions are fixed numbers, and the other getters give empty strings
 * or false. Requests have no effect: factories return null, registrations are refused and log
 * lines are dropped. The object keeps no state besides the folder, so calls may come in any order.
 */
#pragma once

#include <string>

#include "quorvel/sdk.h"
#include "quorvel/sdk/Utils.h"

namespace QuorvelTest {

using namespace QuorvelC_SDK_106;

// The few host services the processing code asks for: a user folder. All
// else answers empty.
class TestHost final : public IHost {
public:
    // The parameter is moved from first, so the UTF-8 form is made from the member user. That
    // works only because user is declared before userUtf8 and is therefore initialised before it.
    explicit TestHost(std::wstring userFolder) : user(std::move(userFolder)), userUtf8(Utils::toUTF8(user.c_str())) {}

    const char* GetInfoText0() const override { return ""; }
    // Leaves the argument as the caller filled it, as do the two temp file methods below.
    void GetVersion(sVERSION&) const override {}
    uint32 GetSDKVersion() const override { return 106; }
    const char* GetInfoText1() const override { return ""; }
    const char* GetInfoText2() const override { return ""; }
    const char* GetInfoText3() const override { return ""; }
    void GetDimensions(uint32& a, uint32& b) const override { a = b = 512; }
    bool GetHostFlag() const override { return false; }
    const char* GetExeFolderUTF8() const override { return ""; }
    const wchar_t* GetExeFolder() const override { return L""; }
    const char* GetInstallFolderUTF8() const override { return ""; }
    const wchar_t* GetInstallFolder() const override { return L""; }
    const char* GetExamplesFolderUTF8() const override { return ""; }
    const wchar_t* GetExamplesFolder() const override { return L""; }
    const char* GetUIFolderUTF8() const override { return ""; }
    const wchar_t* GetUIFolder() const override { return L""; }
    // This pointer and the wide one below point into the members, so they are valid only while the
    // host lives.
    const char* GetUserFolderUTF8() const override { return userUtf8.c_str(); }
    const wchar_t* GetUserFolder() const override { return user.c_str(); }
    const char* GetScreenshotsFolderUTF8() const override { return ""; }
    const wchar_t* GetScreenshotsFolder() const override { return L""; }
    const char* GetPluginsFolderUTF8() const override { return ""; }
    const wchar_t* GetPluginsFolder() const override { return L""; }
    const char* GetExtraFolderUTF8() const override { return ""; }
    const wchar_t* GetExtraFolder() const override { return L""; }
    void GetTempFolder(IString*) const override {}
    void GetTempFileName(IString*, const wchar_t*) const override {}
    void Log(const wchar_t*) override {}
    void Log(const char*) override {}
    void ClearLog() override {}
    // Code run against this host must cope with null from the three factories.
    IString* CreateString() override { return nullptr; }
    IArray<unsigned char>* CreateByteArray() override { return nullptr; }
    basic_QV_image<Color>* CreateImage() override { return nullptr; }
    // Nothing passed to a Register method is stored, so the caller keeps the object.
    bool RegisterImageImporter(IImageImporter*) override { return false; }
    bool RegisterImageExporter(IImageExporter*) override { return false; }
    bool RegisterMeshImporter(IMeshImporter*) override { return false; }
    bool RegisterMeshExporter(IMeshExporter*) override { return false; }
    bool RegisterGraphicsDriver(IGraphicsDrv*) override { return false; }
    bool RegisterTangentBasisCalculator(ITangentBasisCalculator*) override { return false; }
    bool RegisterVideoMaker(IVideoMaker*) override { return false; }
    bool RegisterTriangulator(ITriangulator*) override { return false; }
    bool RegisterPlugin(IPlugin*) override { return false; }

private:
    std::wstring user;
    std::string userUtf8;
};

} // namespace QuorvelTest
