/*
 * Gives plug-ins their shared services: folder paths, logging, new strings, byte arrays and
 * images, and a registry for each kind of plug-in. The folder lookups are functions passed in
 * through HostLookups, so a caller can put its own answers in place of the system's. Most folders
 * are stored as text in wide and UTF-8 form and handed out as pointers, while the temporary folder
 * is looked up again for each use.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// Where a host's folders come from. Each lookup answers an empty text when it
// fails; a lookup that is not set counts as failing.
struct HostLookups {
    // Calling an empty std::function throws, so a lookup that may be unset has to be tested before
    // it is called.
    std::function<std::wstring()> executablePath;  // full path of the running program
    std::function<std::wstring()> documentsFolder; // the user's documents folder
    std::function<std::wstring()> tempFolder;      // the temporary folder, asked on each use
};

// The host services of one run. Owns every plug-in registered with it and
// releases them when it is destroyed.
class HostHost final : public IHost {
public:
    // Asks the running system for its folders.
    HostHost();
    explicit HostHost(HostLookups lookups);
    // A copy would hold the same plug-in pointers, and both hosts would release them.
    HostHost(const HostHost&) = delete;
    HostHost& operator=(const HostHost&) = delete;

    // The number differs from the member's here: text 0 comes from infoText4, while texts 1 to 3
    // come from the members of the same number.
    const char* GetInfoText0() const override { return infoText4.c_str(); }
    void GetVersion(sVERSION& v) const override;
    uint32 GetSDKVersion() const override { return 106; }
    const char* GetInfoText1() const override { return infoText1.c_str(); }
    const char* GetInfoText2() const override { return infoText2.c_str(); }
    const char* GetInfoText3() const override { return infoText3.c_str(); }
    void GetDimensions(uint32& a, uint32& b) const override;
    bool GetHostFlag() const override { return flag; }
    // Points into the host's own string, as the other folder getters do, so the pointer lasts only
    // while the host lives and that folder's text is not set again.
    const char* GetExeFolderUTF8() const override { return folders8[kExe].c_str(); }
    const wchar_t* GetExeFolder() const override { return folders[kExe].c_str(); }
    const char* GetInstallFolderUTF8() const override { return folders8[kInstall].c_str(); }
    const wchar_t* GetInstallFolder() const override { return folders[kInstall].c_str(); }
    const char* GetExamplesFolderUTF8() const override { return folders8[kExamples].c_str(); }
    const wchar_t* GetExamplesFolder() const override { return folders[kExamples].c_str(); }
    const char* GetUIFolderUTF8() const override { return folders8[kUI].c_str(); }
    const wchar_t* GetUIFolder() const override { return folders[kUI].c_str(); }
    const char* GetUserFolderUTF8() const override { return folders8[kUser].c_str(); }
    const wchar_t* GetUserFolder() const override { return folders[kUser].c_str(); }
    const char* GetScreenshotsFolderUTF8() const override { return folders8[kScreenshots].c_str(); }
    const wchar_t* GetScreenshotsFolder() const override { return folders[kScreenshots].c_str(); }
    const char* GetPluginsFolderUTF8() const override { return folders8[kPlugins].c_str(); }
    const wchar_t* GetPluginsFolder() const override { return folders[kPlugins].c_str(); }
    const char* GetExtraFolderUTF8() const override { return folders8[kExtra].c_str(); }
    const wchar_t* GetExtraFolder() const override { return folders[kExtra].c_str(); }
    // Fills a string of the caller's, because this folder has no entry in the stored arrays to
    // point into.
    void GetTempFolder(IString* out) const override;
    void GetTempFileName(IString* out, const wchar_t* extension) const override;
    void Log(const wchar_t* text) override;
    void Log(const char* text) override;
    void ClearLog() override;
    IString* CreateString() override;
    IArray<unsigned char>* CreateByteArray() override;
    basic_QV_image<Color>* CreateImage() override;
    bool RegisterImageImporter(IImageImporter* p) override;
    bool RegisterImageExporter(IImageExporter* p) override;
    bool RegisterMeshImporter(IMeshImporter* p) override;
    bool RegisterMeshExporter(IMeshExporter* p) override;
    bool RegisterGraphicsDriver(IGraphicsDrv* p) override;
    bool RegisterTangentBasisCalculator(ITangentBasisCalculator* p) override;
    bool RegisterVideoMaker(IVideoMaker* p) override;
    bool RegisterTriangulator(ITriangulator* p) override;
    bool RegisterPlugin(IPlugin* p) override;
    ~HostHost() override;

private:
    // Indexes both folders and folders8, so one value names the same folder in either encoding.
    // kFolderCount gives the arrays their size and must stay last; a new folder goes before it.
    enum Folder { kExe, kInstall, kExamples, kUI, kUser, kScreenshots, kPlugins, kExtra, kFolderCount };

    void GetPaths();
    void SetFolder(Folder which, const std::wstring& text);
    std::wstring TempFolderText() const;
    std::string LogFileName() const;
    template <class P> bool Register(std::map<std::string, P*>& registry, P* p);

    // Kept for the host's lifetime, since tempFolder is still asked after construction.
    HostLookups lookups;
    uint32 dimensionA = 512;
    uint32 dimensionB = 512;
    std::string infoText1, infoText2, infoText3, infoText4;
    bool flag = false;
    std::wstring folders[kFolderCount];
    std::string folders8[kFolderCount];
    std::map<std::string, IImageImporter*> imageImporters;
    std::map<std::string, IImageExporter*> imageExporters;
    std::map<std::string, IMeshImporter*> meshImporters;
    std::map<std::string, IMeshExporter*> meshExporters;
    std::map<std::string, ITangentBasisCalculator*> tangentBasisCalculators;
    std::map<std::string, IGraphicsDrv*> graphicsDrivers;
    std::map<std::string, IPlugin*> plugins;
    std::map<std::string, IVideoMaker*> videoMakers;
    std::map<std::string, ITriangulator*> triangulators;
    // Holds plug-ins as plain IPlugin pointers, whatever their kind, beside the maps that keep
    // their specific types.
    std::vector<IPlugin*> allPlugins;
};

} // namespace QuorvelC_SDK_106
