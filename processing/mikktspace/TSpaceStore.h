// The tangent generator's results per slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "MikkTSpaceCore.h"
#include "TangentVector.h"
#include "WorkBuffer.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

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

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
