// --scale F: multiplies positions and cage data by F.
#include <charconv>
#include <cmath>

#include "process/OperationTable.h"

namespace sbm_tool {

namespace {

class ScaleOperation final : public ProcessOperation {
public:
    void AddOptions(CLI::App& command) override {
        command.add_option("--scale", factor, "Scale positions and the cage by F")
            ->type_name("F")
            ->check([](const std::string& text) {
                float f = 0.0f;
                const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), f);
                const bool number = failure == std::errc() && end == text.data() + text.size();
                return number && std::isfinite(f) ? std::string() : std::string("F must be a finite number");
            });
    }
    bool Requested() const override { return !std::isnan(factor); }
    std::string Apply(QuorvelC_SDK_106::IGeometry& geometry, QuorvelC_SDK_106::IProgressCallback*) override {
        geometry.Scale(factor);
        return "";
    }

private:
    float factor = NAN;
};

} // namespace

std::unique_ptr<ProcessOperation> MakeScaleOperation() { return std::make_unique<ScaleOperation>(); }

} // namespace sbm_tool
