// Host services for the tangent tests: a user folder of the test's choosing,
// a 512 x 512 map size, nothing else.
#pragma once

#include <string>

#include "quorvel/sdk.h"

namespace mikktest {

// Answers are constants apart from the user folder. Calls that would create an object return null
// and registrations are refused, so code run on this host has to do without both.
class TestHost final : public QuorvelC_SDK_106::IHost {
public:
    explicit TestHost(std::string userFolder = {}) : user(std::move(userFolder)) {}

    const char* GetInfoText0() const override { return ""; }
    // Overwrites the caller's struct with zeroed or default fields rather than leaving it as it
    // was.
    void GetVersion(QuorvelC_SDK_106::sVERSION& v) const override { v = {}; }
    // The same number as in the SDK's namespace.
    QuorvelC_SDK_106::uint32 GetSDKVersion() const override { return 106; }
    const char* GetInfoText1() const override { return ""; }
    const char* GetInfoText2() const override { return ""; }
    const char* GetInfoText3() const override { return ""; }
    void GetDimensions(QuorvelC_SDK_106::uint32& a, QuorvelC_SDK_106::uint32& b) const override { a = b = 512; }
    bool GetHostFlag() const override { return false; }
// Defines the narrow and the wide getter of one folder. The value reaches the narrow one only: the
// wide getter returns an empty string even for the user folder, so a test's folder is visible
// through GetUserFolderUTF8 alone.
#define MIKK_TEST_FOLDER(Name, value)                                                                                  \
    const char* Get##Name##UTF8() const override { return value; }                                                     \
    const wchar_t* Get##Name() const override { return L""; }
    MIKK_TEST_FOLDER(ExeFolder, "")
    MIKK_TEST_FOLDER(InstallFolder, "")
    MIKK_TEST_FOLDER(ExamplesFolder, "")
    MIKK_TEST_FOLDER(UIFolder, "")
    MIKK_TEST_FOLDER(UserFolder, user.c_str())
    MIKK_TEST_FOLDER(ScreenshotsFolder, "")
    MIKK_TEST_FOLDER(PluginsFolder, "")
    MIKK_TEST_FOLDER(ExtraFolder, "")
#undef MIKK_TEST_FOLDER
    void GetTempFolder(QuorvelC_SDK_106::IString*) const override {}
    // The caller's string stays as it was, and the same goes for GetTempFolder.
    void GetTempFileName(QuorvelC_SDK_106::IString*, const wchar_t*) const override {}
    void Log(const wchar_t*) override {}
    void Log(const char*) override {}
    void ClearLog() override {}
    QuorvelC_SDK_106::IString* CreateString() override { return nullptr; }
    QuorvelC_SDK_106::IArray<unsigned char>* CreateByteArray() override { return nullptr; }
    QuorvelC_SDK_106::basic_QV_image<QuorvelC_SDK_106::Color>* CreateImage() override { return nullptr; }
    // Here and in the registrations below, false comes back and the pointer is neither kept nor
    // deleted, so the object stays with the caller.
    bool RegisterImageImporter(QuorvelC_SDK_106::IImageImporter*) override { return false; }
    bool RegisterImageExporter(QuorvelC_SDK_106::IImageExporter*) override { return false; }
    bool RegisterMeshImporter(QuorvelC_SDK_106::IMeshImporter*) override { return false; }
    bool RegisterMeshExporter(QuorvelC_SDK_106::IMeshExporter*) override { return false; }
    bool RegisterGraphicsDriver(QuorvelC_SDK_106::IGraphicsDrv*) override { return false; }
    bool RegisterTangentBasisCalculator(QuorvelC_SDK_106::ITangentBasisCalculator*) override { return false; }
    bool RegisterVideoMaker(QuorvelC_SDK_106::IVideoMaker*) override { return false; }
    bool RegisterTriangulator(QuorvelC_SDK_106::ITriangulator*) override { return false; }
    bool RegisterPlugin(QuorvelC_SDK_106::IPlugin*) override { return false; }

private:
    // GetUserFolderUTF8 hands out a pointer into this string. Nothing changes it after
    // construction, so the pointer holds as long as the host does.
    std::string user;
};

} // namespace mikktest
