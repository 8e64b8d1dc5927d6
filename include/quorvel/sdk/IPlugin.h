#pragma once

#include "Guid.h"
#include "Types.h"

namespace QuorvelC_SDK_106 {

class IHost;

// Kind numbers answered by each kind's interface.
enum PluginKind : uint32 {
    kMeshImporterKind = 0,
    kMeshExporterKind = 1,
    kTangentBasisCalculatorKind = 4,
    kTriangulatorKind = 8,
};

// Base of every plug-in: its description and the host it works for (not owned).
class IPlugin {
public:
    explicit IPlugin(IHost* host) noexcept : host(host) {}

    virtual void Release() = 0;
    virtual const wchar_t* GetPluginName() const = 0;
    virtual const wchar_t* GetPluginDescription() const = 0;
    virtual const wchar_t* GetPluginAuthor() const = 0;
    virtual void GetPluginVersion(sVERSION& v) const = 0;
    virtual uint32 GetPluginType() const = 0;
    // "Description|*.ext;*.EXT", or null for none.
    virtual const wchar_t* GetPluginFileFilter() const { return nullptr; }
    virtual void GetPluginGUID(sGUID& g) const = 0;
    virtual bool CanBeConfigured() const { return false; }
    virtual void Configure() {}
    virtual void* GetPluginData() const { return nullptr; }
    virtual ~IPlugin() = default;

    IHost* GetHost() const noexcept { return host; }

protected:
    IHost* host;
};

// Plug-in kinds that have no operations of their own in this SDK.
class IImageImporter : public IPlugin {
public:
    using IPlugin::IPlugin;
};
class IImageExporter : public IPlugin {
public:
    using IPlugin::IPlugin;
};
class IGraphicsDrv : public IPlugin {
public:
    using IPlugin::IPlugin;
};
class IVideoMaker : public IPlugin {
public:
    using IPlugin::IPlugin;
};

} // namespace QuorvelC_SDK_106
