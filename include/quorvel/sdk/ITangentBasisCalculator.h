#pragma once

#include "IPlugin.h"
#include "Vector.h"

namespace QuorvelC_SDK_106 {

class IString;
class IPolyMesh;
class IProgressCallback;

// The frame the conversions work in: N, B (bitangent) and T.
struct TangentFrame {
    Vector normal;
    Vector binormal;
    Vector tangent;
};

// Gives meshes normals and a tangent basis, and converts between object and
// tangent space. The defaults forward to the mesh and use the plain basis.
class ITangentBasisCalculator : public IPlugin {
public:
    using IPlugin::IPlugin;

    uint32 GetPluginType() const override { return kTangentBasisCalculatorKind; }

    virtual void AverageNormals(IPolyMesh* mesh, IString* error, IProgressCallback* progress);
    virtual void HardenNormals(IPolyMesh* mesh, IString* error, IProgressCallback* progress);
    virtual float CalculateTangentBasis(IPolyMesh* mesh, bool storeMagnitudes, IString* error,
                                        IProgressCallback* progress);
    // (v.T, v.B, v.N)
    virtual Vector& ObjectToTangentSpace(Vector& out, const TangentFrame& frame, const Vector& v) const;
    virtual const char* GetObjectToTangentSpaceGLSL() const;
    // (0, 0, 0)
    virtual Vector& ObjectToTangentSpaceOrthogonal(Vector& out, const TangentFrame& frame, const Vector& v) const;
    // T v.x + B v.y + N v.z
    virtual Vector& TangentToObjectSpace(Vector& out, const TangentFrame& frame, const Vector& v) const;
    virtual const char* GetTangentToObjectSpaceGLSL() const;
    // (0, 0, 0)
    virtual Vector& PerturbNormal(Vector& out, const TangentFrame& frame, const Vector2& d) const;
    virtual bool SupportsExtendedOperations() const;
    // (0, 0, 0)
    virtual Vector& NormalToDerivative(Vector& out, const Vector& n, float scale) const;
    // 0
    virtual float GetAverageTexelSize(IPolyMesh* mesh, uint32 width, uint32 height) const;
};

} // namespace QuorvelC_SDK_106
