// MikkTSpace tangent space generation.
//
// Stages, in order: split faces into triangles (quads along the shorter
// texture diagonal), weld corners with equal position, normal and texcoord,
// move degenerate triangles to the back, derive per-triangle tangent
// directions, find triangle neighbours through shared welded edges, build the
// vertex groups (four-rule grouping), average each group's sub-groups by
// corner angle, patch the degenerate triangles from their neighbours and
// report one tangent space per corner.
//
// Work that is independent (faces, weld cells, edge buckets, groups, corner
// results) is cut into parts that run on threads of their own; what each
// part writes is its own, or is put together afterwards in the single-thread
// order, so the results do not depend on the number of threads.
//
// Every floating-point expression keeps the operand order and precision of
// the published algorithm so that results agree to the bit with every other
// faithful implementation; the data structures are our own.
#include "MikkTSpaceCore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "WorkerThreads.h"
#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace {

constexpr int kGridCells = 2048;
constexpr unsigned kSortSeed = 39871946u;

enum : std::uint8_t {
    kDegenerate = 1,
    kQuadOneDegenerate = 2,
    kGroupWithAny = 4,
    kOrientPreserving = 8,
    kInQuad = 16, // one of the two triangles of a quad
};

struct V3 {
    float x, y, z;
};

// Working array whose elements start uninitialised: every stage writes its
// arrays fully before reading them, and large arrays are not zero-filled.
// Large ones take huge pages where the system has them.
template <class T> class Buffer {
public:
    void Allocate(std::size_t n) {
        data_.reset(new T[n]);
        size_ = n;
        FreshMemory::AdviseHugePages(data_.get(), n * sizeof(T));
    }
    void Free() {
        data_.reset();
        size_ = 0;
    }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
};

