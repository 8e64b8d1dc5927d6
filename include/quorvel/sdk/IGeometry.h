#pragma once

#include "Bounds.h"
#include "Types.h"

namespace QuorvelC_SDK_106 {

class IPolyMesh;
class IString;
class ITriangulator;
class IProgressCallback;

// An ordered, named set of poly meshes that it owns.
class IGeometry {
public:
    virtual void Release() = 0;
    virtual const wchar_t* GetName() const = 0;
    virtual uint32 GetKind() const = 0;
    // Throws Exception naming the first mesh that is not ready for baking.
    virtual void Validate() const = 0;
    virtual void Scale(float factor) = 0;
    virtual float GetMemoryUsage() const = 0;
    virtual void ComputeBounds(Bounds& box, float& radius) const = 0;
    virtual float GetMaxCageExtrusion() const = 0;
    virtual IPolyMesh* AddPolyMesh() = 0;
    virtual uint32 GetNumPolyMeshes() const = 0;
    virtual void ReleaseMeshes() = 0;
    virtual void Triangulate(ITriangulator* triangulator, IString* error, IProgressCallback* progress) = 0;
    virtual ~IGeometry() = default;
    virtual const IPolyMesh* GetPolyMesh(uint32 i) const = 0;
    virtual IPolyMesh* GetPolyMesh(uint32 i) = 0;
};

} // namespace QuorvelC_SDK_106
