// --triangulate: splits every quad into two triangles.
#include "process/OperationTable.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"

namespace sbm_tool {

namespace {

using namespace QuorvelC_SDK_106;

class TriangulateOperation final : public ProcessOperation {
public:
    void AddOptions(CLI::App& command) override {
        command.add_flag("--triangulate", requested, "Split every quad into two triangles along its shorter diagonal");
    }
    bool Requested() const override { return requested; }
    std::string Apply(IGeometry& geometry, IProgressCallback* progress, std::vector<std::string>&) override {
        // Without a host the triangulator reads and writes no options file:
        // the tool always splits by the built-in rule.
        Triangulator_Default triangulator(nullptr);
        HostString error;
        geometry.Triangulate(&triangulator, &error, progress);
        return error.GetUTF8();
    }

private:
    bool requested = false;
};

} // namespace

std::unique_ptr<ProcessOperation> MakeTriangulateOperation() { return std::make_unique<TriangulateOperation>(); }

} // namespace sbm_tool