inline V3 Sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 Add(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 Scale(float s, const V3& v) { return {s * v.x, s * v.y, s * v.z}; }
inline float Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float LengthSquared(const V3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float Length(const V3& v) { return std::sqrt(LengthSquared(v)); }
inline bool Equal(const V3& a, const V3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool NotZero(float v) { return std::fabs(v) > FLT_MIN; }
inline bool NotZero(const V3& v) { return NotZero(v.x) || NotZero(v.y) || NotZero(v.z); }
inline V3 Normalized(const V3& v) { return Scale(1.0f / Length(v), v); }
// v minus its component along n (n is used as given, not renormalised).
inline V3 Project(const V3& v, const V3& n) { return Sub(v, Scale(Dot(n, v), n)); }

// Corner data addressed by slot, directly or through an index per slot.
class Corners {
public:
    explicit Corners(const FlatCorners& f)
        : pos_(static_cast<const unsigned char*>(f.position)), posStride_(f.positionStride),
          posIndex_(f.positionIndex), nrm_(static_cast<const unsigned char*>(f.normal)),
          nrmStride_(f.normalStride), nrmIndex_(f.normalIndex), uv_(static_cast<const unsigned char*>(f.texcoord)),
          uvStride_(f.texcoordStride), uvIndex_(f.texcoordIndex) {}

    V3 Position(int s) const { return Load3(pos_ + Element(posIndex_, s) * posStride_); }
    // Asks the cache for slot s's values ahead of their use.
    void Prefetch(int s) const {
        __builtin_prefetch(pos_ + Element(posIndex_, s) * posStride_);
        __builtin_prefetch(nrm_ + Element(nrmIndex_, s) * nrmStride_);
        __builtin_prefetch(uv_ + Element(uvIndex_, s) * uvStride_);
    }
    // Asks the cache for the index entries of slot s.
    void PrefetchIndices(int s) const {
        if (posIndex_ != nullptr) __builtin_prefetch(posIndex_ + s);
        if (nrmIndex_ != nullptr && nrmIndex_ != posIndex_) __builtin_prefetch(nrmIndex_ + s);
        if (uvIndex_ != nullptr && uvIndex_ != posIndex_) __builtin_prefetch(uvIndex_ + s);
    }
    V3 Normal(int s) const { return Load3(nrm_ + Element(nrmIndex_, s) * nrmStride_); }
    // The third texture component is 1, as in the published algorithm; it only
    // ever enters differences and equality tests.
    V3 TexCoord(int s) const {
        const float* p = reinterpret_cast<const float*>(uv_ + Element(uvIndex_, s) * uvStride_);
        return {p[0], p[1], 1.0f};
    }

private:
    static std::size_t Element(const std::uint32_t* index, int s) {
        return index != nullptr ? static_cast<std::size_t>(index[s]) : static_cast<std::size_t>(s);
    }
    static V3 Load3(const unsigned char* b) {
        const float* p = reinterpret_cast<const float*>(b);
        return {p[0], p[1], p[2]};
    }
    const unsigned char* pos_;
    std::size_t posStride_;
    const std::uint32_t* posIndex_;
    const unsigned char* nrm_;
    std::size_t nrmStride_;
    const std::uint32_t* nrmIndex_;
    const unsigned char* uv_;
    std::size_t uvStride_;
    const std::uint32_t* uvIndex_;
};

// Faces are told apart by tspaceOffset: every face that gives triangles takes
// slots of its own.
struct TriInfo {
    int neighbour[3]; // triangle across edge k (corners k, k+1), or -1
    V3 os, ot;        // unit tangent / bitangent directions (zero when underived)
    float magS, magT; // their magnitudes before normalisation
    int tspaceOffset; // slot of the face's corner 0
    std::uint8_t flags;
    std::uint8_t faceCorner[3]; // face corner of triangle corner k
};

struct Group {
    int firstMember; // offset into the member buffer
    int memberCount;
    int vertex; // welded index all member corners share
    bool orientPreserving;
};

// The groups, in blocks allocated as the list grows: the list costs only the
// room it fills, and a group never moves once it is written.
class GroupList {
public:
    static constexpr int kBlockBits = 12;
    static constexpr int kBlock = 1 << kBlockBits;

    // Room for the table of up to `most` groups; no block yet.
    void Prepare(std::size_t most) {
        blocks_.clear();
        blocks_.resize(most / kBlock + 1);
        count_ = 0;
    }
    // A new group at the end (its fields to be set by the caller).
    Group& Add() {
        const auto block = static_cast<std::size_t>(count_ >> kBlockBits);
        if (!blocks_[block]) blocks_[block].reset(new Group[kBlock]);
        return At(count_++);
    }
    Group& operator[](std::size_t g) { return At(static_cast<int>(g)); }
    const Group& operator[](std::size_t g) const { return blocks_[g >> kBlockBits][g & (kBlock - 1)]; }
    int Count() const { return count_; }
    void Free() {
        std::vector<std::unique_ptr<Group[]>>().swap(blocks_);
        count_ = 0;
    }

private:
    Group& At(int g) {
        return blocks_[static_cast<std::size_t>(g >> kBlockBits)][static_cast<std::size_t>(g & (kBlock - 1))];
    }
    std::vector<std::unique_ptr<Group[]>> blocks_;
    int count_ = 0;
};

// One corner's tangent space.
struct TSpace {
    V3 os{1.0f, 0.0f, 0.0f};
    V3 ot{0.0f, 1.0f, 0.0f};
    float magS = 1.0f;
    float magT = 1.0f;
};

// The results per slot: the tangent space records, in the source's room or in
// a buffer of our own, and a state byte per slot giving how many triangle
// corners have written the slot so far (0: it still reads as the default) and
// the orientation of the last one.
class TSpaceStore {
public:
    // state: room for one byte per slot, owned by the caller. onlyOnce:
    // no slot is written more than once (a mesh of triangles only), so no
    // earlier value is ever read back and averaged.
    void Prepare(const FlatCorners& flat, int slots, std::uint8_t* state, bool onlyOnce) {
        const std::size_t n = static_cast<std::size_t>(slots);
        state_ = state;
        std::memset(state_, 0, n);
        if (flat.tangent != nullptr) {
            tangent_ = reinterpret_cast<unsigned char*>(flat.tangent);
            bitangent_ = reinterpret_cast<unsigned char*>(flat.bitangent);
            tangentStride_ = flat.tangentStride;
            bitangentStride_ = flat.bitangentStride;
            if (flat.magnitudes != nullptr) {
                magnitudes_ = reinterpret_cast<unsigned char*>(flat.magnitudes);
                magnitudeStride_ = flat.magnitudeStride;
            } else if (!onlyOnce) {
                // The average of two writes compares their magnitudes.
                own_.Allocate(n * 2);
                magnitudes_ = reinterpret_cast<unsigned char*>(own_.Data());
                magnitudeStride_ = 2 * sizeof(float);
            }
        } else {
            own_.Allocate(n * 8);
            tangent_ = reinterpret_cast<unsigned char*>(own_.Data());
            bitangent_ = tangent_ + 3 * sizeof(float);
            magnitudes_ = tangent_ + 6 * sizeof(float);
            tangentStride_ = bitangentStride_ = magnitudeStride_ = 8 * sizeof(float);
        }
    }
    int Writes(int s) const { return state_[static_cast<std::size_t>(s)] & 3; }
    bool Orient(int s) const { return (state_[static_cast<std::size_t>(s)] & 4) != 0; }
    TSpace Get(int s) const {
        TSpace t;
        if (Writes(s) != 0) Load(s, t);
        return t;
    }
    void Put(int s, const TSpace& t, int writes, bool orient) {
        Save(s, t);
        state_[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(writes | (orient ? 4 : 0));
    }
    // Leaves slot s's final values in its record: the defaults when nothing
    // was written to it.
    void Settle(int s) {
        if (Writes(s) == 0) Save(s, TSpace{});
    }
    void Copy(int dst, int src) {
        if (Writes(src) != 0) {
            TSpace t;
            Load(src, t);
            Save(dst, t);
        }
        state_[static_cast<std::size_t>(dst)] = state_[static_cast<std::size_t>(src)];
    }

private:
    void Load(int s, TSpace& t) const {
        const auto at = static_cast<std::size_t>(s);
        std::memcpy(&t.os, tangent_ + at * tangentStride_, sizeof t.os);
        std::memcpy(&t.ot, bitangent_ + at * bitangentStride_, sizeof t.ot);
        if (magnitudes_ == nullptr) return;
        std::memcpy(&t.magS, magnitudes_ + at * magnitudeStride_, sizeof(float));
        std::memcpy(&t.magT, magnitudes_ + at * magnitudeStride_ + sizeof(float), sizeof(float));
    }
    void Save(int s, const TSpace& t) {
        const auto at = static_cast<std::size_t>(s);
        std::memcpy(tangent_ + at * tangentStride_, &t.os, sizeof t.os);
        std::memcpy(bitangent_ + at * bitangentStride_, &t.ot, sizeof t.ot);
        if (magnitudes_ == nullptr) return;
        std::memcpy(magnitudes_ + at * magnitudeStride_, &t.magS, sizeof(float));
        std::memcpy(magnitudes_ + at * magnitudeStride_ + sizeof(float), &t.magT, sizeof(float));
    }
    unsigned char* tangent_ = nullptr;
    unsigned char* bitangent_ = nullptr;
    unsigned char* magnitudes_ = nullptr; // null: magnitudes are not kept
    std::size_t tangentStride_ = 0, bitangentStride_ = 0, magnitudeStride_ = 0;
    Buffer<float> own_;
    std::uint8_t* state_ = nullptr;
};

struct Edge {
    int key[3]; // smaller welded index, larger welded index, triangle
};

// A corner in the weld's recursive split: its position and its place in the
// list of the cell's corners.
struct WeldVertex {
    float p[3];
    int local;
};

// The rest of a cell's corner, gathered once so that the pairwise comparison
// stays within the cell's own data.
struct WeldCorner {
    V3 normal;
    float u, v;
    int entry; // position in the triangle list
};

// Cell of value v on the grid over [lo, hi]. Kept out of line so that the
// expression is always evaluated the same way for equal inputs.
[[gnu::noinline]] int GridCell(float lo, float hi, float v) {
    const float cell = static_cast<float>(kGridCells) * ((v - lo) / (hi - lo));
    if (!(cell >= 0.0f)) return 0; // NaN and negatives
    if (cell >= static_cast<float>(kGridCells)) return kGridCells - 1;
    return static_cast<int>(cell);
}

// First face of a part of the face list, with its first triangle and slot.
struct FacePart {
    int face, triangle, slot;
};

// Bounding box of the numbers seen; a component that saw none has lo > hi.
struct Box {
    static constexpr float kInf = std::numeric_limits<float>::infinity();
    V3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    void Add(const V3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

class Generator {
public:
    Generator(MikkTSpaceSource& src, const FlatCorners& flat, const Corners& corners, int faceCount, int triangleCount,
              int slotCount, int threads, std::vector<FacePart> faceParts)
        : src_(src), flat_(flat), c_(corners), faceCount_(faceCount), totalTris_(triangleCount), slotCount_(slotCount),
          threads_(threads), faceParts_(std::move(faceParts)) {}

    void Run(float thresholdCos, const V3& firstPosition) {
        BuildTriangleList(firstPosition);
        Weld();
        MoveDegeneratesBack();
        BuildNeighbours();
        BuildGroupsAndSpaces(thresholdCos);
        PatchDegenerates();
        Emit();
    }

private:
    // Parts for work on n items (faces, entries, edges or groups).
    int Parts(int n) const { return PartsFor(n, threads_); }

    // --- triangles -------------------------------------------------------
    // Lists the triangles with their corner slots, marks the degenerate ones
    // and derives the others' tangent directions. Everything here depends only
    // on corner values, which welding keeps, so it reads the slots directly.
    // It also takes the bounding box of the list's positions for the weld,
    // starting from firstPosition in place of the first entry's. Each part of
    // the face list is done on its own thread.
    void BuildTriangleList(const V3& firstPosition) {
        tri_.Allocate(static_cast<std::size_t>(totalTris_) * 3);
        info_.Allocate(static_cast<std::size_t>(totalTris_));
        const int parts = static_cast<int>(faceParts_.size()) - 1;
        std::vector<ListCounts> counts(static_cast<std::size_t>(parts));
        RunParts(parts, threads_, [&](int p) {
            // Kept in a local meanwhile, so that no two threads write to one
            // cache line.
            ListCounts own;
            ListTriangles(faceParts_[static_cast<std::size_t>(p)], faceParts_[static_cast<std::size_t>(p) + 1].face,
                          own);
            counts[static_cast<std::size_t>(p)] = own;
        });
        // The box is the smallest and largest of the numbers; the order in
        // which they are met changes at most the sign of a zero bound, which
        // puts no corner in another grid cell. A NaN start stays NaN.
        boxLo_ = boxHi_ = firstPosition;
        auto merge = [](float& lo, float& hi, float partLo, float partHi) {
            if (!(partLo <= partHi)) return;
            if (lo > partLo) lo = partLo;
            if (hi < partHi) hi = partHi;
        };
        degenerateCount_ = 0;
        halfDegenerateQuads_ = 0;
        for (int p = 0; p < parts; ++p) {
            const Box& b = counts[static_cast<std::size_t>(p)].box;
            degenerateCount_ += counts[static_cast<std::size_t>(p)].degenerates;
            halfDegenerateQuads_ += counts[static_cast<std::size_t>(p)].halfDegenerateQuads;
            merge(boxLo_.x, boxHi_.x, b.lo.x, b.hi.x);
            merge(boxLo_.y, boxHi_.y, b.lo.y, b.hi.y);
            merge(boxLo_.z, boxHi_.z, b.lo.z, b.hi.z);
        }
        goodTris_ = totalTris_ - degenerateCount_;
    }

    struct ListCounts {
        Box box;
        int degenerates = 0;
        int halfDegenerateQuads = 0;
    };

    // The triangles of faces from.face up to endFace. The two halves of a
    // quad are settled together: exactly one degenerate marks both for
    // patching, two healthy ones get one orientation.
    void ListTriangles(const FacePart& from, int endFace, ListCounts& counts) {
        Box& box = counts.box;
        int slot = from.slot, t = from.triangle;
        for (int f = from.face; f < endFace; ++f) {
            const int n = src_.GetNumVerticesOfFace(f);
            if (n != 3 && n != 4) continue;
            auto put = [&](int a, int b, int cc) {
                TriInfo& ti = info_[static_cast<std::size_t>(t)];
                ti.tspaceOffset = slot;
                ti.flags = n == 4 ? kInQuad : 0;
                ti.faceCorner[0] = static_cast<std::uint8_t>(a);
                ti.faceCorner[1] = static_cast<std::uint8_t>(b);
                ti.faceCorner[2] = static_cast<std::uint8_t>(cc);
                tri_[static_cast<std::size_t>(t) * 3 + 0] = slot + a;
                tri_[static_cast<std::size_t>(t) * 3 + 1] = slot + b;
                tri_[static_cast<std::size_t>(t) * 3 + 2] = slot + cc;
                if (t > 0) box.Add(c_.Position(slot + a));
                box.Add(c_.Position(slot + b));
                box.Add(c_.Position(slot + cc));
                if (Derive(ti, slot + a, slot + b, slot + cc)) ++counts.degenerates;
                ++t;
            };
            if (n == 3) {
                put(0, 1, 2);
            } else {
                const V3 t0 = c_.TexCoord(slot), t1 = c_.TexCoord(slot + 1);
                const V3 t2 = c_.TexCoord(slot + 2), t3 = c_.TexCoord(slot + 3);
                const float uv02 = LengthSquared(Sub(t2, t0));
                const float uv13 = LengthSquared(Sub(t3, t1));
                bool diagonal02;
                if (uv02 < uv13) {
                    diagonal02 = true;
                } else if (uv13 < uv02) {
                    diagonal02 = false;
                } else {
                    const V3 p0 = c_.Position(slot), p1 = c_.Position(slot + 1);
                    const V3 p2 = c_.Position(slot + 2), p3 = c_.Position(slot + 3);
                    const float d02 = LengthSquared(Sub(p2, p0));
                    const float d13 = LengthSquared(Sub(p3, p1));
                    diagonal02 = !(d13 < d02);
                }
                if (diagonal02) {
                    put(0, 1, 2);
                    put(0, 2, 3);
                } else {
                    put(0, 1, 3);
                    put(1, 2, 3);
                }
                if (SettleQuad(t - 2)) ++counts.halfDegenerateQuads;
            }
            slot += n;
        }
    }

    // Degenerate flag, or the tangent directions, magnitudes and orientation
    // of the triangle with corner slots a, b, c. True for a degenerate one.
    bool Derive(TriInfo& ti, int a, int b, int c) {
        for (int i = 0; i < 3; ++i)
            ti.neighbour[i] = -1;
        const V3 v1 = c_.Position(a), v2 = c_.Position(b), v3 = c_.Position(c);
        if (Equal(v1, v2) || Equal(v1, v3) || Equal(v2, v3)) {
            ti.flags |= kDegenerate;
            return true;
        }
        ti.os = {0.0f, 0.0f, 0.0f};
        ti.ot = {0.0f, 0.0f, 0.0f};
        ti.magS = 0.0f;
        ti.magT = 0.0f;
        ti.flags |= kGroupWithAny;

        const V3 t1 = c_.TexCoord(a), t2 = c_.TexCoord(b), t3 = c_.TexCoord(c);
        const float t21x = t2.x - t1.x, t21y = t2.y - t1.y;
        const float t31x = t3.x - t1.x, t31y = t3.y - t1.y;
        const V3 d1 = Sub(v2, v1), d2 = Sub(v3, v1);
        const float signedArea = t21x * t31y - t21y * t31x;
        const V3 os = Sub(Scale(t31y, d1), Scale(t21y, d2));
        const V3 ot = Add(Scale(-t31x, d1), Scale(t21x, d2));
        if (signedArea > 0) ti.flags |= kOrientPreserving;
        if (NotZero(signedArea)) {
            const float absArea = std::fabs(signedArea);
            const float lenOs = Length(os), lenOt = Length(ot);
            const float sign = (ti.flags & kOrientPreserving) == 0 ? -1.0f : 1.0f;
            if (NotZero(lenOs)) ti.os = Scale(sign / lenOs, os);
            if (NotZero(lenOt)) ti.ot = Scale(sign / lenOt, ot);
            ti.magS = lenOs / absArea;
            ti.magT = lenOt / absArea;
            if (NotZero(ti.magS) && NotZero(ti.magT)) ti.flags &= static_cast<std::uint8_t>(~kGroupWithAny);
        }
        return false;
    }

    // --- welding ---------------------------------------------------------

    void Weld() {
        const int entries = totalTris_ * 3;
        const V3 lo = boxLo_, hi = boxHi_;
        const V3 dim = Sub(hi, lo);
        int axis = 0;
        float axisLo = lo.x, axisHi = hi.x;
        if (dim.y > dim.x && dim.y > dim.z) {
            axis = 1;
            axisLo = lo.y;
            axisHi = hi.y;
        } else if (dim.z > dim.x) {
            axis = 2;
            axisLo = lo.z;
            axisHi = hi.z;
        }
        auto coord = [axis](const V3& p) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); };

        // The two spare buffers hold the cell of each entry and the entries
        // bucketed by cell. Each part of the entries counts its own cells;
        // part p's entries of cell k then go after those of cell k in parts
        // before p, so that every cell lists its entries in ascending order.
        spareA_.Allocate(static_cast<std::size_t>(entries));
        spareB_.Allocate(static_cast<std::size_t>(entries));
        int* cellOf = spareA_.Data();
        int* table = spareB_.Data();
        const int parts = Parts(entries);
        std::vector<int> fill(static_cast<std::size_t>(parts) * kGridCells, 0);
        RunParts(parts, threads_, [&](int p) {
            int* count = &fill[static_cast<std::size_t>(p) * kGridCells];
            for (int i = PartBegin(entries, parts, p), end = PartBegin(entries, parts, p + 1); i < end; ++i) {
                const int cell = GridCell(axisLo, axisHi, coord(c_.Position(tri_[static_cast<std::size_t>(i)])));
                cellOf[static_cast<std::size_t>(i)] = cell;
                ++count[cell];
            }
        });
        std::vector<int> cellStart(kGridCells + 1, 0);
        int largest = 0;
        for (int k = 0, sum = 0; k < kGridCells; ++k) {
            cellStart[static_cast<std::size_t>(k)] = sum;
            for (int p = 0; p < parts; ++p) {
                int& at = fill[static_cast<std::size_t>(p) * kGridCells + static_cast<std::size_t>(k)];
                const int n = at;
                at = sum;
                sum += n;
            }
            largest = std::max(largest, sum - cellStart[static_cast<std::size_t>(k)]);
            cellStart[static_cast<std::size_t>(k) + 1] = sum;
        }
        // Beside each bucketed entry its slot, so that the cells' corners can
        // be fetched ahead without first reading the triangle list there.
        Buffer<int> slotOf;
        slotOf.Allocate(static_cast<std::size_t>(entries));
        RunParts(parts, threads_, [&](int p) {
            int* next = &fill[static_cast<std::size_t>(p) * kGridCells];
            for (int i = PartBegin(entries, parts, p), end = PartBegin(entries, parts, p + 1); i < end; ++i) {
                const auto at = static_cast<std::size_t>(next[cellOf[static_cast<std::size_t>(i)]]++);
                table[at] = i;
                slotOf[at] = tri_[static_cast<std::size_t>(i)];
            }
        });

        // Cells share no entry. Each part takes the next run of neighbouring
        // cells until none is left (neighbouring cells write to neighbouring
        // entries, which one thread then writes alone); a part that finds
        // none left ends at once.
        constexpr int kCellRun = 8;
        std::atomic<int> nextRun{0};
        RunParts(parts, threads_, [&](int) {
            std::vector<WeldVertex> scratch;
            std::vector<WeldCorner> cell;
            WeldScratch room;
            for (int k = 0, end = 0;; ++k) {
                if (k == end) {
                    k = nextRun.fetch_add(kCellRun, std::memory_order_relaxed);
                    if (k >= kGridCells) break;
                    end = std::min(kGridCells, k + kCellRun);
                    if (cell.empty()) {
                        scratch.resize(static_cast<std::size_t>(largest));
                        cell.resize(static_cast<std::size_t>(largest));
                        room.notBelow.resize(static_cast<std::size_t>(largest));
                        room.below.resize(static_cast<std::size_t>(largest));
                    }
                }
                const int begin = cellStart[static_cast<std::size_t>(k)];
                const int count = cellStart[static_cast<std::size_t>(k) + 1] - begin;
                if (count < 2) continue;
                // The cell's corners lie far apart: fetch ahead, their index
                // entries first and their values once those are in.
                constexpr int kAhead = 16;
                for (int e = 0; e < count; ++e) {
                    if (e + 2 * kAhead < count)
                        c_.PrefetchIndices(slotOf[static_cast<std::size_t>(begin + e + 2 * kAhead)]);
                    if (e + kAhead < count) c_.Prefetch(slotOf[static_cast<std::size_t>(begin + e + kAhead)]);
                    const int i = table[static_cast<std::size_t>(begin + e)];
                    const int slot = slotOf[static_cast<std::size_t>(begin + e)];
                    const V3 p = c_.Position(slot);
                    const V3 t = c_.TexCoord(slot);
                    scratch[static_cast<std::size_t>(e)] = {{p.x, p.y, p.z}, e};
                    cell[static_cast<std::size_t>(e)] = {c_.Normal(slot), t.x, t.y, i};
                }
                WeldRange(scratch.data(), cell.data(), room, 0, count - 1);
            }
        });
    }

    // Room of one thread's weld: the split's place lists (a cell's size) and
    // the hash table of large leaves.
    struct WeldScratch {
        std::vector<int> notBelow, below, table;
    };

    // Four lanes of a weld vertex: its position and, in the last lane, bits
    // that no bound looks at.
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(sizeof(WeldVertex) == sizeof(Lanes), "a weld vertex fills four lanes");
    static Lanes LanesOf(const WeldVertex& w) {
        Lanes r;
        std::memcpy(&r, &w, sizeof r);
        return r;
    }

    // Splits [left, right] at the midpoint of its bounding box's largest axis
    // until the midpoint no longer separates anything, then welds the rest.
    // cell holds the rest of the cell's corners, by place in the cell's list;
    // scratch has room for the split's lists and the weld of large leaves.
    void WeldRange(WeldVertex* v, const WeldCorner* cell, WeldScratch& scratch, int left, int right) {
        // A bound moves only to a number it is greater (or less) than: a NaN
        // in the first vertex stays, later ones are passed over.
        Lanes mn = LanesOf(v[left]), mx = mn;
        for (int l = left + 1; l <= right; ++l) {
            const Lanes p = LanesOf(v[l]);
            mn = p < mn ? p : mn;
            mx = p > mx ? p : mx;
        }
        const float dx = mx[0] - mn[0], dy = mx[1] - mn[1], dz = mx[2] - mn[2];
        int axis = 0;
        if (dy > dx && dy > dz)
            axis = 1;
        else if (dz > dx)
            axis = 2;
        const float split = 0.5f * (mx[axis] + mn[axis]);

        if (!std::isfinite(split) || split >= mx[axis] || split <= mn[axis]) {
            WeldLeaf(v, cell, scratch.table, left, right);
            return;
        }

        // The split the published algorithm makes: scanning inwards from
        // both ends, the next vertex from the left that is not below the
        // split swaps with the next one from the right that is, until the
        // two scans meet. That is: the t-th of the first kind and the t-th of
        // the second swap as long as the first lies left of the second. The
        // places are listed first, without a branch on the data.
        int* notBelow = scratch.notBelow.data(); // ascending
        int* below = scratch.below.data();       // ascending
        int upCount = 0, downCount = 0;
        for (int l = left; l <= right; ++l) {
            const int isBelow = v[l].p[axis] < split ? 1 : 0;
            notBelow[upCount] = l;
            below[downCount] = l;
            upCount += 1 - isBelow;
            downCount += isBelow;
        }
        for (int t = 0; t < upCount && t < downCount; ++t) {
            const int a = notBelow[t], b = below[downCount - 1 - t];
            if (a > b) break;
            std::swap(v[a], v[b]);
        }
        const int hi = left + downCount - 1, lo = hi + 1;
        if (left < hi) WeldRange(v, cell, scratch, left, hi);
        if (lo < right) WeldRange(v, cell, scratch, lo, right);
    }

    static bool SameCorner(const WeldVertex& x, const WeldCorner& a, const WeldVertex& y, const WeldCorner& b) {
        return x.p[0] == y.p[0] && x.p[1] == y.p[1] && x.p[2] == y.p[2] && Equal(a.normal, b.normal) && a.u == b.u &&
               a.v == b.v;
    }

    // Each corner of [left, right] joins the first earlier one equal in
    // position, normal and texcoord. Large leaves (the corners around a pole
    // or a fan's centre) find it through a hash table of the first corner of
    // every set of equal ones: equal numbers hash alike once zeros lose their
    // sign, and a corner with a NaN equals none.
    void WeldLeaf(const WeldVertex* v, const WeldCorner* cell, std::vector<int>& table, int left, int right) {
        constexpr int kPairwise = 16;
        if (right - left < kPairwise) {
            for (int l = left; l <= right; ++l) {
                const WeldCorner& a = cell[v[l].local];
                for (int l2 = left; l2 < l; ++l2) {
                    const WeldCorner& b = cell[v[l2].local];
                    if (SameCorner(v[l], a, v[l2], b)) {
                        tri_[static_cast<std::size_t>(a.entry)] = tri_[static_cast<std::size_t>(b.entry)];
                        break;
                    }
                }
            }
            return;
        }
        std::size_t size = 64;
        while (size < 2 * static_cast<std::size_t>(right - left + 1))
            size *= 2;
        table.assign(size, -1);
        for (int l = left; l <= right; ++l) {
            const WeldCorner& a = cell[v[l].local];
            const float key[8] = {v[l].p[0], v[l].p[1], v[l].p[2], a.normal.x, a.normal.y, a.normal.z, a.u, a.v};
            std::uint64_t h = 0x9E3779B97F4A7C15ull;
            bool nan = false;
            for (const float f : key) {
                nan |= f != f;
                h = (h ^ std::bit_cast<std::uint32_t>(f == 0.0f ? 0.0f : f)) * 0xFF51AFD7ED558CCDull;
            }
            if (nan) continue;
            for (std::size_t at = (h ^ (h >> 29)) & (size - 1);; at = (at + 1) & (size - 1)) {
                const int o = table[at];
                if (o < 0) {
                    table[at] = l;
                    break;
                }
                const WeldCorner& b = cell[v[o].local];
                if (SameCorner(v[l], a, v[o], b)) {
                    tri_[static_cast<std::size_t>(a.entry)] = tri_[static_cast<std::size_t>(b.entry)];
                    break;
                }
            }
        }
    }

    // --- degenerate triangles ---------------------------------------------
    bool IsDegenerate(int t) const { return (info_[static_cast<std::size_t>(t)].flags & kDegenerate) != 0; }

    void SwapTriangles(int a, int b) {
        for (int i = 0; i < 3; ++i)
            std::swap(tri_[static_cast<std::size_t>(a) * 3 + i], tri_[static_cast<std::size_t>(b) * 3 + i]);
        std::swap(info_[static_cast<std::size_t>(a)], info_[static_cast<std::size_t>(b)]);
    }

    void MoveDegeneratesBack() {
        // Good triangles keep their order and move to the front; with none
        // degenerate, every triangle is where it belongs.
        if (degenerateCount_ == 0) return;
        int nextGood = 1;
        for (int t = 0; t < goodTris_; ++t) {
            if (!IsDegenerate(t)) {
                if (nextGood < t + 2) nextGood = t + 2;
                continue;
            }
            while (nextGood < totalTris_ && IsDegenerate(nextGood))
                ++nextGood;
            if (nextGood >= totalTris_) break; // cannot happen: counts agree
            SwapTriangles(t, nextGood);
            ++nextGood;
        }
    }

    // --- per-triangle derivatives -----------------------------------------
    float TexArea(int t) const {
        const V3 t1 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 0]);
        const V3 t2 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 1]);
        const V3 t3 = c_.TexCoord(tri_[static_cast<std::size_t>(t) * 3 + 2]);
        const float t21x = t2.x - t1.x, t21y = t2.y - t1.y;
        const float t31x = t3.x - t1.x, t31y = t3.y - t1.y;
        const float area = t21x * t31y - t21y * t31x;
        return area < 0 ? -area : area;
    }

    // Triangles t and t + 1, the halves of one quad: with exactly one of
    // them degenerate both are marked (the healthy half is patched specially
    // later) and true is returned; two healthy halves get one orientation.
    bool SettleQuad(int t) {
        TriInfo& a = info_[static_cast<std::size_t>(t)];
        TriInfo& b = info_[static_cast<std::size_t>(t) + 1];
        const bool aDegenerate = (a.flags & kDegenerate) != 0, bDegenerate = (b.flags & kDegenerate) != 0;
        if (aDegenerate != bDegenerate) {
            a.flags |= kQuadOneDegenerate;
            b.flags |= kQuadOneDegenerate;
            return true;
        }
        if (!aDegenerate && ((a.flags & kOrientPreserving) != 0) != ((b.flags & kOrientPreserving) != 0)) {
            const bool keepFirst = (b.flags & kGroupWithAny) != 0 || TexArea(t) >= TexArea(t + 1);
            TriInfo& from = keepFirst ? a : b;
            TriInfo& to = keepFirst ? b : a;
            to.flags = static_cast<std::uint8_t>((to.flags & ~kOrientPreserving) | (from.flags & kOrientPreserving));
        }
        return false;
    }

    // --- neighbours ---------------------------------------------------------
    // Edge k of triangle t (corners k, k+1) given as its (ordered) corners.
    // Which corners lie on the edge cannot be predicted, so the choice is
    // made by arithmetic: corner 0 off the edge gives edge 1, corners 0 and 1
    // on it edge 0, corner 0 on it and corner 1 off edge 2.
    static void FindEdge(const int* tv, int a, int b, int& first, int& second, int& edge) {
        const int on0 = (tv[0] == a) | (tv[0] == b), on1 = (tv[1] == a) | (tv[1] == b);
        edge = (1 - on0) + on0 * (1 - on1) * 2;
        static constexpr int kNext[3] = {1, 2, 0};
        first = tv[edge];
        second = tv[kNext[edge]];
    }

    // Smaller and larger welded index of edge e (corners e % 3 and the next
    // one of triangle e / 3).
    void EdgeKeys(int e, int& lo, int& hi) const {
        const int* tv = &tri_[static_cast<std::size_t>(e / 3) * 3];
        const int i = e % 3;
        const int a = tv[i], b = tv[i < 2 ? i + 1 : 0];
        lo = a < b ? a : b;
        hi = !(a < b) ? a : b;
    }

    // The published algorithm sorts all edges by smaller index with a seeded
    // quick sort, then each run of equal smaller index by larger index and
    // each run of equal edges by triangle, except that each pass leaves the
    // final run as it found it. Neighbours are then paired in that order.
    // Pairing only ever looks within one run of equal edges, and a fully
    // sorted run pairs the same whatever the order of the runs, so edges are
    // bucketed by smaller index here and each bucket sorted by (larger index,
    // triangle). Only the bucket of the largest smaller index keeps the quick
    // sort's order; when it holds more than two edges (where order can
    // matter) that order is reproduced exactly.
    void BuildNeighbours() {
        const int count = goodTris_ * 3;
        if (count == 0) return;
        // Bucket sizes, then bucket starts; filling moves each start to its
        // bucket's end, so bucket v ends up as [edge[v - 1], edge[v]). Both
        // arrays live in the spare buffers (slots and good entries are at
        // most the entries). With several threads the sizes are counted and
        // the buckets filled by parts of the edge list at once (atomic
        // increments): the order in which a bucket is filled does not matter,
        // as every bucket but the last is sorted and the last one's order is
        // taken from the quick sort.
        int* edge = spareA_.Data();
        int* bucketed = spareB_.Data();
        const int parts = Parts(count);
        const int slotParts = Parts(slotCount_);
        RunParts(slotParts, threads_, [&](int p) {
            std::fill(edge + PartBegin(slotCount_, slotParts, p), edge + PartBegin(slotCount_, slotParts, p + 1), 0);
        });
        RunParts(parts, threads_, [&](int p) {
            for (int e = PartBegin(count, parts, p), end = PartBegin(count, parts, p + 1); e < end; ++e) {
                int lo, hi;
                EdgeKeys(e, lo, hi);
                if (parts > 1)
                    std::atomic_ref<int>(edge[static_cast<std::size_t>(lo)]).fetch_add(1, std::memory_order_relaxed);
                else
                    ++edge[static_cast<std::size_t>(lo)];
            }
        });
        // Bucket starts: each part of the slots sums its sizes, then writes
        // its starts from the sum of the parts before it.
        std::vector<int> partSum(static_cast<std::size_t>(slotParts) + 1, 0);
        RunParts(slotParts, threads_, [&](int p) {
            int sum = 0;
            for (int v = PartBegin(slotCount_, slotParts, p), end = PartBegin(slotCount_, slotParts, p + 1); v < end;
                 ++v)
                sum += edge[static_cast<std::size_t>(v)];
            partSum[static_cast<std::size_t>(p) + 1] = sum;
        });
        for (int p = 0; p < slotParts; ++p)
            partSum[static_cast<std::size_t>(p) + 1] += partSum[static_cast<std::size_t>(p)];
        RunParts(slotParts, threads_, [&](int p) {
            int sum = partSum[static_cast<std::size_t>(p)];
            for (int v = PartBegin(slotCount_, slotParts, p), end = PartBegin(slotCount_, slotParts, p + 1); v < end;
                 ++v) {
                const int size = edge[static_cast<std::size_t>(v)];
                edge[static_cast<std::size_t>(v)] = sum;
                sum += size;
            }
        });
        // The largest smaller index and how many edges have it.
        int largest = slotCount_ - 1;
        while (largest > 0 && edge[static_cast<std::size_t>(largest)] == count)
            --largest;
        const int inLargest = count - edge[static_cast<std::size_t>(largest)];
        RunParts(parts, threads_, [&](int p) {
            for (int e = PartBegin(count, parts, p), end = PartBegin(count, parts, p + 1); e < end; ++e) {
                int lo, hi;
                EdgeKeys(e, lo, hi);
                const int at = parts > 1 ? std::atomic_ref<int>(edge[static_cast<std::size_t>(lo)])
                                               .fetch_add(1, std::memory_order_relaxed)
                                         : edge[static_cast<std::size_t>(lo)]++;
                bucketed[static_cast<std::size_t>(at)] = e;
            }
        });
        std::vector<int> lastRun;
        if (inLargest > 2) lastRun = QuickSortOrderOfLargest(count, largest, inLargest);

        // Pairing, by parts of the bucketed edges: a part takes the buckets
        // that start in it. Buckets share no edge; two of them can name the
        // same triangle, but never the same edge of it.
        RunParts(parts, threads_, [&](int p) {
            const int from = PartBegin(count, parts, p), to = PartBegin(count, parts, p + 1);
            // First bucket starting at or after from: bucket v starts at
            // edge[v - 1] (0 for v = 0).
            auto firstBucketFrom = [&](int at) {
                if (at <= 0) return 0;
                return static_cast<int>(std::lower_bound(edge, edge + largest + 1, at) - edge) + 1;
            };
            const int first = firstBucketFrom(from), last = std::min(firstBucketFrom(to), largest + 1);
            std::vector<SortedEdge> run;
            for (int v = first; v < last; ++v) {
                const int b = v > 0 ? edge[static_cast<std::size_t>(v) - 1] : 0;
                const int size = edge[static_cast<std::size_t>(v)] - b;
                if (size == 0 || (v == largest && !lastRun.empty())) continue;
                run.clear();
                for (int k = 0; k < size; ++k) {
                    const int e = bucketed[static_cast<std::size_t>(b + k)];
                    int lo, hi;
                    EdgeKeys(e, lo, hi);
                    run.push_back({lo, hi, e / 3});
                }
                // (larger index, triangle) tells every edge of a run apart,
                // so the order in which a bucket was filled does not matter.
                if (size > 1)
                    std::sort(run.begin(), run.end(), [](const SortedEdge& x, const SortedEdge& y) {
                        return x.hi != y.hi ? x.hi < y.hi : x.tri < y.tri;
                    });
                PairRun(run);
            }
        });
        if (!lastRun.empty()) {
            std::vector<SortedEdge> run;
            for (const int e : lastRun) {
                int lo, hi;
                EdgeKeys(e, lo, hi);
                run.push_back({lo, hi, e / 3});
            }
            // Segments of equal larger index are ordered by triangle, all but the last.
            std::size_t segment = 0;
            for (std::size_t i = 1; i < run.size(); ++i)
                if (run[i].hi != run[segment].hi) {
                    std::sort(run.begin() + static_cast<std::ptrdiff_t>(segment),
                              run.begin() + static_cast<std::ptrdiff_t>(i),
                              [](const SortedEdge& x, const SortedEdge& y) { return x.tri < y.tri; });
                    segment = i;
                }
            PairRun(run);
        }
    }

    struct SortedEdge {
        int lo, hi, tri;
    };

    // Edges with smaller index `largest` in the order the seeded quick sort
    // over all edges leaves them: only the ranges that hold such an edge are
    // partitioned, exactly as the full sort would partition them.
    std::vector<int> QuickSortOrderOfLargest(int count, int largest, int inLargest) const {
        std::vector<Edge> keys(static_cast<std::size_t>(count));
        for (int e = 0; e < count; ++e) {
            int lo, hi;
            EdgeKeys(e, lo, hi);
            keys[static_cast<std::size_t>(e)] = Edge{{lo, e, 0}};
        }
        struct Range {
            int left, right;
            unsigned seed;
        };
        std::vector<Range> stack;
        stack.push_back({0, count - 1, kSortSeed});
        while (!stack.empty()) {
            const Range r = stack.back();
            stack.pop_back();
            const int n = r.right - r.left + 1;
            if (n < 2) continue;
            if (n == 2) {
                if (keys[static_cast<std::size_t>(r.left)].key[0] > keys[static_cast<std::size_t>(r.right)].key[0])
                    std::swap(keys[static_cast<std::size_t>(r.left)], keys[static_cast<std::size_t>(r.right)]);
                continue;
            }
            unsigned s = r.seed;
            s = s + std::rotl(s, static_cast<int>(s & 31u)) + 3u;
            const int pivot =
                keys[static_cast<std::size_t>(r.left + static_cast<int>(s % static_cast<unsigned>(n)))].key[0];
            int lo = r.left, hi = r.right;
            do {
                while (keys[static_cast<std::size_t>(lo)].key[0] < pivot)
                    ++lo;
                while (keys[static_cast<std::size_t>(hi)].key[0] > pivot)
                    --hi;
                if (lo <= hi) {
                    std::swap(keys[static_cast<std::size_t>(lo)], keys[static_cast<std::size_t>(hi)]);
                    ++lo;
                    --hi;
                }
            } while (lo <= hi);
            // Keys left of the split are at most the pivot: they can be the
            // largest only when the pivot is.
            if (r.left < hi && pivot == largest) stack.push_back({r.left, hi, s});
            if (lo < r.right) stack.push_back({lo, r.right, s});
        }
        std::vector<int> order;
        for (int k = count - inLargest; k < count; ++k)
            order.push_back(keys[static_cast<std::size_t>(k)].key[1]);
        return order;
    }

    // Pairs the triangles of one run of edges (equal smaller index), in order.
    void PairRun(const std::vector<SortedEdge>& run) {
        const std::size_t count = run.size();
        for (std::size_t i = 0; i < count; ++i) {
            const SortedEdge& e = run[i];
            const int f = e.tri;
            int a0, a1, edgeA;
            FindEdge(&tri_[static_cast<std::size_t>(f) * 3], e.lo, e.hi, a0, a1, edgeA);
            if (info_[static_cast<std::size_t>(f)].neighbour[edgeA] != -1) continue;
            for (std::size_t j = i + 1; j < count; ++j) {
                const SortedEdge& g = run[j];
                if (g.lo != e.lo || g.hi != e.hi) break;
                const int t = g.tri;
                int b0, b1, edgeB;
                FindEdge(&tri_[static_cast<std::size_t>(t) * 3], g.lo, g.hi, b1, b0, edgeB);
                if (a0 == b0 && a1 == b1 && info_[static_cast<std::size_t>(t)].neighbour[edgeB] == -1) {
                    info_[static_cast<std::size_t>(f)].neighbour[edgeA] = t;
                    info_[static_cast<std::size_t>(t)].neighbour[edgeB] = f;
                    break;
                }
            }
        }
    }

    // --- groups -----------------------------------------------------------
    // Adds triangle t, and through its two edges at the group's vertex its
    // neighbours, to group g (depth first, left neighbour first).
    void Spread(int start, int g) {
        stack_.clear();
        stack_.push_back(start);
        while (!stack_.empty()) {
            const int t = stack_.back();
            stack_.pop_back();
            TriInfo& ti = info_[static_cast<std::size_t>(t)];
            std::uint8_t& grouped = grouped_[static_cast<std::size_t>(t)];
            Group& grp = groups_[static_cast<std::size_t>(g)];
            const int i = CornerOf(t, grp.vertex);
            if ((grouped & (1 << i)) != 0) continue;
            if ((ti.flags & kGroupWithAny) != 0 && grouped == 0)
                ti.flags = static_cast<std::uint8_t>((ti.flags & ~kOrientPreserving) |
                                                     (grp.orientPreserving ? kOrientPreserving : 0));
            if (((ti.flags & kOrientPreserving) != 0) != grp.orientPreserving) continue;
            members_[static_cast<std::size_t>(grp.firstMember + grp.memberCount++)] = t;
            grouped = static_cast<std::uint8_t>(grouped | (1 << i));
            const int left = ti.neighbour[i];
            const int right = ti.neighbour[i > 0 ? i - 1 : 2];
            if (right >= 0) stack_.push_back(right);
            if (left >= 0) stack_.push_back(left);
        }
    }

    // Builds the groups in order: which group a triangle that groups with
    // any other joins depends on which group reached it first.
    void BuildGroups() {
        members_ = spareA_.Data(); // good entries are at most the entries
        // Which corners are grouped is kept apart from the triangles, which
        // the tangent spaces read next.
        grouped_.Allocate(static_cast<std::size_t>(goodTris_));
        std::memset(grouped_.Data(), 0, static_cast<std::size_t>(goodTris_));
        int offset = 0;
        for (int f = 0; f < goodTris_; ++f)
            for (int i = 0; i < 3; ++i) {
                TriInfo& ti = info_[static_cast<std::size_t>(f)];
                std::uint8_t& grouped = grouped_[static_cast<std::size_t>(f)];
                if ((ti.flags & kGroupWithAny) != 0 || (grouped & (1 << i)) != 0) continue;
                const int g = groups_.Count();
                Group& added = groups_.Add();
                added = {offset, 0, tri_[static_cast<std::size_t>(f) * 3 + i], (ti.flags & kOrientPreserving) != 0};
                members_[static_cast<std::size_t>(offset + added.memberCount++)] = f;
                grouped = static_cast<std::uint8_t>(grouped | (1 << i));
                const int left = ti.neighbour[i];
                const int right = ti.neighbour[i > 0 ? i - 1 : 2];
                if (left >= 0) Spread(left, g);
                if (right >= 0) Spread(right, g);
                offset += groups_[static_cast<std::size_t>(g)].memberCount;
            }
        std::vector<int>().swap(stack_);
        grouped_.Free();
    }

    // The groups, then their tangent spaces by parts of the group list on
    // threads of their own; stores that two groups may make to one slot are
    // made afterwards in group order, so the results are those of one thread.
    void BuildGroupsAndSpaces(float thresholdCos) {
        // At most one group per corner of a good triangle.
        groups_.Prepare(static_cast<std::size_t>(goodTris_) * 3);
        BuildGroups();
        // The state bytes take the spare buffer the edge pairing left.
        results_.Prepare(flat_, slotCount_, reinterpret_cast<std::uint8_t*>(spareB_.Data()),
                         slotCount_ == totalTris_ * 3);
        const int groups = groups_.Count();
        const int parts = Parts(groups);
        std::vector<std::vector<PendingStore>> pending(static_cast<std::size_t>(parts));
        RunParts(parts, threads_, [&](int p) {
            std::vector<PendingStore> own;
            SpacesOfGroups(PartBegin(groups, parts, p), PartBegin(groups, parts, p + 1), thresholdCos,
                           parts > 1 ? &own : nullptr);
            pending[static_cast<std::size_t>(p)] = std::move(own);
        });
        for (const std::vector<PendingStore>& list : pending)
            for (const PendingStore& store : list)
                Store(store.slot, store.space, store.orient);
    }

    // --- tangent spaces -----------------------------------------------------
    int CornerOf(int t, int vertex) const {
        const int* tv = &tri_[static_cast<std::size_t>(t) * 3];
        // tv[0] == vertex ? 0 : (tv[1] == vertex ? 1 : 2), without branches:
        // which corner it is cannot be predicted.
        const int first = tv[0] == vertex ? 1 : 0, second = tv[1] == vertex ? 1 : 0;
        return (1 - first) * (2 - second);
    }

    // Four vectors projected into the plane of normal n and made unit
    // length where not zero, one per lane, with the scalar operations in
    // their order: Project, then NotZero and Normalized.
    static void ProjectFour(const V3 (&in)[4], const V3& n, V3 (&out)[4]) {
        using F4 = float __attribute__((vector_size(16)));
        const F4 x = {in[0].x, in[1].x, in[2].x, in[3].x};
        const F4 y = {in[0].y, in[1].y, in[2].y, in[3].y};
        const F4 z = {in[0].z, in[1].z, in[2].z, in[3].z};
        const F4 d = n.x * x + n.y * y + n.z * z;
        const F4 px = x - d * n.x, py = y - d * n.y, pz = z - d * n.z;
        const auto big = [](F4 v) { return (v > FLT_MIN) | (v < -FLT_MIN); };
        const auto notZero = big(px) | big(py) | big(pz);
        F4 length = px * px + py * py + pz * pz;
#if defined(__SSE__)
        length = reinterpret_cast<F4>(_mm_sqrt_ps(reinterpret_cast<__m128>(length)));
#else
        for (int l = 0; l < 4; ++l)
            length[l] = std::sqrt(length[l]);
#endif
        const F4 inverse = 1.0f / length;
        const F4 nx = notZero ? inverse * px : px, ny = notZero ? inverse * py : py, nz = notZero ? inverse * pz : pz;
        for (int l = 0; l < 4; ++l)
            out[l] = {nx[l], ny[l], nz[l]};
    }

    static TSpace Average(const TSpace& a, const TSpace& b) {
        TSpace r;
        if (a.magS == b.magS && a.magT == b.magT && Equal(a.os, b.os) && Equal(a.ot, b.ot)) {
            r = a;
        } else {
            r.magS = 0.5f * (a.magS + b.magS);
            r.magT = 0.5f * (a.magT + b.magT);
            r.os = Add(a.os, b.os);
            r.ot = Add(a.ot, b.ot);
            if (NotZero(r.os)) r.os = Normalized(r.os);
            if (NotZero(r.ot)) r.ot = Normalized(r.ot);
        }
        return r;
    }

    // One group member as the averaging sees it: its directions projected
    // into the plane of the group vertex's normal, and its corner there with
    // the corner's angle (both edges projected into that plane as well).
    struct Member {
        V3 os, ot;
        float angle; // of the triangle's corner at the group vertex, in the normal's plane
        int tri;
        int corner; // triangle corner at the group vertex
        int face;   // the triangle's tspaceOffset
        bool any;   // the triangle groups with any other
    };

    // order = the member numbers 0..k-1 by ascending triangle (a group holds
    // a triangle once). Small groups, the usual case, rank every member by
    // counting the smaller ones, which has no unpredictable branches.
    static void SortByTriangle(const Member* members, int k, int* order) {
        if (k <= 16) {
            // The triangles side by side first, so that the counting runs
            // over one small array.
            int tri[16];
            for (int i = 0; i < k; ++i)
                tri[i] = members[i].tri;
            for (int j = 0; j < k; ++j) {
                int rank = 0;
                for (int i = 0; i < k; ++i)
                    rank += tri[i] < tri[j] ? 1 : 0;
                order[rank] = j;
            }
            return;
        }
        for (int j = 0; j < k; ++j)
            order[j] = j;
        std::sort(order, order + k, [members](int a, int b) { return members[a].tri < members[b].tri; });
    }

    // The pairs (a, b), a < b, of members 0..7, ordered by b: those of the
    // first k members come first.
    static constexpr int kPairedMembers = 8;
    static constexpr std::uint8_t kPairs[28][2] = {
        {0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5},
        {4, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {6, 7}};

    // Whether members a and b join each other's sub-group (symmetric).
    static bool Joins(const Member& a, const Member& b, float thresholdCos) {
        // Evaluated in full, without short cuts: the same face comes up at
        // every member's own place, which a branch would mispredict.
        const bool any = a.any | b.any;
        const bool sameFace = a.face == b.face;
        const bool close = (Dot(a.os, b.os) > thresholdCos) & (Dot(a.ot, b.ot) > thresholdCos);
        return any | sameFace | close;
    }

    // Adds a sub-group's space to a slot: the first write stores it, the
    // second averages it with the first.
    void Store(int slot, const TSpace& space, bool orient) {
        if (results_.Writes(slot) == 1)
            results_.Put(slot, Average(results_.Get(slot), space), 2, orient);
        else
            results_.Put(slot, space, 1, orient);
    }

    // A store to a slot that two groups may write, kept until every group is
    // done and then made in group order.
    struct PendingStore {
        int slot;
        bool orient;
        TSpace space;
    };

    // Store to the slot of member m's corner. With pending given, a slot the
    // other triangle of the member's quad may also write (a corner on the
    // quad's diagonal: any but the one facing the corner the triangle lacks)
    // is left to pending.
    void Store(const Member& m, const TSpace& space, bool orient, std::vector<PendingStore>* pending) {
        const TriInfo& ti = info_[static_cast<std::size_t>(m.tri)];
        const int corner = ti.faceCorner[m.corner];
        const int slot = ti.tspaceOffset + corner;
        if (pending != nullptr && (ti.flags & kInQuad) != 0) {
            const int missing = 6 - ti.faceCorner[0] - ti.faceCorner[1] - ti.faceCorner[2];
            if (corner != (missing + 2) % 4) {
                pending->push_back({slot, orient, space});
                return;
            }
        }
        Store(slot, space, orient);
    }

    // Each member's sub-group is the set of members it joins, taken in
    // ascending triangle order; every distinct sub-group is averaged once and
    // its space goes to the corners of the members that chose it. Only a
    // slot of one face has more than one writer, and only a quad's diagonal
    // corners can have writers in two groups: with pending given, those
    // stores are left there.
    void SpacesOfGroups(int firstGroup, int endGroup, float thresholdCos, std::vector<PendingStore>* pending) {
        int largest = 0;
        for (int g = firstGroup; g < endGroup; ++g)
            largest = std::max(largest, groups_[static_cast<std::size_t>(g)].memberCount);
        if (largest == 0) return;

        std::vector<Member> members(static_cast<std::size_t>(largest));
        std::vector<int> order(static_cast<std::size_t>(largest)); // members by ascending triangle
        std::vector<int> selected(static_cast<std::size_t>(largest));
        std::vector<int> subStart, subCount, subMembers; // distinct sub-groups of the current group
        std::vector<TSpace> subSpace;

        for (int g = firstGroup; g < endGroup; ++g) {
            const Group& grp = groups_[static_cast<std::size_t>(g)];
            const int* mem = &members_[static_cast<std::size_t>(grp.firstMember)];
            const int k = grp.memberCount;
            // The normal at the group vertex; every member reads the same one.
            const V3 n = c_.Normal(grp.vertex);
            for (int j = 0; j < k; ++j) {
                Member& mj = members[static_cast<std::size_t>(j)];
                const TriInfo& tj = info_[static_cast<std::size_t>(mem[j])];
                mj.tri = mem[j];
                mj.corner = CornerOf(mem[j], grp.vertex);
                mj.face = tj.tspaceOffset;
                mj.any = (tj.flags & kGroupWithAny) != 0;
                // The corner's positions are read from the face's own
                // corners, which welding gave no other values and which lie
                // together in memory.
                const int i = mj.corner;
                const V3 p0 = c_.Position(tj.tspaceOffset + tj.faceCorner[i > 0 ? i - 1 : 2]);
                const V3 p1 = c_.Position(tj.tspaceOffset + tj.faceCorner[i]);
                const V3 p2 = c_.Position(tj.tspaceOffset + tj.faceCorner[i < 2 ? i + 1 : 0]);
                const V3 in[4] = {tj.os, tj.ot, Sub(p0, p1), Sub(p2, p1)};
                V3 out[4];
                ProjectFour(in, n, out);
                mj.os = out[0];
                mj.ot = out[1];
                float cosine = Dot(out[2], out[3]);
                cosine = cosine > 1 ? 1 : (cosine < -1 ? -1 : cosine);
                mj.angle = static_cast<float>(std::acos(static_cast<double>(cosine)));
            }
            SortByTriangle(members.data(), k, order.data());

            // Usually every member joins every other: then there is one
            // sub-group, the whole group.
            bool allJoin = true;
            if (k <= kPairedMembers) {
                // One loop over the pairs of the first k members.
                for (int p = 0; p < k * (k - 1) / 2; ++p)
                    allJoin &= Joins(members[kPairs[p][0]], members[kPairs[p][1]], thresholdCos);
            } else {
                for (int a = 0; a < k; ++a)
                    for (int b = a + 1; b < k; ++b)
                        allJoin &= Joins(members[static_cast<std::size_t>(a)], members[static_cast<std::size_t>(b)],
                                         thresholdCos);
            }
            if (allJoin) {
                const TSpace space = Evaluate(members.data(), order.data(), k);
                for (int m = 0; m < k; ++m)
                    Store(members[static_cast<std::size_t>(m)], space, grp.orientPreserving, pending);
                continue;
            }

            subStart.clear();
            subCount.clear();
            subMembers.clear();
            subSpace.clear();
            for (int m = 0; m < k; ++m) {
                const Member& mm = members[static_cast<std::size_t>(m)];
                int count = 0;
                for (int o = 0; o < k; ++o) {
                    const int j = order[static_cast<std::size_t>(o)];
                    if (j == m || Joins(mm, members[static_cast<std::size_t>(j)], thresholdCos))
                        selected[static_cast<std::size_t>(count++)] = j;
                }
                int l = 0;
                const int subs = static_cast<int>(subStart.size());
                for (; l < subs; ++l)
                    if (subCount[static_cast<std::size_t>(l)] == count &&
                        std::equal(selected.begin(), selected.begin() + count,
                                   subMembers.begin() + subStart[static_cast<std::size_t>(l)]))
                        break;
                if (l == subs) {
                    subStart.push_back(static_cast<int>(subMembers.size()));
                    subCount.push_back(count);
                    subMembers.insert(subMembers.end(), selected.begin(), selected.begin() + count);
                    subSpace.push_back(Evaluate(members.data(), selected.data(), count));
                }
                Store(mm, subSpace[static_cast<std::size_t>(l)], grp.orientPreserving, pending);
            }
        }
    }

    // Angle-weighted average of the projected directions of the members
    // listed in pick (ascending triangle order); the angles are the members' own.
    TSpace Evaluate(const Member* members, const int* pick, int count) const {
        TSpace r;
        r.os = {0.0f, 0.0f, 0.0f};
        r.ot = {0.0f, 0.0f, 0.0f};
        r.magS = 0.0f;
        r.magT = 0.0f;
        float angleSum = 0.0f;
        for (int p = 0; p < count; ++p) {
            const Member& m = members[pick[p]];
            const TriInfo& tf = info_[static_cast<std::size_t>(m.tri)];
            if ((tf.flags & kGroupWithAny) != 0) continue;
            const float angle = m.angle;
            r.os = Add(r.os, Scale(angle, m.os));
            r.ot = Add(r.ot, Scale(angle, m.ot));
            r.magS += angle * tf.magS;
            r.magT += angle * tf.magT;
            angleSum += angle;
        }
        if (NotZero(r.os)) r.os = Normalized(r.os);
        if (NotZero(r.ot)) r.ot = Normalized(r.ot);
        if (angleSum > 0) {
            r.magS /= angleSum;
            r.magT /= angleSum;
        }
        return r;
    }

    // --- degenerate triangles take their neighbours' spaces -----------------
    void PatchDegenerates() {
        if (degenerateCount_ > 0) {
            // Each corner of a degenerate triangle takes the space of the first
            // entry of the good part of the triangle list with its welded
            // index. Only those indices are looked up: a bit per slot marks
            // them, and a sorted list holds their first entries.
            std::vector<std::uint64_t> wanted((static_cast<std::size_t>(slotCount_) + 63) / 64, 0);
            std::vector<int> keys;
            for (int t = goodTris_; t < totalTris_; ++t) {
                if ((info_[static_cast<std::size_t>(t)].flags & kQuadOneDegenerate) != 0) continue;
                for (int i = 0; i < 3; ++i) {
                    const auto v = static_cast<std::size_t>(tri_[static_cast<std::size_t>(t) * 3 + i]);
                    if ((wanted[v / 64] & (std::uint64_t{1} << (v % 64))) != 0) continue;
                    wanted[v / 64] |= std::uint64_t{1} << (v % 64);
                    keys.push_back(static_cast<int>(v));
                }
            }
            std::sort(keys.begin(), keys.end());
            std::vector<int> firstUse(keys.size(), -1);
            for (int j = 0; j < goodTris_ * 3; ++j) {
                const auto v = static_cast<std::size_t>(tri_[static_cast<std::size_t>(j)]);
                if ((wanted[v / 64] & (std::uint64_t{1} << (v % 64))) == 0) continue;
                wanted[v / 64] &= ~(std::uint64_t{1} << (v % 64)); // later entries come second
                firstUse[static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), static_cast<int>(v)) -
                                                  keys.begin())] = j;
            }
            for (int t = goodTris_; t < totalTris_; ++t) {
                const TriInfo& ti = info_[static_cast<std::size_t>(t)];
                if ((ti.flags & kQuadOneDegenerate) != 0) continue;
                for (int i = 0; i < 3; ++i) {
                    const int v = tri_[static_cast<std::size_t>(t) * 3 + i];
                    const int j = firstUse[static_cast<std::size_t>(std::lower_bound(keys.begin(), keys.end(), v) -
                                                                    keys.begin())];
                    if (j < 0) continue;
                    const TriInfo& src = info_[static_cast<std::size_t>(j / 3)];
                    results_.Copy(ti.tspaceOffset + ti.faceCorner[i], src.tspaceOffset + src.faceCorner[j % 3]);
                }
            }
        }
        // The good half of a quad hands its space to the corner the degenerate
        // half alone had, from the corner at the same position.
        for (int t = 0; t < goodTris_ && halfDegenerateQuads_ > 0; ++t) {
            const TriInfo& ti = info_[static_cast<std::size_t>(t)];
            if ((ti.flags & kQuadOneDegenerate) == 0) continue;
            const int used = (1 << ti.faceCorner[0]) | (1 << ti.faceCorner[1]) | (1 << ti.faceCorner[2]);
            int missing = 0;
            if ((used & 2) == 0)
                missing = 1;
            else if ((used & 4) == 0)
                missing = 2;
            else if ((used & 8) == 0)
                missing = 3;
            const V3 dst = c_.Position(ti.tspaceOffset + missing);
            for (int i = 0; i < 3; ++i) {
                const int corner = ti.faceCorner[i];
                if (Equal(c_.Position(ti.tspaceOffset + corner), dst)) {
                    results_.Copy(ti.tspaceOffset + missing, ti.tspaceOffset + corner);
                    break;
                }
            }
        }
    }

    void Emit() {
        info_.Free();
        tri_.Free();
        members_ = nullptr;
        spareA_.Free(); // spareB_ still holds the result state
        groups_.Free();
        if (flat_.tangent != nullptr && flat_.orientation != nullptr) {
            // The results stay where they are; no source call is needed.
            const int parts = Parts(slotCount_);
            RunParts(parts, threads_, [&](int p) {
                for (int s = PartBegin(slotCount_, parts, p), end = PartBegin(slotCount_, parts, p + 1); s < end; ++s) {
                    results_.Settle(s);
                    flat_.orientation[static_cast<std::size_t>(s)] = results_.Orient(s) ? 1 : 0;
                }
            });
            return;
        }
        const int parts = static_cast<int>(faceParts_.size()) - 1;
        RunParts(parts, threads_, [&](int p) {
            int slot = faceParts_[static_cast<std::size_t>(p)].slot;
            for (int f = faceParts_[static_cast<std::size_t>(p)].face,
                     end = faceParts_[static_cast<std::size_t>(p) + 1].face;
                 f < end; ++f) {
                const int n = src_.GetNumVerticesOfFace(f);
                if (n != 3 && n != 4) continue;
                for (int v = 0; v < n; ++v, ++slot) {
                    const TSpace ts = results_.Get(slot);
                    const float tangent[3] = {ts.os.x, ts.os.y, ts.os.z};
                    const float bitangent[3] = {ts.ot.x, ts.ot.y, ts.ot.z};
                    src_.SetTSpace(tangent, bitangent, ts.magS, ts.magT, results_.Orient(slot), f, v);
                }
            }
        });
    }

    MikkTSpaceSource& src_;
    const FlatCorners& flat_;
    const Corners& c_;
    const int faceCount_;
    const int totalTris_;
    const int slotCount_;
    const int threads_;
    // The face list in parts for the stages that call the source: parts + 1
    // entries, the last one the end of the list.
    const std::vector<FacePart> faceParts_;
    int goodTris_ = 0;
    V3 boxLo_{}, boxHi_{}; // bounding box of the triangle list's positions
    int degenerateCount_ = 0;
    int halfDegenerateQuads_ = 0; // quads with exactly one degenerate half

    Buffer<int> tri_; // welded corner slot of each triangle corner
    Buffer<TriInfo> info_;
    GroupList groups_;
    // Two arrays of one int per triangle-list entry, reused from stage to
    // stage so that their pages are fresh only once: weld cells and cell
    // buckets, then edge buckets and bucketed edges, then the group members
    // and the result state bytes.
    Buffer<int> spareA_, spareB_;
    int* members_ = nullptr; // triangles of each group, group after group (in spareA_)
    Buffer<std::uint8_t> grouped_; // per good triangle, bit k: corner k belongs to a group
    std::vector<int> stack_;
    TSpaceStore results_;
};

} // namespace

