#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelTest {

using namespace QuorvelC_SDK_106;

// Records every report; from report number refuseAt on (0 is the first
// report) answers false, or throws when asked to; never when refuseAt is
// negative.
class ProgressLog : public IProgressCallback {
public:
    struct Report {
        std::wstring text;
        int percent;
        bool operator==(const Report&) const = default;
    };

    explicit ProgressLog(int refuseAt = -1, bool throwing = false) : refuseAt(refuseAt), throwing(throwing) {}

    bool Notify(const wchar_t* text, uint8 percent) override {
        reports.push_back({text, percent});
        if (refuseAt < 0 || int(reports.size()) <= refuseAt) return true;
        if (throwing) throw std::runtime_error("callback failed");
        return false;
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
    bool throwing;
};

} // namespace QuorvelTest
