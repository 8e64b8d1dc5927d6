/*
 * Gives normals that agree after rounding to four decimals one shared index in a mesh, through an
 * open-addressed hash table with linear probing. Prepare works out key and hash without the table,
 * and Weld then probes, compares and appends. Slots refer to positions in the mesh's own normal
 * list, so a table must stay with one mesh whose welded normals keep their places and values.
 */
#include "exporter/NormalWeld.h"

#include <bit>
#include <cmath>

#include "quorvel/sdk/Exception.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

namespace {

std::uint64_t ComponentKey(float f) noexcept {
    // 24 significant bits times 10^4 (14 bits) fit a double's 53: exact.
    const double scaled = static_cast<double>(f) * 10000.0;
    double magnitude = std::fabs(scaled);
    // Without this early answer a NaN would reach the bit cast with its payload, and NaNs of one
    // sign could get different keys.
    if (std::isnan(magnitude)) return std::signbit(scaled) ? 0xFFF8000000000000ull : 0x7FF8000000000000ull;
    if (magnitude < 4503599627370496.0) { // 2^52: below it the value may have a fraction
        auto whole = static_cast<std::int64_t>(magnitude);
        const double fraction = magnitude - static_cast<double>(whole); // exact
        // Ties go to the even neighbour: 0.03125 scales to 312.5 and stays 312, while 0.09375
        // scales to 937.5 and becomes 938.
        if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0)) ++whole;
        magnitude = static_cast<double>(whole);
    }
    return std::bit_cast<std::uint64_t>(std::copysign(magnitude, scaled));
}

// The keys' information sits in the high bits of each double: mix every bit
// into every bit before the low ones pick a slot.
std::uint64_t Mix(std::uint64_t x) noexcept {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    return x ^ (x >> 33);
}

std::uint32_t HashOf(const NormalKey& key) noexcept {
    return static_cast<std::uint32_t>(Mix(Mix(Mix(key.c[0]) ^ key.c[1]) ^ key.c[2]));
}

} // namespace

NormalKey KeyOf(const Vector& n) noexcept {
    return NormalKey{{ComponentKey(n.x), ComponentKey(n.y), ComponentKey(n.z)}};
}

NormalWeld::NormalWeld(std::uint32_t expected) {
    std::uint64_t size = 16;
    while (size < 2ull * expected && size < (1ull << 31)) size *= 2;
    slots.assign(size, Slot{0, 0});
    mask = static_cast<std::uint32_t>(size - 1);
}

NormalWeld::Prepared NormalWeld::Prepare(const Vector& n) noexcept {
    const NormalKey key = KeyOf(n);
    return Prepared{n, key, HashOf(key)};
}

std::uint32_t NormalWeld::Weld(const Prepared& p, IPolyMesh& mesh) {
    const NormalKey& key = p.key;
    const std::uint32_t hash = p.hash;
    const Vector* stored = mesh.GetNormals();
    for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot slot = slots[i];
        // Entries are never removed, so the first empty slot proves that the key is new.
        if (slot.index1 == 0) break;
        if (slot.hash == hash && KeyOf(stored[slot.index1 - 1]) == key) return slot.index1 - 1;
    }
    const std::uint32_t index = mesh.GetNumNormals();
    if (index >= 0x7FFFFFFFu || !mesh.AddNormal(p.n))
        throw Exception(std::string("Not enough memory for the normals of the mesh"));
    // At most half the slots are ever filled, so both probe loops are sure to meet an empty one;
    // with 16 slots, the ninth entry doubles the table. Growing changes the mask, so the slot
    // found above no longer counts and the probe starts again.
    if (2ull * (count + 1) > slots.size()) Grow();
    for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
        if (slots[i].index1 == 0) {
            slots[i] = Slot{hash, index + 1};
            break;
        }
    }
    ++count;
    return index;
}

void NormalWeld::Grow() {
    std::vector<Slot> old(slots.size() * 2, Slot{0, 0});
    old.swap(slots);
    mask = static_cast<std::uint32_t>(slots.size() - 1);
    for (const Slot& slot : old) {
        if (slot.index1 == 0) continue;
        std::uint32_t i = slot.hash & mask;
        while (slots[i].index1 != 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

} // namespace Quorvel_3dsmax_sbm_exporter
