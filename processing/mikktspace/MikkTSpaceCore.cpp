// MikkTSpace tangent space generation: the entry point. It counts the
// triangles and slots, gathers the corner data when the source gives no flat
// view of it and runs the generator's stages (TangentGenerator.h).
//
// Every floating-point expression keeps the operand order and precision of
// the published algorithm so that results agree to the bit with every other
// faithful implementation; the data structures are our own.
#include "MikkTSpaceCore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "TangentGenerator.h"
#include "WorkerThreads.h"
#include "sdk/FreshMemory.h"

namespace QuorvelC_SDK_106 {
namespace mikktspace {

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
        std::vector<core::FacePart> faceParts(static_cast<std::size_t>(parts) + 1, core::FacePart{0, 0, 0});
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
        const core::SlotCorners corners(flat);

        // The bounding box of the weld starts from face 0, corner 0, which is
        // slot 0 unless face 0 takes no slots.
        core::V3 first;
        const int n0 = source.GetNumVerticesOfFace(0);
        if (n0 == 3 || n0 == 4) {
            first = corners.Position(0);
        } else {
            float p[3];
            source.GetPosition(p, 0, 0);
            first = {p[0], p[1], p[2]};
        }

        core::Generator gen(source, flat, corners, faceCount, static_cast<int>(triangles), static_cast<int>(slots),
                            threads, std::move(faceParts));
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
