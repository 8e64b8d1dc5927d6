/*
 * Builds the Python attribute names, stub types and docstrings from the rows of the mesh channel
 * table. DescribeAll visits the rows in table order and Describe fills one entry by the row's
 * role; a face list also looks up the vertex channel its corners index. ChannelNames keeps the
 * result, so other code can use a row number as an index into it.
 */
#include "ChannelNames.h"

#include <cctype>
#include <iterator>
#include <stdexcept>

namespace quorvel_python {

using namespace QuorvelC_SDK_106;
using MeshChannels::Channel;
using MeshChannels::Role;

std::string SnakeCase(const char* camelCase) {
    std::string out;
    for (const char* c = camelCase; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // The underscore goes in where a capital follows a character that is not one, so "uvFaces"
        // gives "uv_faces" but a run of capitals stays together: "UVFaces" gives "uvfaces". The
        // unsigned char matters because isupper and tolower are undefined for negative values.
        if (std::isupper(u) && c != camelCase && !std::isupper(static_cast<unsigned char>(c[-1]))) out += '_';
        out += static_cast<char>(std::tolower(u));
    }
    return out;
}

namespace {

// The vertex channel whose elements the corners of face list `list` index:
// the row that names it as its own faces (positions for the position faces,
// which vertex colours only borrow).
std::size_t IndexedRow(const Channel& list) {
    for (std::size_t r = 0; r < std::size(MeshChannels::kChannels); ++r) {
        const Channel& c = MeshChannels::kChannels[r];
        if (c.role == Role::Vertex && c.faceList == list.id && c.faceUse != MeshChannels::FaceUse::Positions) return r;
    }
    // Reached when the table has a face list that no vertex row claims as its own, which is an
    // error in the table and not in the user's input.
    throw std::logic_error(std::string("no channel is indexed by ") + list.member);
}

// Channels whose attribute is also the name of a mesh operation: reading
// the attribute gives an OperationArray, which runs the method when called.
struct ChannelOperation {
    const char* attribute;
    const char* method;
    const char* doc;
};
constexpr ChannelOperation kChannelOperations[] = {
    {"tangents", "tangent_basis",
     " Calling the array, mesh.tangents(store_magnitudes=False, *, progress=None), computes the tangent basis"
     " (Mesh.tangent_basis)."},
};

std::string Components(const Channel& c) {
    // The element size is in bytes, so a 12-byte element gives "3".
    return std::to_string(c.elementSize / sizeof(float));
}

ChannelName Describe(std::size_t row) {
    const Channel& c = MeshChannels::kChannels[row];
    // indexedRow starts as the row itself, and a face list replaces it below. The values follow
    // the member order of ChannelName.
    ChannelName n{&c, row, SnakeCase(c.member), "", "", "", "", row, ""};
    const std::string label = c.label;
    switch (c.role) {
    case Role::Vertex:
        // The size alone tells colours from float channels, so a vertex channel with elements of a
        // single float would be described as colours.
        if (c.elementSize == sizeof(uint32)) {
            n.arrayType = "npt.NDArray[np.uint32]";
            n.doc = "The " + label + "s, an (N,) uint32 array (0xAARRGGBB) that views the mesh's storage.";
        } else {
            n.arrayType = "npt.NDArray[np.float32]";
            n.doc = "The " + label + "s, an (N, " + Components(c) +
                    ") float32 array that views the mesh's storage: writing into it changes the mesh.";
        }
        n.doc += " Assigning an array of that shape (any dtype numpy casts to it under casting='same_kind')"
                 " gives the channel new storage; None empties it.";
        if (c.elementSize != sizeof(uint32)) n.doc += " NaN is refused.";
        for (const ChannelOperation& op : kChannelOperations)
            if (n.attribute == op.attribute) {
                n.operation = op.method;
                n.arrayType = "OperationArray";
                n.doc += op.doc;
            }
        break;
    case Role::Faces:
        n.indexedRow = IndexedRow(c);
        // Drops the final letter, so "uv_faces" becomes "uv_face_quads"; the member name must
        // therefore end in the plural s.
        n.quadAttribute = n.attribute.substr(0, n.attribute.size() - 1) + "_quads";
        n.arrayType = "npt.NDArray[np.uint32]";
        n.doc = "The " + label + "s' corner indices into " + SnakeCase(MeshChannels::kChannels[n.indexedRow].member) +
                ": a read-only (F, 3) uint32 copy, (F, 4) when a face is a quad. Assign (F, 3) for triangles or"
                " (F, 4) for quads (any integer dtype); every index used must lie within that channel.";
        n.quadDoc = "Which " + label + "s are quads: a read-only (F,) bool copy. Assign an (F,) bool array to"
                    " change them; a face made a quad must have a valid fourth corner.";
        break;
    case Role::Cage:
        n.arrayType = "npt.NDArray[np.void]";
        n.doc = "The " + label + "s, one per position face: a structured array (fields directions (4, 3),"
                " extrusions (4,), cage_positions (4, 3) float32 and corners uint32) that views the mesh's"
                " storage. Assigning a structured array with those fields replaces them; corners must be 3"
                " or 4 and NaN is refused.";
        break;
    }
    return n;
}

std::vector<ChannelName> DescribeAll() {
    std::vector<ChannelName> names;
    for (std::size_t r = 0; r < std::size(MeshChannels::kChannels); ++r)
        names.push_back(Describe(r));
    return names;
}

} // namespace

const std::vector<ChannelName>& ChannelNames() {
    // Built on the first call. If describing a row throws, nothing is kept and the next call tries
    // again.
    static const std::vector<ChannelName> names = DescribeAll();
    return names;
}

} // namespace quorvel_python
