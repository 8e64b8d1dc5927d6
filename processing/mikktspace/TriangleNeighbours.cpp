// Triangle neighbours: the triangle across each edge, found by pairing the
// edges that join the same two welded indices in the order the published
// algorithm's edge sort leaves them.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

// An edge as the pairing sees it: its welded indices, its triangle, which
// edge of the triangle it is (corners edge and edge + 1) and whether it
// runs from the smaller index to the larger one there.
struct SortedEdge {
    int lo, hi, tri;
    std::uint8_t edge;
    bool forward;
};

namespace {

constexpr unsigned kSortSeed = 39871946u;

struct Edge {
    int key[3]; // smaller welded index, larger welded index, triangle
};

} // namespace

// Edge e as the pairing sees it. The three welded indices of a good
// triangle differ (its positions do, and welded corners have equal ones),
// so the edge of a triangle that joins two indices is the one named by e.
inline SortedEdge Generator::EdgeAt(int e) const {
    const int* tv = &tri_[static_cast<std::size_t>(e / 3) * 3];
    const int i = e % 3;
    const int a = tv[i], b = tv[i < 2 ? i + 1 : 0];
    return {a < b ? a : b, a < b ? b : a, e / 3, static_cast<std::uint8_t>(i), a < b};
}

// Smaller and larger welded index of edge e (corners e % 3 and the next
// one of triangle e / 3).
inline void Generator::EdgeKeys(int e, int& lo, int& hi) const {
    const SortedEdge edge = EdgeAt(e);
    lo = edge.lo;
    hi = edge.hi;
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
void Generator::BuildNeighbours() {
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
        for (int v = PartBegin(slotCount_, slotParts, p), end = PartBegin(slotCount_, slotParts, p + 1); v < end; ++v)
            sum += edge[static_cast<std::size_t>(v)];
        partSum[static_cast<std::size_t>(p) + 1] = sum;
    });
    for (int p = 0; p < slotParts; ++p)
        partSum[static_cast<std::size_t>(p) + 1] += partSum[static_cast<std::size_t>(p)];
    RunParts(slotParts, threads_, [&](int p) {
        int sum = partSum[static_cast<std::size_t>(p)];
        for (int v = PartBegin(slotCount_, slotParts, p), end = PartBegin(slotCount_, slotParts, p + 1); v < end; ++v) {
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
            const int at =
                parts > 1
                    ? std::atomic_ref<int>(edge[static_cast<std::size_t>(lo)]).fetch_add(1, std::memory_order_relaxed)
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
            for (int k = 0; k < size; ++k)
                run.push_back(EdgeAt(bucketed[static_cast<std::size_t>(b + k)]));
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
        for (const int e : lastRun)
            run.push_back(EdgeAt(e));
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

// Edges with smaller index `largest` in the order the seeded quick sort
// over all edges leaves them: only the ranges that hold such an edge are
// partitioned, exactly as the full sort would partition them.
inline std::vector<int> Generator::QuickSortOrderOfLargest(int count, int largest, int inLargest) const {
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

// Pairs the triangles of one run of edges (equal smaller index), in order:
// an edge not yet paired takes the first later one of equal indices, not
// yet paired, that runs the other way in its triangle.
inline void Generator::PairRun(const std::vector<SortedEdge>& run) {
    const std::size_t count = run.size();
    for (std::size_t i = 0; i < count; ++i) {
        const SortedEdge& e = run[i];
        int& mine = info_[static_cast<std::size_t>(e.tri)].neighbour[e.edge];
        if (mine != -1) continue;
        for (std::size_t j = i + 1; j < count; ++j) {
            const SortedEdge& g = run[j];
            if (g.lo != e.lo || g.hi != e.hi) break;
            int& theirs = info_[static_cast<std::size_t>(g.tri)].neighbour[g.edge];
            if (g.forward != e.forward && theirs == -1) {
                mine = g.tri;
                theirs = e.tri;
                break;
            }
        }
    }
}

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
