// Runs the npm package mikktspace (tests/mikk/oracle) on triangle soups
// through node, for the cross-check test and the benchmark.
#pragma once

#include <string>
#include <vector>

#include "TriangleSoup.h"

namespace mikktest {

struct OracleResult {
    bool ok = false;             // the package produced tangents
    double nanoseconds = 0;      // time spent in generateTangents
    std::vector<float> tangents; // 4 per corner: xyz and sign
};

class Oracle {
public:
    // Folder holding run_oracle.mjs and node_modules.
    explicit Oracle(std::string folder);

    // Empty when node and the package are usable, otherwise why not.
    std::string Unavailable() const;

    // Runs every soup (triangles only) in one node process. Throws
    // std::runtime_error when node cannot be run or its output is malformed.
    std::vector<OracleResult> Run(const std::vector<const Soup*>& soups) const;

private:
    std::string folder_;
};

} // namespace mikktest
