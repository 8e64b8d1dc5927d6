#pragma once

#include <optional>
#include <string>

#include "quorvel/sdk/IGeometry.h"

namespace sbm_tool {

// A corner index that points outside the channel it indexes. Validation
// compares counts only, so a file can pass it and still hold such an index.
struct BadFaceIndex {
    QuorvelC_SDK_106::uint32 mesh = 0; // its place in the geometry
    std::string meshName;              // UTF-8
    const char* faceList = "";         // as `sbm info` names the counts: "uvFaces"
    const char* channel = "";          // "uvs"
    QuorvelC_SDK_106::uint32 face = 0, corner = 0, index = 0, channelSize = 0;

    // "mesh 0 "Body": uvFaces 5, corner 2 has index 40, but there are only 36 uvs"
    std::string Message() const;
};

// The first bad index of the geometry: meshes in order, then the face lists
// in the order of their table, then faces and corners. Nothing when every
// index is inside its channel.
std::optional<BadFaceIndex> FindBadFaceIndex(const QuorvelC_SDK_106::IGeometry& geometry);

} // namespace sbm_tool
