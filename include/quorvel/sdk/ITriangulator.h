#pragma once

#include "IPlugin.h"

namespace QuorvelC_SDK_106 {

class IString;
class IPolyMesh;
class IProgressCallback;

class ITriangulator : public IPlugin {
public:
    using IPlugin::IPlugin;

    uint32 GetPluginType() const override { return kTriangulatorKind; }
    // Fills the empty target with the triangulated form of source, every
    // channel and face list carried over. The data move rather than copy:
    // the default triangulator leaves source empty on success.
    virtual void Triangulate(IPolyMesh* source, IPolyMesh* target, IString* error, IProgressCallback* progress) = 0;
};

} // namespace QuorvelC_SDK_106
