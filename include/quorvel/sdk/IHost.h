/*
 * Gives a plug-in its way into the running application: it asks here for version and folder texts,
 * obtains string, byte array and image objects, and enters itself in the registries. IPlugin keeps
 * a pointer to this interface, so a plug-in's methods reach these calls through their host member.
 * Since the calls are virtual, inserting or reordering declarations changes the table that already
 * built plug-ins rely on.
 */
#pragma once

#include "Color.h"
#include "Guid.h"
#include "IArray.h"
#include "IImage.h"
#include "Types.h"

namespace QuorvelC_SDK_106 {

// Only pointers to these classes appear below, so declarations suffice; IPlugin.h in turn only
// declares IHost, which keeps the two headers free of a cycle.
class IString;
class IPlugin;
class IImageImporter;
class IImageExporter;
class IMeshImporter;
class IMeshExporter;
class IGraphicsDrv;
class ITangentBasisCalculator;
class IVideoMaker;
class ITriangulator;

// Host services of one run: identity, folders, temporary files, debug log,
// factories and plug-in registries. Folder texts end with '/' when not empty.
class IHost {
public:
    virtual const char* GetInfoText0() const = 0;
    virtual void GetVersion(sVERSION& v) const = 0;
    virtual uint32 GetSDKVersion() const = 0;
    virtual const char* GetInfoText1() const = 0;
    virtual const char* GetInfoText2() const = 0;
    virtual const char* GetInfoText3() const = 0;
    virtual void GetDimensions(uint32& a, uint32& b) const = 0;
    virtual bool GetHostFlag() const = 0;
    virtual const char* GetExeFolderUTF8() const = 0;
    virtual const wchar_t* GetExeFolder() const = 0;
    virtual const char* GetInstallFolderUTF8() const = 0;
    virtual const wchar_t* GetInstallFolder() const = 0;
    virtual const char* GetExamplesFolderUTF8() const = 0;
    virtual const wchar_t* GetExamplesFolder() const = 0;
    virtual const char* GetUIFolderUTF8() const = 0;
    virtual const wchar_t* GetUIFolder() const = 0;
    virtual const char* GetUserFolderUTF8() const = 0;
    virtual const wchar_t* GetUserFolder() const = 0;
    virtual const char* GetScreenshotsFolderUTF8() const = 0;
    virtual const wchar_t* GetScreenshotsFolder() const = 0;
    virtual const char* GetPluginsFolderUTF8() const = 0;
    virtual const wchar_t* GetPluginsFolder() const = 0;
    virtual const char* GetExtraFolderUTF8() const = 0;
    virtual const wchar_t* GetExtraFolder() const = 0;
    virtual void GetTempFolder(IString* out) const = 0;
    virtual void GetTempFileName(IString* out, const wchar_t* extension) const = 0;
    virtual void Log(const wchar_t* text) = 0;
    virtual void Log(const char* text) = 0;
    virtual void ClearLog() = 0;
    // The three Create calls hand back raw pointers to interfaces that each have a Release of
    // their own.
    virtual IString* CreateString() = 0;
    virtual IArray<unsigned char>* CreateByteArray() = 0;
    virtual basic_QV_image<Color>* CreateImage() = 0;
    virtual bool RegisterImageImporter(IImageImporter* p) = 0;
    virtual bool RegisterImageExporter(IImageExporter* p) = 0;
    virtual bool RegisterMeshImporter(IMeshImporter* p) = 0;
    virtual bool RegisterMeshExporter(IMeshExporter* p) = 0;
    virtual bool RegisterGraphicsDriver(IGraphicsDrv* p) = 0;
    virtual bool RegisterTangentBasisCalculator(ITangentBasisCalculator* p) = 0;
    virtual bool RegisterVideoMaker(IVideoMaker* p) = 0;
    virtual bool RegisterTriangulator(ITriangulator* p) = 0;
    // Takes the common base, so a pointer to a specific kind converts to it, provided the caller
    // has included that kind's full definition.
    virtual bool RegisterPlugin(IPlugin* p) = 0;
    virtual ~IHost() = default;
};

} // namespace QuorvelC_SDK_106
