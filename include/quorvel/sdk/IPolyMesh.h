/*
 * Describes a mesh as separate arrays of vertex data plus face lists that index them, so two faces
 * can share a position yet differ in normal or UV at that corner. To read corner k of face i, take
 * the Face from the wanted channel's list and use GetIndex(k) in that channel's array. Data can be
 * handled as whole arrays or element by element through the accessors at the end. Face and
 * CageFace have fixed sizes, asserted below the class, because separately built code reads them
 * directly.
 */
#pragma once

#include <type_traits>

#include "Bounds.h"
#include "Types.h"
#include "Vector.h"

namespace QuorvelC_SDK_106 {

class IGeometry;
class IString;
class IProgressCallback;

// A named mesh whose vertex channels each have their own face list. The
// virtual operations keep a fixed order (slots 0-123): plug-ins built
// elsewhere call through this table.
class IPolyMesh {
public:
    // One triangle or quad: four corner words. Bit 0 of corner 0 is the quad
    // flag, bits 1-31 of each word the corner's index into the channel that
    // the face list indexes. Bit 0 of corners 1-3 is carried along unchanged.
    struct Face {
        uint32 corners[4];

        // Unlike Vector and CageFace, a new Face is fully set: a triangle whose corners all have
        // index 0.
        Face() noexcept : corners{0, 0, 0, 0} {}

        uint32 GetIndex(unsigned k) const noexcept { return corners[k] >> 1; }
        // Keeps bit 0, so SetIndex and SetQuad can be called in either order. On a quad,
        // SetIndex(0, 5) stores (5 << 1) | 1 = 11, and GetIndex(0) gives 11 >> 1 = 5. The index
        // must stay below 2^31, since the shift drops the top bit.
        void SetIndex(unsigned k, uint32 index) noexcept { corners[k] = (index << 1) | (corners[k] & 1u); }
        bool IsQuad() const noexcept { return (corners[0] & 1u) != 0; }
        // Touches corner 0 only. Turning a triangle into a quad leaves word 3 as it was, so its
        // index has to be set as well.
        void SetQuad(bool quad) noexcept { corners[0] = (corners[0] & ~1u) | (quad ? 1u : 0u); }
        // Adds the flag to 3, giving 3 or 4 without a branch; use it as the loop bound so that a
        // triangle's fourth word is not taken for a corner.
        unsigned GetNumCorners() const noexcept { return 3u + (corners[0] & 1u); }
    };

    // Projection cage at the corners of one position face. The default
    // constructor initialises nothing.
    struct CageFace {
        // Room for four corners, the most a Face can have; the same subscript in the three arrays
        // belongs to the same corner.
        Vector directions[4];
        float extrusions[4];
        Vector cagePositions[4];
        uint32 numCorners;

        CageFace() noexcept {}
    };

    // slot 0-4
    virtual void Release() = 0;
    virtual bool SetName(const wchar_t* name) = 0;
    virtual const wchar_t* GetName() const = 0;
    virtual const IGeometry* GetGeometry() const = 0;
    virtual IGeometry* GetGeometry() = 0;

    // slots 5-11: Positions
    virtual uint32 GetNumPositions() const = 0;
    virtual const Vector* GetPositions() const = 0;
    virtual Vector* GetPositions() = 0;
    virtual bool AddPosition(const Vector& v) = 0;
    virtual void ClearPositions() = 0;
    virtual bool ReservePositions(uint32 n) = 0;
    // Vector's default constructor sets nothing, so write the elements gained by a resize before
    // reading them.
    virtual bool ResizePositions(uint32 n) = 0;

    // slots 12-18: Normals
    virtual uint32 GetNumNormals() const = 0;
    virtual const Vector* GetNormals() const = 0;
    virtual Vector* GetNormals() = 0;
    virtual bool AddNormal(const Vector& v) = 0;
    virtual void ClearNormals() = 0;
    virtual bool ReserveNormals(uint32 n) = 0;
    virtual bool ResizeNormals(uint32 n) = 0;

    // slots 19-25: Binormals
    virtual uint32 GetNumBinormals() const = 0;
    virtual const Vector* GetBinormals() const = 0;
    virtual Vector* GetBinormals() = 0;
    virtual bool AddBinormal(const Vector& v) = 0;
    virtual void ClearBinormals() = 0;
    virtual bool ReserveBinormals(uint32 n) = 0;
    virtual bool ResizeBinormals(uint32 n) = 0;

