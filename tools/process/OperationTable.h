#pragma once

#include <memory>
#include <vector>

#include "process/ProcessOperation.h"

namespace sbm_tool {

// Every operation of `sbm process`, in the order in which they are applied.
std::vector<std::unique_ptr<ProcessOperation>> MakeProcessOperations();

// One factory per operation, each defined in its own file.
std::unique_ptr<ProcessOperation> MakeTriangulateOperation();
std::unique_ptr<ProcessOperation> MakeScaleOperation();
std::unique_ptr<ProcessOperation> MakeNormalsOperation();
std::unique_ptr<ProcessOperation> MakeTangentsOperation();

} // namespace sbm_tool
