#pragma once

#include "IPlugin.h"

namespace QuorvelC_SDK_106 {

class IString;
class IGeometry;
class IProgressCallback;

class IMeshExporter : public IPlugin {
public:
    using IPlugin::IPlugin;

    uint32 GetPluginType() const override { return kMeshExporterKind; }
    // True when this exporter writes files of that name.
    virtual bool CanExport(IString* fileName) = 0;
    // Writes every mesh of the geometry to the file.
    virtual void Export(IString* fileName, IGeometry* geometry, IString* error, IProgressCallback* progress) = 0;
};

} // namespace QuorvelC_SDK_106
