#pragma once

#include <string>
#include <vector>

#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelTest {

using namespace QuorvelC_SDK_106;

// Records every report; answers false from report number refuseAt on (0 is
// the first report), or never when refuseAt is negative.
class ProgressLog final : public IProgressCallback {
public:
    struct Report {
        std::wstring text;
        int percent;
        bool operator==(const Report&) const = default;
    };

    explicit ProgressLog(int refuseAt = -1) : refuseAt(refuseAt) {}

    bool Notify(const wchar_t* text, uint8 percent) override {
        reports.push_back({text, percent});
        return refuseAt < 0 || int(reports.size()) <= refuseAt;
    }

    // The percents of the reports carrying text, in order.
    std::vector<int> PercentsOf(const std::wstring& text) const {
        std::vector<int> out;
        for (const Report& r : reports)
            if (r.text == text) out.push_back(r.percent);
        return out;
    }

    std::vector<Report> reports;

private:
    int refuseAt;
};

} // namespace QuorvelTest
