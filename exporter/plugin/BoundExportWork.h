#pragma once

#include "exporter/dialog/ExportWork.h"

// The dialog's work bound to the export run.
Quorvel_3dsmax_sbm_exporter::ExportWork BoundExportWork();
