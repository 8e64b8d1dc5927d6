// --scale F: multiplies positions and cage data by F.
#include <charconv>
#include <cmath>
#include <string>

#include "common/NumberText.h"
#include "process/OperationTable.h"
#include "quorvel/sdk/IPolyMesh.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

namespace {

using namespace QuorvelC_SDK_106;

// Whether a finite value stays finite once scaled.
bool Overflows(float value, float factor) { return std::isfinite(value) && !std::isfinite(value * factor); }

// One component leaving the float range is enough; a component that is already infinite or NaN
// does not count.
bool Overflows(const Vector& v, float factor) {
    return Overflows(v.x, factor) || Overflows(v.y, factor) || Overflows(v.z, factor);
}

// A mesh without a name, or with one that toUTF8 throws on, is called by its index counted from
// zero: the third mesh becomes "#2".
std::string MeshName(const IPolyMesh& mesh, uint32 index) {
    try {
        if (mesh.GetName() != nullptr && *mesh.GetName() != 0) return Utils::toUTF8(mesh.GetName());
    } catch (...) { // not convertible: the number says which
    }
    return "#" + std::to_string(index);
}

// "" when every position and cage value stays finite, else which mesh would
// get infinite coordinates.
std::string CheckFinite(const IGeometry& geometry, float factor) {
    for (uint32 m = 0; m < geometry.GetNumPolyMeshes(); ++m) {
        const IPolyMesh* mesh = geometry.GetPolyMesh(m);
        if (mesh == nullptr) continue;
        bool overflows = false;
        const Vector* positions = mesh->GetPositions();
        // The flag in the loop condition ends the scan at the first hit. With factor 10 a
        // coordinate of 1e38 would become 1e39, above the float limit of about 3.4e38, so it is
        // reported.
        for (uint32 i = 0; !overflows && i < mesh->GetNumPositions(); ++i) overflows = Overflows(positions[i], factor);
        const IPolyMesh::CageFace* cage = mesh->GetCageFaces();
        // Looks at no more than four corners of a face, and at fewer when numCorners is smaller,
        // so unused corner slots cannot cause a refusal.
        for (uint32 f = 0; !overflows && f < mesh->GetNumCageFaces(); ++f)
            for (unsigned k = 0; k < 4 && k < cage[f].numCorners; ++k)
                overflows = overflows || Overflows(cage[f].cagePositions[k], factor) ||
                            Overflows(cage[f].extrusions[k], factor);
        if (overflows)
            return "scaling by " + NumberText(factor) + " takes mesh \"" + MeshName(*mesh, m) +
                   "\" beyond the largest number a float holds";
    }
    return "";
}

class ScaleOperation final : public ProcessOperation {
public:
    void AddOptions(CLI::App& command) override {
        command.add_option("--scale", factor, "Scale positions and the cage by F")
            ->type_name("F")
            ->check([](const std::string& text) {
                float f = 0.0f;
                const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), f);
                // The number must take up the whole text: "2x" parses as 2 but stops before the x,
                // so it is refused.
                const bool number = failure == std::errc() && end == text.data() + text.size();
                // The finite test is needed because from_chars also accepts "inf" and "nan".
                if (!number || !std::isfinite(f)) return std::string("F must be a finite number");
                return f != 0.0f ? std::string() : std::string("F must not be zero: every position would be the origin");
            });
    }
    // NaN stands for "option not given"; the check in AddOptions refuses a NaN typed by the user,
    // so the two cannot be confused.
    bool Requested() const override { return !std::isnan(factor); }
    std::string Apply(IGeometry& geometry, IProgressCallback*, std::vector<std::string>&) override {
        // All meshes are checked before Scale touches the geometry, so a refused factor leaves
        // every mesh unscaled.
        if (std::string error = CheckFinite(geometry, factor); !error.empty()) return error;
        geometry.Scale(factor);
        return "";
    }

private:
    float factor = NAN;
};

} // namespace

std::unique_ptr<ProcessOperation> MakeScaleOperation() { return std::make_unique<ScaleOperation>(); }

} // namespace sbm_tool
