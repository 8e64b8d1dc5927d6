#pragma once

#include <string>
#include <vector>

#include "scenefiles/ExactWelder.h"
#include "convert/MeshInstances.h"
#include "quorvel/sdk/IPolyMesh.h"

namespace sbm_convert {

// Gathers the faces of one or more mesh instances into one poly mesh: positions,
// normals and UVs (first set) each welded to their exactly equal values with
// their own face lists, so split normals and UV seams are kept to the bit;
// vertex colours (first set) one per position, the mean of its corners;
// triangles and quads as they are, larger polygons split into triangles;
// points and lines passed over. The faces of an instance whose transform
// mirrors get their corners reversed, so that they face outwards.
class PolyMeshBuilder {
public:
    // Fills `target`, an empty poly mesh: faces as they are added, the
    // channels when Finish is called.
    explicit PolyMeshBuilder(QuorvelC_SDK_106::IPolyMesh& target) noexcept : target(target) {}

    // The faces a mesh gives: its triangles and quads, and n - 2 for each
    // polygon of n corners (points and lines give none).
    static std::size_t FacesOf(const aiMesh& mesh) noexcept;

    // Adds the faces of `instance`. With a cage, which must match it (see
    // CageMismatch), every face also gets its cage corners. Returns
    // the error text, "" on success; after a failure the builder is not used.
    std::string Add(const MeshInstance& instance, const MeshInstance* cage);

    // Faces added so far, and the point and line faces passed over.
    std::size_t Faces() const noexcept { return faces; }
    std::size_t SkippedFaces() const noexcept { return skipped; }
    // Channels that some added instances had and others lacked, so that the
    // poly mesh goes without them ("normals", "UVs", "vertex colours").
    std::vector<std::string> DroppedChannels() const;
    // Positions whose corners came with different colours (their mean is
    // kept), counted when the colours are written.
    std::size_t MixedColorPositions() const noexcept { return mixedColors; }

    // Names the mesh and writes its channels. Returns the error text, "" on success.
    std::string Finish(const std::string& name);

private:
    struct Coverage {
        bool some = false, all = true;
        void Note(bool has) noexcept { some = some || has; all = all && has; }
        bool Kept() const noexcept { return some && all; }
    };
    // In double, so that the mean of equal values is that value exactly
    // (in float it can land below it, and the byte would be one less).
    struct ColorSum {
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
        unsigned count = 0;
        aiColor4D first;     // the colour of the first corner
        bool mixed = false;  // a later corner had another one
    };

    scenefiles::ExactWelder<QuorvelC_SDK_106::Vector> positions;
    scenefiles::ExactWelder<QuorvelC_SDK_106::Vector> normals;
    scenefiles::ExactWelder<QuorvelC_SDK_106::Vector2> uvs;
    std::vector<ColorSum> colors; // by position
    QuorvelC_SDK_106::IPolyMesh& target;
    std::size_t faces = 0;
    Coverage normalCoverage, uvCoverage, colorCoverage;
    std::size_t skipped = 0;
    std::size_t mixedColors = 0;
};

} // namespace sbm_convert
