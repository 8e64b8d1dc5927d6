#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_tool {

// One step of `sbm process`. It adds its own options to the command and,
// when they were given, changes the geometry between reading and writing.
class ProcessOperation {
public:
    virtual ~ProcessOperation() = default;
    virtual void AddOptions(CLI::App& command) = 0;
    virtual bool Requested() const = 0;
    // Returns the error text, "" on success; what it passes over, with the
    // work still done, is added to warnings.
    virtual std::string Apply(QuorvelC_SDK_106::IGeometry& geometry, QuorvelC_SDK_106::IProgressCallback* progress,
                              std::vector<std::string>& warnings) = 0;
};

} // namespace sbm_tool
