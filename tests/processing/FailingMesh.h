/*
 * Stands between a caller and a real mesh and hands the calls on, so that a test can make one
 * chosen allocation fail while the rest works as usual. Two local macros write the forwarding: one
 * covers the bulk operations of each channel in the mesh channel table, the other the access to
 * single elements. The wrapper stores no mesh data, so whatever a caller writes lands in the
 * wrapped mesh, where the test can look at it afterwards.
 */
#pragma once

#include <string>

#include "quorvel/PolyMeshChannels.h"
#include "quorvel/sdk.h"

namespace QuorvelTest {

using namespace QuorvelC_SDK_106;

// A mesh that behaves like the one it wraps, except that the Resize operation
// of the channel or face list named by failResize (for example "UVFaces")
// reports out of memory.
class FailingMesh final : public IPolyMesh {
public:
    FailingMesh(IPolyMesh& inner, std::string failResize) : inner(inner), failResize(std::move(failResize)) {}

    // Does nothing, because the wrapper owns neither itself nor the wrapped mesh; a test can keep
    // it on the stack.
    void Release() override {}
    bool SetName(const wchar_t* n) override { return inner.SetName(n); }
    const wchar_t* GetName() const override { return inner.GetName(); }
    const IGeometry* GetGeometry() const override { return inner.GetGeometry(); }
    IGeometry* GetGeometry() override { return inner.GetGeometry(); }

// #Plural turns the table's name into text, so failResize = "UVFaces" matches ResizeUVFaces and no
// other. The comparison comes first: on a match && stops there and the wrapped mesh keeps its size
// and contents. Add and Reserve are never refused. The cast to const selects the const overload of
// the getter, and the trailing dots swallow further table columns.
#define QV_FORWARD_BLOCK(Single, Plural, Type, ...)                                                                    \
    uint32 GetNum##Plural() const override { return inner.GetNum##Plural(); }                                          \
    const Type* Get##Plural() const override { return static_cast<const IPolyMesh&>(inner).Get##Plural(); }            \
    Type* Get##Plural() override { return inner.Get##Plural(); }                                                       \
    bool Add##Single(const Type& v) override { return inner.Add##Single(v); }                                          \
    void Clear##Plural() override { inner.Clear##Plural(); }                                                           \
    bool Reserve##Plural(uint32 n) override { return inner.Reserve##Plural(n); }                                       \
    bool Resize##Plural(uint32 n) override { return failResize != #Plural && inner.Resize##Plural(n); }
    QV_POLY_MESH_CHANNELS(QV_FORWARD_BLOCK)
#undef QV_FORWARD_BLOCK

    float GetMaxCageExtrusion() const override { return inner.GetMaxCageExtrusion(); }
    float GetMemoryUsage() const override { return inner.GetMemoryUsage(); }
    void Scale(float f) override { inner.Scale(f); }
    void ComputeBounds(Bounds& b, float& r) const override { inner.ComputeBounds(b, r); }
    void AverageNormals(IString& e, IProgressCallback* c) override { inner.AverageNormals(e, c); }
    void HardenNormals(IString& e, IProgressCallback* c) override { inner.HardenNormals(e, c); }
    float CalculateTangentBasis(bool s, IString& e, IProgressCallback* c) override {
        return inner.CalculateTangentBasis(s, e, c);
    }
    const void* GetUserData() const override { return inner.GetUserData(); }
    void* GetUserData() override { return inner.GetUserData(); }
    void SetUserData(void* d) override { inner.SetUserData(d); }

// Vertex colours are written out by hand below, since they travel by value and not by pointer and
// reference.
#define QV_FORWARD_ACCESSORS(Single, Type)                                                                             \
    const Type* Get##Single(uint32 i) const override { return inner.Get##Single(i); }                                  \
    void Set##Single(uint32 i, const Type& v) override { inner.Set##Single(i, v); }
    QV_FORWARD_ACCESSORS(Position, Vector)
    QV_FORWARD_ACCESSORS(Normal, Vector)
    QV_FORWARD_ACCESSORS(Binormal, Vector)
    QV_FORWARD_ACCESSORS(Tangent, Vector)
    QV_FORWARD_ACCESSORS(UV, Vector2)
    uint32 GetVertexColor(uint32 i) const override { return inner.GetVertexColor(i); }
    void SetVertexColor(uint32 i, uint32 c) override { inner.SetVertexColor(i, c); }
    QV_FORWARD_ACCESSORS(PositionFace, Face)
    QV_FORWARD_ACCESSORS(NormalFace, Face)
    QV_FORWARD_ACCESSORS(BinormalFace, Face)
    QV_FORWARD_ACCESSORS(TangentFace, Face)
    QV_FORWARD_ACCESSORS(UVFace, Face)
    QV_FORWARD_ACCESSORS(CageFace, CageFace)
#undef QV_FORWARD_ACCESSORS

private:
    // Only a reference: the wrapped mesh must outlive the wrapper.
    IPolyMesh& inner;
    std::string failResize;
};

} // namespace QuorvelTest
