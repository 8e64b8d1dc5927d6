#pragma once

#include <string>
#include <vector>

#include "quorvel/sdk/IPolyMesh.h"

namespace MaxSbmImport {

// Which channels of a poly mesh may reach the host arrays. Face data comes
// from a file and is checked before anything is copied: an index at or past
// the end of its channel, or counts that do not fit together, never reach
// the host.
struct ChannelCheck {
    // The position faces index the positions: the mesh can be built.
    bool buildable = true;
    // Explicit normals (with their normal faces, or the position faces).
    bool normals = false;
    // Vertex colours on map channel 0 (their faces are the position faces).
    bool colours = false;
    // Texture vertices, with their own faces or else the position faces.
    bool uvs = false;
    // One line per problem, naming the mesh and the channel.
    std::vector<std::string> problems;
};

// Checks every channel the builder copies:
// - position faces: corners 0-2 below the number of positions, else the mesh
//   is not buildable;
// - normals: with normal faces, as many as position faces and their corners
//   below the number of normals; without, exactly one normal per position;
// - vertex colours: at least as many as positions;
// - UVs: with UV faces, as many as position faces and their corners below
//   the number of UVs; without, the position faces' corners below it (the
//   UVs are then read through the position faces).
// A broken channel is dropped (its flag false, one problem line); a channel
// the mesh does not have is simply false. The scans run in parallel.
ChannelCheck CheckChannels(const QuorvelC_SDK_106::IPolyMesh& mesh);

} // namespace MaxSbmImport