    // slots 26-32: Tangents
    virtual uint32 GetNumTangents() const = 0;
    virtual const Vector* GetTangents() const = 0;
    virtual Vector* GetTangents() = 0;
    virtual bool AddTangent(const Vector& v) = 0;
    virtual void ClearTangents() = 0;
    virtual bool ReserveTangents(uint32 n) = 0;
    virtual bool ResizeTangents(uint32 n) = 0;

    // slots 33-39: UVs
    virtual uint32 GetNumUVs() const = 0;
    virtual const Vector2* GetUVs() const = 0;
    virtual Vector2* GetUVs() = 0;
    virtual bool AddUV(const Vector2& v) = 0;
    virtual void ClearUVs() = 0;
    virtual bool ReserveUVs(uint32 n) = 0;
    virtual bool ResizeUVs(uint32 n) = 0;

    // slots 40-46: VertexColors
    virtual uint32 GetNumVertexColors() const = 0;
    // Colours are plain 32-bit words rather than Color values, and this interface has no face list
    // for them, unlike normals, tangents, binormals and UVs.
    virtual const uint32* GetVertexColors() const = 0;
    virtual uint32* GetVertexColors() = 0;
    virtual bool AddVertexColor(const uint32& v) = 0;
    virtual void ClearVertexColors() = 0;
    virtual bool ReserveVertexColors(uint32 n) = 0;
    virtual bool ResizeVertexColors(uint32 n) = 0;

    // slots 47-53: PositionFaces
    virtual uint32 GetNumPositionFaces() const = 0;
    virtual const Face* GetPositionFaces() const = 0;
    virtual Face* GetPositionFaces() = 0;
    virtual bool AddPositionFace(const Face& f) = 0;
    virtual bool ReservePositionFaces(uint32 n) = 0;
    virtual bool ResizePositionFaces(uint32 n) = 0;
    // In the face groups Clear comes last, whereas in the vertex channels it stands before
    // Reserve; the slot numbers depend on this difference.
    virtual void ClearPositionFaces() = 0;

    // slots 54-60: NormalFaces
    virtual uint32 GetNumNormalFaces() const = 0;
    virtual const Face* GetNormalFaces() const = 0;
    virtual Face* GetNormalFaces() = 0;
    virtual bool AddNormalFace(const Face& f) = 0;
    virtual bool ReserveNormalFaces(uint32 n) = 0;
    virtual bool ResizeNormalFaces(uint32 n) = 0;
    virtual void ClearNormalFaces() = 0;

    // slots 61-67: TangentFaces
    virtual uint32 GetNumTangentFaces() const = 0;
    // Tangent faces precede binormal faces here, the reverse of the vertex channels above and of
    // the element accessors below. Swapping the groups to match would send calls to the wrong
    // list.
    virtual const Face* GetTangentFaces() const = 0;
    virtual Face* GetTangentFaces() = 0;
    virtual bool AddTangentFace(const Face& f) = 0;
    virtual bool ReserveTangentFaces(uint32 n) = 0;
    virtual bool ResizeTangentFaces(uint32 n) = 0;
    virtual void ClearTangentFaces() = 0;

    // slots 68-74: BinormalFaces
    virtual uint32 GetNumBinormalFaces() const = 0;
    virtual const Face* GetBinormalFaces() const = 0;
    virtual Face* GetBinormalFaces() = 0;
    virtual bool AddBinormalFace(const Face& f) = 0;
    virtual bool ReserveBinormalFaces(uint32 n) = 0;
    virtual bool ResizeBinormalFaces(uint32 n) = 0;
    virtual void ClearBinormalFaces() = 0;

    // slots 75-81: UVFaces
    virtual uint32 GetNumUVFaces() const = 0;
    virtual const Face* GetUVFaces() const = 0;
    virtual Face* GetUVFaces() = 0;
    virtual bool AddUVFace(const Face& f) = 0;
    virtual bool ReserveUVFaces(uint32 n) = 0;
    virtual bool ResizeUVFaces(uint32 n) = 0;
    virtual void ClearUVFaces() = 0;

