#pragma once

#include <cstdint>
#include <vector>

#include "quorvel/sdk/IPolyMesh.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The welding key of a normal: two normals weld exactly when their texts
// "%4.4f;%4.4f;%4.4f" (Vector::ToStringStd) are equal. Each component is
// kept as the bits of the double that the text shows: the float times 10^4
// (exact in double), rounded to the nearest integer with ties to even as the
// text's correctly rounded fourth decimal is, carrying the float's sign (so
// that "-0.0000" stays apart from "0.0000"). NaNs of one sign share a key,
// as they share a text.
struct NormalKey {
    std::uint64_t c[3];
    friend bool operator==(const NormalKey&, const NormalKey&) = default;
};

NormalKey KeyOf(const QuorvelC_SDK_106::Vector& n) noexcept;

// Welds the normals of one mesh: the first normal met with a key is appended
// to the mesh's normals, later ones with the same key get its index. A table
// of (hash, index) pairs; the key of a stored entry is taken again from the
// mesh's normal, so the table holds no copy of the normals.
class NormalWeld {
public:
    // `expected`: about how many distinct normals will come (a size hint).
    explicit NormalWeld(std::uint32_t expected);

    // A normal with its key and hash worked out, ready to be welded.
    struct Prepared {
        QuorvelC_SDK_106::Vector n;
        NormalKey key;
        std::uint32_t hash;
    };
    static Prepared Prepare(const QuorvelC_SDK_106::Vector& n) noexcept;
    // Asks the processor for the table slot that Weld will look at first.
    void Prefetch(const Prepared& p) const noexcept { __builtin_prefetch(&slots[p.hash & mask]); }

    // The index of n's key in `mesh`'s normals, appending n when the key is
    // new. Raises the SDK Exception when the mesh cannot grow.
    std::uint32_t Weld(const Prepared& p, QuorvelC_SDK_106::IPolyMesh& mesh);
    std::uint32_t Weld(const QuorvelC_SDK_106::Vector& n, QuorvelC_SDK_106::IPolyMesh& mesh) { return Weld(Prepare(n), mesh); }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t index1; // index + 1; 0 is an empty slot
    };
    void Grow();

    std::vector<Slot> slots;
    std::uint32_t mask = 0;
    std::uint32_t count = 0;
};

} // namespace Quorvel_3dsmax_sbm_exporter
