#pragma once

// One run of `sbm convert`: its arguments and options (added to a command
// line parser, so every caller takes the same ones with the same checks), and
// the conversion itself, which prints nothing and leaves messages, warnings
// and progress to the caller.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "process/ProcessOperation.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace sbm_tool {

struct ConvertRequest {
    ConvertRequest();
    ~ConvertRequest();
    ConvertRequest(const ConvertRequest&) = delete;
    ConvertRequest& operator=(const ConvertRequest&) = delete;

    // The input and output arguments and every option, bound to the members.
    void AddArguments(CLI::App& command);

    std::string input, output, format, cage, cageOut;
    bool merge = false;
    // Quads are always split as the baker would split them; then the
    // operations of `sbm process` that were asked for, in its order.
    std::unique_ptr<ProcessOperation> triangulate;
    std::vector<std::unique_ptr<ProcessOperation>> operations;
    const ProcessOperation* tangents = nullptr; // the one of them that computes the tangent basis
};

struct ConvertOutcome {
    enum class Kind { kDone, kBadUsage, kFailed };
    Kind kind = Kind::kDone;
    std::string error;                 // for kBadUsage and kFailed
    std::vector<std::string> warnings; // what was passed over, in order
    std::vector<std::string> notes;    // what the input says of itself (its unit), for the user
};

// The callbacks of a run. display hears the reports of the steps that finish
// what they began (writing an SBM file); stoppable those of the steps that can
// stop, and stops them by answering false; stopRequested is asked between
// steps. Any may be null. A stopped run ends with "Aborted by user" and
// nothing written.
struct ConvertCallbacks {
    QuorvelC_SDK_106::IProgressCallback* display = nullptr;
    QuorvelC_SDK_106::IProgressCallback* stoppable = nullptr;
    std::function<bool()> stopRequested;
};

// Scene file to SBM or SBM to scene file, as the extensions (or --format)
// say; usage faults are found before any file is touched.
ConvertOutcome Convert(ConvertRequest& request, const ConvertCallbacks& callbacks);

} // namespace sbm_tool
