#pragma once

#include "IPlugin.h"

namespace QuorvelC_SDK_106 {

class IString;
class IGeometry;
class IProgressCallback;

class IMeshImporter : public IPlugin {
public:
    using IPlugin::IPlugin;

    uint32 GetPluginType() const override { return kMeshImporterKind; }
    // True when this importer reads the named file.
    virtual bool CanImport(IString* fileName) = 0;
    // Appends one poly mesh per mesh of the file, passing over the named sections.
    virtual void Import(IString* fileName, bool ignoreTangentBasis, bool ignoreUVs, bool ignoreVertexColors,
                        bool ignoreTangents, IGeometry* geometry, IString* error, IProgressCallback* progress) = 0;
};

} // namespace QuorvelC_SDK_106
