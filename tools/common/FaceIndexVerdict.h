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

// A face list read alongside the position faces that holds another number
// of faces: some position face has no face of that list, or the list has
// faces no position face has. Validation compares the UV faces only.
struct BadListLength {
    QuorvelC_SDK_106::uint32 mesh = 0;
    std::string meshName;
    const char* faceList = ""; // "normalFaces"
    QuorvelC_SDK_106::uint32 faces = 0, positionFaces = 0;

    // "mesh 0 "Body": 5 normalFaces for 6 positionFaces"
    std::string Message() const;
};

// The first such list of the geometry: meshes in order, then the face lists
// in the order of their table. Nothing when every list that has faces has
// one per position face.
std::optional<BadListLength> FindBadListLength(const QuorvelC_SDK_106::IGeometry& geometry);

// The first bad index of the geometry: meshes in order, then the face lists
// in the order of their table, then faces and corners. Nothing when every
// index is inside its channel.
std::optional<BadFaceIndex> FindBadFaceIndex(const QuorvelC_SDK_106::IGeometry& geometry);

} // namespace sbm_tool