bool GenerateTangentSpace(MikkTSpaceSource& source, float angularThreshold, int threads) {
    if (threads <= 0) threads = ThreadSetting();
    const float thresholdCos =
        static_cast<float>(std::cos(static_cast<double>((angularThreshold * 3.14159265358979323846f) / 180.0f)));

    try {
        // The face list in parts, one per thread when the source may be read
        // from several at once; each part's triangles and slots are counted
        // on its own thread.
        const int faceCount = source.GetNumFaces();
        const int parts = source.IsConcurrent() ? PartsFor(faceCount, threads) : 1;
        std::vector<FacePart> faceParts(static_cast<std::size_t>(parts) + 1, FacePart{0, 0, 0});
        std::vector<std::int64_t> partTriangles(static_cast<std::size_t>(parts), 0),
            partSlots(static_cast<std::size_t>(parts), 0);
        RunParts(parts, threads, [&](int p) {
            std::int64_t t = 0, s = 0;
            for (int f = PartBegin(faceCount, parts, p), end = PartBegin(faceCount, parts, p + 1); f < end; ++f) {
                const int n = source.GetNumVerticesOfFace(f);
                if (n == 3) {
                    t += 1;
                    s += 3;
                } else if (n == 4) {
                    t += 2;
                    s += 4;
                }
            }
            partTriangles[static_cast<std::size_t>(p)] = t;
            partSlots[static_cast<std::size_t>(p)] = s;
        });
        std::int64_t triangles = 0, slots = 0;
        for (int p = 0; p < parts; ++p) {
            // Triangle-list entries are int indices.
            faceParts[static_cast<std::size_t>(p)] = {PartBegin(faceCount, parts, p), static_cast<int>(triangles),
                                                      static_cast<int>(slots)};
            triangles += partTriangles[static_cast<std::size_t>(p)];
            slots += partSlots[static_cast<std::size_t>(p)];
            if (triangles * 3 > std::numeric_limits<int>::max()) return false;
        }
        faceParts[static_cast<std::size_t>(parts)] = {faceCount, static_cast<int>(triangles), static_cast<int>(slots)};
        if (triangles <= 0) return false;

        FlatCorners flat;
        std::vector<float> gathered;
        if (!source.GetFlatCorners(flat)) {
            FreshMemory::Reserve(gathered, static_cast<std::size_t>(slots) * 8);
            gathered.resize(static_cast<std::size_t>(slots) * 8);
            std::size_t s = 0;
            for (int f = 0; f < faceCount; ++f) {
                const int n = source.GetNumVerticesOfFace(f);
                if (n != 3 && n != 4) continue;
                for (int v = 0; v < n; ++v, ++s) {
                    float* d = &gathered[s * 8];
                    source.GetPosition(d, f, v);
                    source.GetNormal(d + 3, f, v);
                    source.GetTexCoord(d + 6, f, v);
                }
            }
            flat.position = gathered.data();
            flat.normal = gathered.data() + 3;
            flat.texcoord = gathered.data() + 6;
            flat.positionStride = flat.normalStride = flat.texcoordStride = 8 * sizeof(float);
        }
        const Corners corners(flat);

        // The bounding box of the weld starts from face 0, corner 0, which is
        // slot 0 unless face 0 takes no slots.
        V3 first;
        const int n0 = source.GetNumVerticesOfFace(0);
        if (n0 == 3 || n0 == 4) {
            first = corners.Position(0);
        } else {
            float p[3];
            source.GetPosition(p, 0, 0);
            first = {p[0], p[1], p[2]};
        }

        Generator gen(source, flat, corners, faceCount, static_cast<int>(triangles), static_cast<int>(slots), threads,
                      std::move(faceParts));
        gen.Run(thresholdCos, first);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

} // namespace mikktspace
} // namespace QuorvelC_SDK_106
