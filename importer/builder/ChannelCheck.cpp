/*
 * Decides, before anything is copied, which channels of a poly mesh fit together. The position
 * faces are tested first, because a bad index there ends the check at once with an unbuildable
 * mesh. Normals, vertex colours and UVs are then tested independently, and a misfit costs only the
 * channel concerned. The index tests compare one past the largest corner index with the size of
 * the channel it points into. The flags steer the builder, and the problem lines are ready to be
 * logged or shown.
 */
#include "ChannelCheck.h"

#include <algorithm>
#include <cstdint>

#include "MeshText.h"
#include "ParallelFor.h"

namespace MaxSbmImport {

using QuorvelC_SDK_106::IPolyMesh;
using QuorvelC_SDK_106::uint32;

namespace {

// The largest index that corners 0-2 of the faces name, plus one: the size a
// channel needs to serve them (0 for no faces).
std::uint64_t NeededSize(const IPolyMesh::Face* faces, uint32 count) {
    // Signed 64-bit holds every uint32 count, so the loop variable cannot overflow. Each thread
    // finds the maximum of its own block and the reduction merges them, so no write is shared.
    const std::int64_t n = count;
    uint32 largest = 0;
#pragma omp parallel for schedule(static) reduction(max : largest) if (n >= kParallelMinimum)
    for (std::int64_t k = 0; k < n; ++k) {
        const IPolyMesh::Face& f = faces[k];
        largest = std::max({largest, f.GetIndex(0), f.GetIndex(1), f.GetIndex(2)});
    }
    // Widened before the addition: index 0xFFFFFFFF gives 4294967296 instead of wrapping to 0,
    // which would pass every size test.
    return n == 0 ? 0 : std::uint64_t(largest) + 1;
}

std::string Num(std::uint64_t n) { return std::to_string(n); }

} // namespace

ChannelCheck CheckChannels(const IPolyMesh& mesh) {
    ChannelCheck check;
    const std::string name = "Mesh \"" + MeshNameUTF8(mesh) + "\": ";
    const uint32 positions = mesh.GetNumPositions();
    const uint32 faces = mesh.GetNumPositionFaces();

    const std::uint64_t positionsNeeded = NeededSize(mesh.GetPositionFaces(), faces);
    // With 8 positions, a largest index of 7 needs 8 and passes, while 8 needs 9 and fails. A mesh
    // without faces needs 0 and passes.
    if (positionsNeeded > positions) {
        check.buildable = false;
        check.problems.push_back(name + "not built: position faces name position " + Num(positionsNeeded - 1) +
                                 ", positions " + Num(positions));
        return check;
    }

    const uint32 normals = mesh.GetNumNormals();
    if (normals != 0) {
        const std::string dropped = name + "normals dropped (averaged instead): ";
        const uint32 normalFaces = mesh.GetNumNormalFaces();
        if (normalFaces != 0 && normalFaces != faces) {
            check.problems.push_back(dropped + "normal faces " + Num(normalFaces) + ", position faces " + Num(faces));
        } else if (normalFaces != 0) {
            const std::uint64_t needed = NeededSize(mesh.GetNormalFaces(), normalFaces);
            check.normals = needed <= normals;
            if (!check.normals)
                check.problems.push_back(dropped + "normal faces name normal " + Num(needed - 1) + ", normals " +
                                         Num(normals));
        } else {
            // The position faces will index the normals here, and their corners are already known
            // to be below the number of positions, so equal counts keep them in range.
            check.normals = normals == positions;
            if (!check.normals)
                check.problems.push_back(dropped + "normals " + Num(normals) + " without normal faces, positions " +
                                         Num(positions));
        }
    }

    // Counts of 2^31 and more are no colours at all: the host's counts are
    // signed.
    const std::int32_t colours = static_cast<std::int32_t>(mesh.GetNumVertexColors());
    if (colours >= 1) {
        // The position faces index the colours as well, so a surplus of colours does no harm, but
        // one too few could leave a corner past the end.
        check.colours = static_cast<uint32>(colours) >= positions;
        if (!check.colours)
            check.problems.push_back(name + "vertex colours dropped: vertex colours " + Num(uint32(colours)) +
                                     ", positions " + Num(positions));
    }

    const uint32 uvs = mesh.GetNumUVs();
    const uint32 uvFaces = mesh.GetNumUVFaces();
    if (uvs != 0) {
        const std::string dropped = name + "UVs dropped: ";
        if (uvFaces == 0) {
            // Read through the position faces, as the SDK reads them.
            check.uvs = positionsNeeded <= uvs;
            if (!check.uvs)
                check.problems.push_back(dropped + "position faces without UV faces name UV " +
                                         Num(positionsNeeded - 1) + ", UVs " + Num(uvs));
        } else if (uvFaces != faces) {
            // A texture face belongs to the mesh face of the same index, so the counts must be
            // equal.
            check.problems.push_back(dropped + "UV faces " + Num(uvFaces) + ", position faces " + Num(faces));
        } else if (const std::uint64_t needed = NeededSize(mesh.GetUVFaces(), uvFaces); needed > uvs) {
            check.problems.push_back(dropped + "UV faces name UV " + Num(needed - 1) + ", UVs " + Num(uvs));
        } else {
            check.uvs = true;
        }
    }
    return check;
}

} // namespace MaxSbmImport
