// MikkTSpace tangent space generation: callback interface and entry point.
//
// The generator reads faces of 3 or 4 corners through MikkTSpaceSource, welds
// identical corners, groups them around shared vertices and hands one tangent
// space to every corner of every 3- or 4-corner face through SetTSpace. Faces
// with any other corner count are skipped and receive no call.
//
// Results are reproducible to the bit: the arithmetic is single precision in a
// fixed operation order (build without floating-point contraction).
#pragma once

#include <cstddef>
#include <cstdint>

namespace QuorvelC_SDK_106 {
namespace mikktspace {

// Optional flat view of the corner data. Corner "slot" s numbers the corners
// of the 3- and 4-corner faces in face order, corner order (faces of other
// sizes take no slots). Each pointer addresses element 0 and advances by its
// stride in bytes per element: position and normal are 3 floats, texcoord 2.
// Without an index array slot s reads element s; with one, element index[s]
// (so a mesh's own vertex arrays can be read through its face indices, each
// index already checked against its array).
struct FlatCorners {
    const void* position = nullptr;
    std::size_t positionStride = 0;
    const std::uint32_t* positionIndex = nullptr;
    const void* normal = nullptr;
    std::size_t normalStride = 0;
    const std::uint32_t* normalIndex = nullptr;
    const void* texcoord = nullptr;
    std::size_t texcoordStride = 0;
    const std::uint32_t* texcoordIndex = nullptr;
    // Optional room for the results, one element per slot: tangent xyz and
    // bitangent xyz (3 floats each), given both or neither, and with them
    // magnitudes (magS, magT), which may be left out when they are not
    // wanted. When given, the generator keeps its per-corner results there
    // instead of in a buffer of its own, and the values SetTSpace later
    // receives for a slot are the ones it left there (with magnitudes of no
    // meaning when they were left out). The room must not overlap position,
    // normal or texcoord.
    float* tangent = nullptr;
    std::size_t tangentStride = 0;
    float* bitangent = nullptr;
    std::size_t bitangentStride = 0;
    float* magnitudes = nullptr;
    std::size_t magnitudeStride = 0;
    // Optional, only together with the room: one byte per slot. When given,
    // the generator calls SetTSpace for no corner at all. It leaves every
    // slot's final values in the result room instead (the defaults SetTSpace
    // would have received where nothing was derived: (1,0,0), (0,1,0), 1, 1)
    // and sets the slot's byte here to 1 when the corner keeps the handedness
    // (SetTSpace's orientationPreserving), else to 0.
    unsigned char* orientation = nullptr;
};

// The mesh as the generator sees it. Face and vertex numbers are those the
// generator passes back; getters write 3 (position, normal) or 2 (texcoord)
// floats. Exceptions thrown by the callbacks propagate out of
// GenerateTangentSpace unchanged.
class MikkTSpaceSource {
public:
    virtual ~MikkTSpaceSource() = default;

    virtual int GetNumFaces() const = 0;
    virtual int GetNumVerticesOfFace(int face) const = 0;
    virtual void GetPosition(float out[3], int face, int vertex) const = 0;
    virtual void GetNormal(float out[3], int face, int vertex) const = 0;
    virtual void GetTexCoord(float out[2], int face, int vertex) const = 0;

    // tangent and bitangent are unit vectors (or the defaults (1,0,0) and
    // (0,1,0) where nothing could be derived); magS and magT their original
    // magnitudes; orientationPreserving is true when the texture mapping keeps
    // the handedness (bitangent sign +1).
    virtual void SetTSpace(const float tangent[3], const float bitangent[3], float magS, float magT,
                           bool orientationPreserving, int face, int vertex) = 0;

    // Fast path: a source whose data already lie in slot order may describe
    // them here and return true; the generator then reads the arrays directly
    // instead of calling the three getters. The getters are still used for
    // face 0, corner 0 when face 0 is not a 3- or 4-corner face.
    virtual bool GetFlatCorners(FlatCorners& /*out*/) const { return false; }

    // True when GetNumVerticesOfFace and the getters may be called from
    // several threads at once, and SetTSpace too for different corners. The
    // generator then reads faces and hands out results on all its threads.
    virtual bool IsConcurrent() const { return false; }
};

// Runs the generator with the given angular threshold in degrees (180 merges
// every sub-group of a vertex) on up to `threads` threads; 0 takes the
// setting, OMP_NUM_THREADS or else the hardware's thread count (see
// WorkerThreads.h). Results are the same to the bit for every thread count.
// Returns false, without calling SetTSpace, when there is no triangle or the
// working memory cannot be allocated.
bool GenerateTangentSpace(MikkTSpaceSource& source, float angularThreshold = 180.0f, int threads = 0);

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
