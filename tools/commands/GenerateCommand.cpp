// sbm generate SHAPE OUT.sbm: writes one of the sample meshes.
#include <memory>
#include <string>

#include "commands/Commands.h"
#include "common/InterruptWatch.h"
#include "common/Messages.h"
#include "quorvel/SbmFiles.h"
#include "common/TerminalProgress.h"
#include "generate/Shapes.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/sdk/Utils.h"

namespace sbm_tool {

using namespace toolsupport;

using namespace QuorvelC_SDK_106;

namespace {

struct GenerateOptions {
    std::string shape, output, name;
    sbm_generate::ShapeOptions shapeOptions;
    // The flag can only switch normals off, so Run turns it round into shapeOptions.normals.
    bool noNormals = false;
};

// Takes a copy, because it fills in the normals setting and the parsed options should stay as they
// were.
int Run(GenerateOptions options, const ToolState& state) {
    options.shapeOptions.normals = !options.noNormals;
    // An empty --name counts as none, so the mesh is then called after its shape.
    const std::string name = options.name.empty() ? options.shape : options.name;
    HostGeometry geometry(nullptr, L"generated");
    IPolyMesh* mesh = geometry.AddPolyMesh();
    // The checks stop at the first failure, so mesh is not used when it is null.
    if (mesh == nullptr || !mesh->SetName(Utils::toUNICODE(name.c_str()).c_str()) ||
        !sbm_generate::GenerateShape(options.shape, options.shapeOptions, *mesh)) {
        PrintError("cannot generate " + options.shape + " of size " + std::to_string(options.shapeOptions.size) +
                   " (out of memory?)");
        return kFailure;
    }
    // Until now a signal ends the tool with nothing on disk. From here on a
    // stop request before writing writes nothing, and a write that has begun
    // is completed rather than leaving a temporary file.
    const InterruptWatch interrupt;
    TerminalProgress progress(state.quiet);
    // An empty string means success. The stop request is checked just before the write, so a stop
    // that came earlier leaves an existing output file untouched.
    const std::string error =
        interrupt.Requested() ? "Aborted by user" : WriteSbmFile(options.output, geometry, progress.Get());
    if (!error.empty()) {
        PrintError(error);
        return kFailure;
    }
    return kSuccess;
}

} // namespace

void AddGenerateCommand(CLI::App& app, ToolState& state) {
    // The parser keeps references to these fields and fills them after this function has returned,
    // so the callback shares ownership to keep them alive.
    auto options = std::make_shared<GenerateOptions>();
    CLI::App* command = app.add_subcommand("generate", "Write a deterministic sample mesh with positions, UVs, faces "
                                                       "and a cage (normals unless --no-normals)");
    // An unknown shape is refused while parsing, before Run is called.
    command->add_option("shape", options->shape, "Shape to generate")
        ->required()
        ->check(CLI::IsMember(sbm_generate::ShapeNames()));
    command->add_option("output", options->output, "SBM file to write")->required();
    // Zero is refused. At the upper limit a cube has 12*16384*16384 = 3221225472 triangles, a
    // count that still fits in 32 bits.
    command->add_option("-s,--size", options->shapeOptions.size,
                        "Subdivisions: the plane has 2*N*N triangles, the cube 12*N*N, sphere and torus about 4*N*N")
        ->check(CLI::Range(1u, 16384u))
        ->capture_default_str();
    command->add_option("--name", options->name, "Mesh name (default: the shape's name)");
    command->add_flag("--no-normals", options->noNormals, "Leave out the normals and their faces");
    command->add_flag("--tangents", options->shapeOptions.tangentBasis, "Add tangents and binormals");
    command->add_flag("--colors", options->shapeOptions.vertexColors, "Add vertex colours");
    // state is held by reference and must outlive the parsing.
    command->callback([options, &state] { state.status = Run(*options, state); });
}

} // namespace sbm_tool
