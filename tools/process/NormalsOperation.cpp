// --smooth-normals / --hard-normals: replaces every mesh's normals.
#include "process/OperationTable.h"
#include "quorvel/HostString.h"

namespace sbm_tool {

namespace {

using namespace QuorvelC_SDK_106;

// Holds the two flags that CLI11 fills in during parsing; Requested and Apply read them
// afterwards, so the object must outlive the parse.
class NormalsOperation final : public ProcessOperation {
public:
    void AddOptions(CLI::App& command) override {
        CLI::Option* smoothOption =
            command.add_flag("--smooth-normals", smooth, "Give every position one area-weighted smooth normal");
        CLI::Option* hardOption = command.add_flag("--hard-normals", hard, "Give every face its own flat normal");
        // Giving both flags is a parse error, which is why Apply can take hard normals for granted
        // once smooth is false.
        smoothOption->excludes(hardOption);
    }
    bool Requested() const override { return smooth || hard; }
    std::string Apply(IGeometry& geometry, IProgressCallback* progress, std::vector<std::string>&) override {
        for (uint32 i = 0; i < geometry.GetNumPolyMeshes(); ++i) {
            IPolyMesh* mesh = geometry.GetPolyMesh(i);
            if (mesh == nullptr) continue;
            HostString error;
            if (smooth)
                mesh->AverageNormals(error, progress);
            else
                mesh->HardenNormals(error, progress);
            // The first mesh that reports an error ends the run; the meshes before it have already
            // been processed and are not put back.
            if (!error.IsEmpty()) return error.GetUTF8();
        }
        return "";
    }

private:
    bool smooth = false, hard = false;
};

} // namespace

std::unique_ptr<ProcessOperation> MakeNormalsOperation() { return std::make_unique<NormalsOperation>(); }

} // namespace sbm_tool
