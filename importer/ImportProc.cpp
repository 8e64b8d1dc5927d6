#include "ImportProc.h"

#include <optional>
#include <string>

#include "ErrorBox.h"
#include "PluginTexts.h"
#include "Quorvel3DSMaxSBMImporter.h"
#include "builder/AbortedByUser.h"
#include "builder/MeshBuilder.h"
#include "max/Interface.h"
#include "quorvel/HostGeometry.h"
#include "quorvel/HostHost.h"
#include "quorvel/HostString.h"
#include "quorvel/Triangulator_Default.h"
#include "quorvel/sbm.h"
#include "quorvel/sdk/CurrentError.h"

using namespace QuorvelC_SDK_106;
using MeshImporterExporter_sbm::MeshImporter_SBM;
using MeshImporterExporter_sbm::Translations;

namespace {

using MaxSbmImport::AbortedByUser;

bool Cancelled(Quorvel3DSMaxSBMImporter& importer) { return importer.GetInterface()->GetCancel() != 0; }

void AddLine(std::wstring& text, const std::wstring& line) {
    if (!text.empty()) text += L"\n";
    text += line;
}

void Redraw() {
    Interface* core = GetCOREInterface();
    core->RedrawViews(core->GetTime(), REDRAW_NORMAL, nullptr);
}

// The run proper. The run objects are built in this order and, by leaving
// scope, released in the reverse order on every path. Texts for the user
// (the reader's error, meshes that could not be built) go to `shown`.
void Run(Quorvel3DSMaxSBMImporter& importer, std::wstring& shown) {
    HostHost host;
    Translations table(host.GetInfoText0());
    MeshImporter_SBM reader(&host, &table);
    Triangulator_Default triangulator(&host);
    triangulator.LoadOptions();
    HostString error;
    HostGeometry geometry(&host, importer.GetFileName().c_str());
    std::optional<HostString> fileName(std::in_place);
    if (!fileName->SetUnicode(importer.GetFileName().c_str())) throw Exception(std::string("The file name is not valid text"));

    reader.Import(&*fileName, false, false, false, true, &geometry, &error, &importer);
    fileName.reset();
    if (!error.IsEmpty()) {
        // The run ends as a cancelled one does, but the user is told why.
        shown = error.GetUnicode();
        throw AbortedByUser();
    }
    if (Cancelled(importer)) throw AbortedByUser();

    const uint32 count = geometry.GetNumPolyMeshes();
    for (uint32 i = 0; i < count; ++i) {
        const uint8 percent = static_cast<uint8>(std::uint64_t(i) * 100 / count);
        std::string notBuilt;
        if (!MaxSbmImport::BuildSceneObject(*geometry.GetPolyMesh(i), *importer.GetImpInterface(), &importer,
                                            percent, &host, notBuilt)) {
            AddLine(shown, Utils::toUNICODE(notBuilt.c_str()));
        }
    }
    if (Cancelled(importer)) throw AbortedByUser();
    Redraw();
}

} // namespace

DWORD WINAPI ImportProc(LPVOID argument) {
    auto& importer = *static_cast<Quorvel3DSMaxSBMImporter*>(argument);
    std::wstring shown;
    DWORD result = 0;
    try {
        Run(importer, shown);
        result = 1;
    } catch (const AbortedByUser&) {
    } catch (...) {
        AddLine(shown, QuorvelC_SDK_106::CurrentErrorWide(kUnexpectedText));
    }
    if (!shown.empty()) ShowErrorBox(shown);
    return result;
}
