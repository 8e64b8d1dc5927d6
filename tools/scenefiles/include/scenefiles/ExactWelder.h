#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scenefiles {

// Gives every distinct value (compared by its bits, so -0 and +0 differ and
// a NaN equals the same NaN) one index, in the order of first appearance.
// Value is any trivially copyable type whose size is a multiple of 4 bytes.
template <class Value> class ExactWelder {
public:
    static constexpr std::size_t kWords = sizeof(Value) / 4;
    static_assert(sizeof(Value) % 4 == 0 && kWords > 0);
    using Key = std::array<std::uint32_t, kWords>;

    explicit ExactWelder(std::size_t expected = 0) { Reserve(expected); }

    // Room for `more` further values without rehashing.
    void Reserve(std::size_t more) {
        values.reserve(values.size() + more);
        Grow(values.size() + more);
    }

    // The index of value, a new one when it has not been seen.
    std::uint32_t Index(const Value& value) {
        const std::uint32_t hash = Hash(value);
        const std::uint32_t mask = static_cast<std::uint32_t>(slots.size() - 1);
        for (std::uint32_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = slots[slot];
            if (entry == kEmpty) {
                const auto index = static_cast<std::uint32_t>(values.size());
                values.push_back(value);
                slots[slot] = Slot(hash, index);
                if (2 * values.size() > slots.size()) Grow(values.size());
                return index;
            }
            // The hash kept beside the index spares most visits to the values.
            const auto index = static_cast<std::uint32_t>(entry);
            if ((entry >> 32) == hash && std::memcmp(&values[index], &value, sizeof(Value)) == 0) return index;
        }
    }

    // The distinct values, by index.
    const std::vector<Value>& Values() const noexcept { return values; }

    // The 32-bit hash kept beside each index. Values of equal hash are still
    // compared by their bits.
    static std::uint32_t Hash(const Value& value) noexcept {
        Key key;
        std::memcpy(key.data(), &value, sizeof(Value));
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint32_t word : key) h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        return static_cast<std::uint32_t>(h ^ (h >> 29) ^ (h >> 47));
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);

    static std::uint64_t Slot(std::uint32_t hash, std::uint32_t index) noexcept {
        return (std::uint64_t(hash) << 32) | index;
    }

    // Room for at least twice `count` entries, rebuilt from the keys.
    void Grow(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count + 2) size *= 2;
        if (size <= slots.size()) return;
        slots.assign(size, kEmpty);
        const std::uint32_t mask = static_cast<std::uint32_t>(size - 1);
        for (std::uint32_t index = 0; index < values.size(); ++index) {
            const std::uint32_t hash = Hash(values[index]);
            std::uint32_t slot = hash & mask;
            while (slots[slot] != kEmpty) slot = (slot + 1) & mask;
            slots[slot] = Slot(hash, index);
        }
    }

    std::vector<std::uint64_t> slots; // hash << 32 | index, or kEmpty
    std::vector<Value> values;
};

} // namespace scenefiles
