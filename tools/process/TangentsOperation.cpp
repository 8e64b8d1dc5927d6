// --tangents [--store-magnitudes]: gives every mesh with UVs a MikkTSpace
// tangent basis, after the normal operations.
#include <string>
#include <vector>

#include "process/OperationTable.h"
#include "quorvel/CMIKK_TangentBasisCalculator.h"
#include "quorvel/HostString.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

namespace {

using namespace QuorvelC_SDK_106;

std::string MeshName(const IPolyMesh& mesh) {
    try {
        return mesh.GetName() != nullptr ? Utils::toUTF8(mesh.GetName()) : std::string();
    } catch (...) {
        return std::string();
    }
}

class TangentsOperation final : public ProcessOperation {
public:
    void AddOptions(CLI::App& command) override {
        CLI::Option* tangentsOption =
            command.add_flag("--tangents", requested, "Give every mesh with UVs a MikkTSpace tangent basis");
        command
            .add_flag("--store-magnitudes", storeMagnitudes,
                      "Scale tangents and binormals by their texture-space magnitudes")
            ->needs(tangentsOption);
    }
    bool Requested() const override { return requested; }
    std::string Apply(IGeometry& geometry, IProgressCallback* progress, std::vector<std::string>& warnings) override {
        // Without a host no options file is written and the map size stays at
        // its preset; both sides are equal powers of two, so the tangents are
        // those the product's host would give.
        CMIKK_TangentBasisCalculator calculator(nullptr);
        for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
            IPolyMesh* mesh = geometry.GetPolyMesh(i);
            if (mesh == nullptr) continue;
            if (mesh->GetNumUVs() == 0 || mesh->GetNumUVFaces() == 0) {
                warnings.push_back("mesh \"" + MeshName(*mesh) + "\" has no UVs, so it gets no tangent basis");
                continue;
            }
            HostString error;
            if (mesh->GetNumNormals() == 0) {
                mesh->AverageNormals(error, progress);
                if (!error.IsEmpty()) return error.GetUTF8();
            }
            calculator.CalculateTangentBasis(mesh, storeMagnitudes, &error, progress);
            if (!error.IsEmpty()) return error.GetUTF8();
        }
        return "";
    }

private:
    bool requested = false, storeMagnitudes = false;
};

} // namespace

std::unique_ptr<ProcessOperation> MakeTangentsOperation() { return std::make_unique<TangentsOperation>(); }

} // namespace sbm_tool
