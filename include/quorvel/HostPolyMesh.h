/*
 * Implements the SDK's poly mesh on vectors inherited from MeshStorageOwner. The channel table
 * generates the whole-channel operations, so they follow its rows, while the element accessors are
 * listed by hand. Library code can reach the same vectors through StorageOf, so a change made by
 * either route is seen by the other.
 */
#pragma once

#include <string>

#include "PolyMeshChannels.h"
#include "sdk.h"

namespace QuorvelC_SDK_106 {

// A declaration is enough for the friend line below and keeps this header independent of
// HostGeometry.h.
class HostGeometry;

// The host library's poly mesh. Created and released only by its geometry.
// Allocating operations report failure as false and leave the channel as it was.
class HostPolyMesh final : public IPolyMesh, public MeshStorageOwner {
public:
    HostPolyMesh(const HostPolyMesh&) = delete;
    HostPolyMesh& operator=(const HostPolyMesh&) = delete;

    void Release() override;
    bool SetName(const wchar_t* text) override;
    const wchar_t* GetName() const override { return name.c_str(); }
    // A plain back pointer: the geometry owns the mesh, not the reverse.
    const IGeometry* GetGeometry() const override { return owner; }
    IGeometry* GetGeometry() override { return owner; }

// The seven operations of each channel and face list.
#define QV_HOST_BLOCK(Single, Plural, Type, member, ...)                                                               \
    uint32 GetNum##Plural() const override { return static_cast<uint32>(storage.member.size()); }                      \
    const Type* Get##Plural() const override { return storage.member.data(); }                                         \
    Type* Get##Plural() override { return storage.member.data(); }                                                     \
    bool Add##Single(const Type& v) override;                                                                          \
    void Clear##Plural() override { storage.member.clear(); }                                                          \
    bool Reserve##Plural(uint32 n) override;                                                                           \
    bool Resize##Plural(uint32 n) override;
    // The UV row, for example, becomes GetNumUVs, both forms of GetUVs, AddUV, ClearUVs,
    // ReserveUVs and ResizeUVs, all on storage.uvs. The macro's "..." takes the columns not needed
    // here. Adding, reserving or resizing may move the elements, so pointers from GetUVs must be
    // fetched again afterwards.
    QV_POLY_MESH_CHANNELS(QV_HOST_BLOCK)
#undef QV_HOST_BLOCK

    float GetMaxCageExtrusion() const override;
    float GetMemoryUsage() const override;
    void Scale(float factor) override;
    void ComputeBounds(Bounds& box, float& radius) const override;
    void AverageNormals(IString& error, IProgressCallback* callback) override;
    void HardenNormals(IString& error, IProgressCallback* callback) override;
    float CalculateTangentBasis(bool storeMagnitudes, IString& error, IProgressCallback* callback) override;

    const void* GetUserData() const override { return userData; }
    void* GetUserData() override { return userData; }
    // The mesh only stores this pointer and its destructor does not free it; whoever sets it stays
    // responsible for the data.
    void SetUserData(void* data) override { userData = data; }
    ~HostPolyMesh() override = default;

// Element accessors: a pointer to element i, or a copy into element i. The
// vertex colours' pair works by value, so the interface's list is followed here.
#define QV_HOST_ACCESSORS(Single, Type, member)                                                                        \
    const Type* Get##Single(uint32 i) const override { return storage.member.data() + i; }                             \
    void Set##Single(uint32 i, const Type& v) override { storage.member[i] = v; }

    // None of these accessors checks i, which must be below the channel's count. A setter replaces
    // an existing element and does not lengthen the channel, so size it first with Resize or Add.
    QV_HOST_ACCESSORS(Position, Vector, positions)
    QV_HOST_ACCESSORS(Normal, Vector, normals)
    QV_HOST_ACCESSORS(Binormal, Vector, binormals)
    QV_HOST_ACCESSORS(Tangent, Vector, tangents)
    QV_HOST_ACCESSORS(UV, Vector2, uvs)
    uint32 GetVertexColor(uint32 i) const override { return storage.vertexColors[i]; }
    void SetVertexColor(uint32 i, uint32 c) override { storage.vertexColors[i] = c; }
    QV_HOST_ACCESSORS(PositionFace, Face, positionFaces)
    QV_HOST_ACCESSORS(NormalFace, Face, normalFaces)
    QV_HOST_ACCESSORS(BinormalFace, Face, binormalFaces)
    QV_HOST_ACCESSORS(TangentFace, Face, tangentFaces)
    QV_HOST_ACCESSORS(UVFace, Face, uvFaces)
    QV_HOST_ACCESSORS(CageFace, CageFace, cageFaces)
#undef QV_HOST_ACCESSORS

private:
    friend class HostGeometry;
    // Private, so that the friend HostGeometry can create meshes and other code cannot.
    explicit HostPolyMesh(IGeometry* owner) : owner(owner) {}

    IGeometry* owner;
    void* userData = nullptr;
    std::wstring name = L"Default";
};

} // namespace QuorvelC_SDK_106
