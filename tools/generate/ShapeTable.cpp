// The shapes by name.
#include <utility>

#include "generate/MeshBuilder.h"
#include "generate/ShapeFunctions.h"

namespace sbm_generate {

namespace {

using Build = void (*)(MeshBuilder&, unsigned);

// Built on the first call, and the one place that ties a name to its builder: ShapeNames lists the
// entries in this order and GenerateShape searches them.
const std::vector<std::pair<std::string, Build>>& Table() {
    static const std::vector<std::pair<std::string, Build>> table = {
        {"plane", BuildPlane}, {"cube", BuildCube}, {"sphere", BuildSphere}, {"torus", BuildTorus}};
    return table;
}

} // namespace

const std::vector<std::string>& ShapeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& entry : Table()) list.push_back(entry.first);
        return list;
    }();
    return names;
}

bool GenerateShape(const std::string& shape, const ShapeOptions& options, QuorvelC_SDK_106::IPolyMesh& mesh) {
    // A size of 0 would make the plane and the cube divide by zero in AddGrid.
    if (options.size == 0) return false;
    for (const auto& [name, build] : Table()) {
        // The match is exact, so "Cube" finds nothing and ends in false.
        if (name != shape) continue;
        // Covers WriteTo as well as the builder, so an exception from either becomes a false
        // return.
        try {
            MeshBuilder builder;
            build(builder, options.size);
            return builder.WriteTo(mesh, options);
        } catch (...) { // out of memory while collecting
            return false;
        }
    }
    return false;
}

} // namespace sbm_generate
