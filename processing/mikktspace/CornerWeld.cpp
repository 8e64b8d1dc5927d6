// The weld: corners with equal position, normal and texcoord share one
// welded index, that of the first of them in the triangle list. Corners are
// bucketed into cells of a grid along the bounding box's longest axis, and
// each cell is split recursively until what is left can be compared.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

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

// Room of one thread's weld: the split's place lists (a cell's size) and
// the hash table of large leaves.
struct WeldScratch {
    std::vector<int> notBelow, below, table;
};

namespace {

constexpr int kGridCells = 2048;

// Cell of value v on the grid over [lo, hi]. Kept out of line so that the
// expression is always evaluated the same way for equal inputs.
[[gnu::noinline]] int GridCell(float lo, float hi, float v) {
    const float cell = static_cast<float>(kGridCells) * ((v - lo) / (hi - lo));
    if (!(cell >= 0.0f)) return 0; // NaN and negatives
    if (cell >= static_cast<float>(kGridCells)) return kGridCells - 1;
    return static_cast<int>(cell);
}

// Four lanes of a weld vertex: its position and, in the last lane, bits
// that no bound looks at.
using Lanes = float __attribute__((vector_size(16)));
static_assert(sizeof(WeldVertex) == sizeof(Lanes), "a weld vertex fills four lanes");
Lanes LanesOf(const WeldVertex& w) {
    Lanes r;
    std::memcpy(&r, &w, sizeof r);
    return r;
}

bool SameCorner(const WeldVertex& x, const WeldCorner& a, const WeldVertex& y, const WeldCorner& b) {
    return x.p[0] == y.p[0] && x.p[1] == y.p[1] && x.p[2] == y.p[2] && Equal(a.normal, b.normal) && a.u == b.u &&
           a.v == b.v;
}

} // namespace

void Generator::Weld() {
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

// Splits [left, right] at the midpoint of its bounding box's largest axis
// until the midpoint no longer separates anything, then welds the rest.
// cell holds the rest of the cell's corners, by place in the cell's list;
// scratch has room for the split's lists and the weld of large leaves.
inline void Generator::WeldRange(WeldVertex* v, const WeldCorner* cell, WeldScratch& scratch, int left, int right) {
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

// Each corner of [left, right] joins the first earlier one equal in
// position, normal and texcoord. Large leaves (the corners around a pole
// or a fan's centre) find it through a hash table of the first corner of
// every set of equal ones: equal numbers hash alike once zeros lose their
// sign, and a corner with a NaN equals none.
inline void Generator::WeldLeaf(const WeldVertex* v, const WeldCorner* cell, std::vector<int>& table, int left,
                                int right) {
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

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
