// Writes the add-on's preset table, a Python module, from the export
// dialog's presets, so that Blender offers exactly the presets the dialog's
// buttons set: preset_writer OUT.py
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

#include "exporter/ExportPresets.h"

namespace {

using Quorvel_3dsmax_sbm_exporter::ExportOptions;

// The add-on's name of each export option (its operator property).
struct OptionName {
    const char* property;
    bool ExportOptions::*field;
};

constexpr OptionName kOptionNames[] = {
    {"export_uvs", &ExportOptions::exportUVs},
    {"export_normals", &ExportOptions::exportNormals},
    {"smooth_normals", &ExportOptions::smoothNormals},
    {"export_tangents", &ExportOptions::exportTangentBasis},
    {"export_cage", &ExportOptions::exportCage},
    {"export_colors", &ExportOptions::exportVCols},
};

std::string Upper(const char* text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: preset_writer OUT.py\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "\"\"\"The export presets, written by the build from the export dialog's presets:\n"
           "the values of every option that each preset sets.\"\"\"\n\nPRESETS = {\n";
    for (const auto& preset : Quorvel_3dsmax_sbm_exporter::kExportPresets) {
        out << "    \"" << Upper(preset.name) << "\": (\"" << preset.label << "\", {";
        const char* separator = "";
        for (const OptionName& option : kOptionNames) {
            out << separator << "\"" << option.property << "\": " << (preset.options.*option.field ? "True" : "False");
            separator = ", ";
        }
        out << "}),\n";
    }
    out << "}\n";
    out.close();
    if (!out) {
        std::cerr << "preset_writer: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
