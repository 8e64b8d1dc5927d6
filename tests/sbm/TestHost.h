/*
 * Implements IHost with fixed answers so that code needing a host can run without the application.
 * Texts and folders are empty, logging is dropped, registrations are refused and most factories
 * return null. CreateString alone does real work: it hands out HostString objects and counts them.
 */
#pragma once

// Host services for tests: strings from the factory, nothing else.
#include "quorvel/HostString.h"
#include "quorvel/sdk.h"

namespace sbm_test {

using namespace QuorvelC_SDK_106;

class TestHost final : public IHost {
public:
    // Counts creations, not live strings: it is never lowered when a string is released.
    int stringsCreated = 0;

    const char* GetInfoText0() const override { return ""; }
    void GetVersion(sVERSION& v) const override { v = sVERSION{}; }
    uint32 GetSDKVersion() const override { return 106; }
    const char* GetInfoText1() const override { return ""; }
    const char* GetInfoText2() const override { return ""; }
    const char* GetInfoText3() const override { return ""; }
    // Both outputs are set, so a caller never reads uninitialized sizes.
    void GetDimensions(uint32& a, uint32& b) const override { a = b = 0; }
    bool GetHostFlag() const override { return false; }
    const char* GetExeFolderUTF8() const override { return ""; }
    const wchar_t* GetExeFolder() const override { return L""; }
    const char* GetInstallFolderUTF8() const override { return ""; }
    const wchar_t* GetInstallFolder() const override { return L""; }
    const char* GetExamplesFolderUTF8() const override { return ""; }
    const wchar_t* GetExamplesFolder() const override { return L""; }
    const char* GetUIFolderUTF8() const override { return ""; }
    const wchar_t* GetUIFolder() const override { return L""; }
    // String literals live for the whole program, so the pointers returned by these getters stay
    // valid even after the host is gone.
    const char* GetUserFolderUTF8() const override { return ""; }
    const wchar_t* GetUserFolder() const override { return L""; }
    const char* GetScreenshotsFolderUTF8() const override { return ""; }
    const wchar_t* GetScreenshotsFolder() const override { return L""; }
    const char* GetPluginsFolderUTF8() const override { return ""; }
    const wchar_t* GetPluginsFolder() const override { return L""; }
    const char* GetExtraFolderUTF8() const override { return ""; }
    const wchar_t* GetExtraFolder() const override { return L""; }
    // Clearing drops whatever the caller's string held, so an old path cannot pass for an answer.
    // The pointer is used unchecked and must not be null.
    void GetTempFolder(IString* out) const override { out->Clear(); }
    void GetTempFileName(IString* out, const wchar_t*) const override { out->Clear(); }
    void Log(const wchar_t*) override {}
    void Log(const char*) override {}
    void ClearLog() override {}
    // The host keeps no pointer to the new string, so releasing it is up to the caller.
    IString* CreateString() override {
        ++stringsCreated;
        return new HostString();
    }
    // Code run against this host must cope with null here and from CreateImage.
    IArray<unsigned char>* CreateByteArray() override { return nullptr; }
    basic_QV_image<Color>* CreateImage() override { return nullptr; }
    // False tells the caller that the host did not take the object; nothing is stored, so the
    // pointer is never used later.
    bool RegisterImageImporter(IImageImporter*) override { return false; }
    bool RegisterImageExporter(IImageExporter*) override { return false; }
    bool RegisterMeshImporter(IMeshImporter*) override { return false; }
    bool RegisterMeshExporter(IMeshExporter*) override { return false; }
    bool RegisterGraphicsDriver(IGraphicsDrv*) override { return false; }
    bool RegisterTangentBasisCalculator(ITangentBasisCalculator*) override { return false; }
    bool RegisterVideoMaker(IVideoMaker*) override { return false; }
    bool RegisterTriangulator(ITriangulator*) override { return false; }
    bool RegisterPlugin(IPlugin*) override { return false; }
};

} // namespace sbm_test
