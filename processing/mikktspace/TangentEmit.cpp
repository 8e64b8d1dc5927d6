// The results: handed to the source one corner at a time, or settled in the
// source's own room, by parts of the face list or of the slots.
#include <cstddef>

#include "TangentGenerator.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {
namespace core {

void Generator::Emit() {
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

} // namespace core
} // namespace mikktspace
} // namespace QuorvelC_SDK_106
