/*
 * Reads an SBM file into an in-memory geometry, then builds scene objects from its poly meshes one
 * after another. A mesh that cannot be built adds a line to `shown` and the loop goes on, while a
 * reader error or a cancel leaves through AbortedByUser. `shown` belongs to the caller, so its
 * text survives the exception.
 */
#include "importer/ImportRun.h"

#include <cstdint>
#include <optional>

#include "importer/builder/AbortedByUser.h"
#include "importer/builder/MeshBuilder.h"
#include "max/Interface.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostHost.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"
#include "quorvel/sbm.h"
#include "quorvel/sdk/Exception.h"
#include "quorvel/sdk/Utils.h"

using namespace QuorvelC_SDK_106;
using MeshImporterExporter_sbm::MeshImporter_SBM;
using MeshImporterExporter_sbm::Translations;

namespace MaxSbmImport {

namespace {

// Puts breaks only between lines, so a single message has no blank line above it.
void AddLine(std::wstring& text, const std::wstring& line) {
    if (!text.empty()) text += L"\n";
    text += line;
}

} // namespace

// The run objects are built in this order and, by leaving scope, released in
// the reverse order on every path.
void RunImport(const ImportRequest& request, std::wstring& shown) {
    const auto cancelled = [&] { return request.core.GetCancel() != 0; };
    HostHost host;
    Translations table(host.GetInfoText0());
    MeshImporter_SBM reader(&host, &table);
    Triangulator_Default triangulator(&host);
    triangulator.LoadOptions();
    HostString error;
    HostGeometry geometry(&host, request.fileName.c_str());
    std::optional<HostString> fileName(std::in_place);
    if (!fileName->SetUnicode(request.fileName.c_str())) throw Exception(std::string("The file name is not valid text"));

    reader.Import(&*fileName, false, false, false, true, &geometry, &error, request.progress);
    // The optional exists so that the string can be released here, before the meshes are built.
    fileName.reset();
    if (!error.IsEmpty()) {
        // The run ends as a cancelled one does, but the user is told why.
        AddLine(shown, error.GetUnicode());
        throw AbortedByUser();
    }
    // Stops a run cancelled during reading before anything is added to the scene.
    if (cancelled()) throw AbortedByUser();

    const uint32 count = geometry.GetNumPolyMeshes();
    for (uint32 i = 0; i < count; ++i) {
        // Widened so that i * 100 cannot overflow 32 bits. Three meshes report 0, 33 and 66; 100
        // is never reached.
        const uint8 percent = static_cast<uint8>(std::uint64_t(i) * 100 / count);
        std::string notBuilt;
        if (!BuildSceneObject(*geometry.GetPolyMesh(i), request.importInterface, request.progress, percent, &host,
                              notBuilt)) {
            AddLine(shown, Utils::toUNICODE(notBuilt.c_str()));
        }
    }
    // Objects already built are not removed here; a cancel at this point skips the redraw and
    // makes ImportProc answer 0.
    if (cancelled()) throw AbortedByUser();
    Interface* views = GetCOREInterface();
    views->RedrawViews(views->GetTime(), REDRAW_NORMAL, nullptr);
}

} // namespace MaxSbmImport
