#pragma once

// The Python names and descriptions of the rows of the SDK's channel table
// (quorvel/PolyMeshChannels.h): what the module's Mesh attributes are called
// and what the stubs say of them. Pure C++, so the stub writer shares it.

#include <cstddef>
#include <string>
#include <vector>

#include "sdk/MeshChannels.h"

namespace quorvel_python {

struct ChannelName {
    const QuorvelC_SDK_106::MeshChannels::Channel* channel;
    std::size_t row;           // the row's place in the table
    std::string attribute;     // "uv_faces": the storage member in snake case
    std::string quadAttribute; // "uv_face_quads" for a face list, else empty
    std::string arrayType;     // the stub's type of the attribute
    std::string doc;           // the attribute's docstring
    std::string quadDoc;       // the quad flags' docstring, for a face list
    std::size_t indexedRow;    // a face list: the vertex channel its corners index
    std::string operation;     // the Mesh method that calling the array runs, or empty
};

// One entry per row of the table, in its order.
const std::vector<ChannelName>& ChannelNames();

// "vertexColors" -> "vertex_colors".
std::string SnakeCase(const char* camelCase);

} // namespace quorvel_python
