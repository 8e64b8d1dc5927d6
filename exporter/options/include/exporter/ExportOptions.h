#pragma once

namespace Quorvel_3dsmax_sbm_exporter {

// What one export run writes: the snapshot of the dialog's six option check
// boxes, taken when the run starts. The run reads only these.
struct ExportOptions {
    bool exportUVs = false;
    bool exportNormals = false;
    bool smoothNormals = false;
    bool exportTangentBasis = false;
    bool exportCage = false;
    bool exportVCols = false;
};

} // namespace Quorvel_3dsmax_sbm_exporter