    // slots 82-88: CageFaces
    virtual uint32 GetNumCageFaces() const = 0;
    // These records hold the cage data itself, not indices into another channel.
    virtual const CageFace* GetCageFaces() const = 0;
    virtual CageFace* GetCageFaces() = 0;
    virtual bool AddCageFace(const CageFace& f) = 0;
    virtual bool ReserveCageFaces(uint32 n) = 0;
    virtual bool ResizeCageFaces(uint32 n) = 0;
    virtual void ClearCageFaces() = 0;
    // slots 89-95: whole-mesh processing
    virtual float GetMaxCageExtrusion() const = 0;
    virtual float GetMemoryUsage() const = 0;
    virtual void Scale(float factor) = 0;
    virtual void ComputeBounds(Bounds& box, float& radius) const = 0;
    // The error string is a reference here, while ITangentBasisCalculator takes a pointer, so code
    // passing one on must have a real string to dereference.
    virtual void AverageNormals(IString& error, IProgressCallback* callback) = 0;
    virtual void HardenNormals(IString& error, IProgressCallback* callback) = 0;
    virtual float CalculateTangentBasis(bool storeMagnitudes, IString& error, IProgressCallback* callback) = 0;

    // slots 96-99
    virtual const void* GetUserData() const = 0;
    // The pointer is untyped, so whoever stores it and whoever reads it must agree on the real
    // type.
    virtual void* GetUserData() = 0;
    virtual void SetUserData(void* data) = 0;
    // The numbering counts the destructor as one slot, 99, so it has to stay between SetUserData
    // and GetPosition.
    virtual ~IPolyMesh() = default;

    // slots 100-123: element accessors, no bounds check
    virtual const Vector* GetPosition(uint32 i) const = 0;
    // The caller keeps i below the channel's count: with 8 positions, 0 to 7 are valid.
    virtual void SetPosition(uint32 i, const Vector& v) = 0;
    virtual const Vector* GetNormal(uint32 i) const = 0;
    virtual void SetNormal(uint32 i, const Vector& v) = 0;
    virtual const Vector* GetBinormal(uint32 i) const = 0;
    virtual void SetBinormal(uint32 i, const Vector& v) = 0;
    virtual const Vector* GetTangent(uint32 i) const = 0;
    virtual void SetTangent(uint32 i, const Vector& v) = 0;
    virtual const Vector2* GetUV(uint32 i) const = 0;
    virtual void SetUV(uint32 i, const Vector2& v) = 0;
    // Returned by value, while the other getters in this group return pointers.
    virtual uint32 GetVertexColor(uint32 i) const = 0;
    virtual void SetVertexColor(uint32 i, uint32 c) = 0;
    virtual const Face* GetPositionFace(uint32 i) const = 0;
    // The getter's pointer is read-only, so to change one corner copy the Face, call SetIndex on
    // the copy and store it here.
    virtual void SetPositionFace(uint32 i, const Face& f) = 0;
    virtual const Face* GetNormalFace(uint32 i) const = 0;
    virtual void SetNormalFace(uint32 i, const Face& f) = 0;
    virtual const Face* GetBinormalFace(uint32 i) const = 0;
    virtual void SetBinormalFace(uint32 i, const Face& f) = 0;
    virtual const Face* GetTangentFace(uint32 i) const = 0;
    virtual void SetTangentFace(uint32 i, const Face& f) = 0;
    virtual const Face* GetUVFace(uint32 i) const = 0;
    virtual void SetUVFace(uint32 i, const Face& f) = 0;
    virtual const CageFace* GetCageFace(uint32 i) const = 0;
    virtual void SetCageFace(uint32 i, const CageFace& f) = 0;
};

static_assert(sizeof(IPolyMesh::Face) == 16, "a face is four 32-bit corner words");
// 4 x 12 bytes of directions, 4 x 4 of extrusions, 4 x 12 of cage positions and 4 for the count
// make 116, with no padding.
static_assert(sizeof(IPolyMesh::CageFace) == 116, "a cage face is 116 bytes");
// Trivially copyable despite the hand-written default constructor, so arrays of faces may be
// copied as raw bytes.
static_assert(std::is_standard_layout_v<IPolyMesh::Face> && std::is_trivially_copyable_v<IPolyMesh::Face>);
static_assert(std::is_standard_layout_v<IPolyMesh::CageFace> && std::is_trivially_copyable_v<IPolyMesh::CageFace>);

} // namespace QuorvelC_SDK_106
