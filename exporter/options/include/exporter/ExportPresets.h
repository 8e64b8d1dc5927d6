#pragma once

#include <string_view>

#include "exporter/ExportOptions.h"

namespace Quorvel_3dsmax_sbm_exporter {

// The dialog's two preset buttons: the options each sets, for the dialog and
// for every caller that offers the same presets by name.
struct ExportPreset {
    const char* name;  // as callers name it: "high", "low"
    const char* label; // the dialog's button
    ExportOptions options;
};

inline constexpr ExportPreset kExportPresets[] = {
    // A high definition mesh is baked from: its shape and its normals.
    {"high", "High definition mesh", {.exportNormals = true}},
    // A low definition mesh is baked onto: everything the bake maps through.
    {"low", "Low definition mesh",
     {.exportUVs = true, .exportNormals = true, .exportTangentBasis = true, .exportCage = true}},
};

// The preset of that name, or null.
inline const ExportPreset* FindExportPreset(std::string_view name) {
    for (const ExportPreset& preset : kExportPresets)
        if (name == preset.name) return &preset;
    return nullptr;
}

} // namespace Quorvel_3dsmax_sbm_exporter
