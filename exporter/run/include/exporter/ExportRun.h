#pragma once

#include <functional>
#include <optional>
#include <string>

#include "exporter/ExportOptions.h"
#include "max/ExpInterface.h"
#include "max/INode.h"
#include "max/Interface.h"
#include "max/Tab.h"
#include "quorvel/HostHost.h"
#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106 { class CMIKK_TangentBasisCalculator; }

namespace Quorvel_3dsmax_sbm_exporter {

// One export run, without a window: collects the scene's nodes, turns each
// accepted node into a triangle poly mesh, completes normals and tangent
// bases and writes the SBM file. The export dialog owns one per run and
// forwards its progress callback and its log to it.
class ExportRun {
public:
    // Receives each log line (a warning or the success line) without the
    // dialog's "- " prefix.
    using LogSink = std::function<void(const std::wstring&)>;

    struct Settings {
        std::wstring fileName;                   // the target SBM file
        ExpInterface* expInterface = nullptr;     // its scene is walked when there is no node table
        Interface* coreInterface = nullptr;       // the current time for node transforms (time 0 when null)
        bool exportSelected = false;              // walk: only selected nodes
        const INodeTab* nodesToExport = nullptr;  // exactly these nodes, or null
        ExportOptions options;
    };

    // How a run ended. `error` holds the text for the dialog's "Error" box
    // (shown unless the user stopped the run).
    struct Outcome {
        bool written = false;
        bool failed = false;
        std::wstring error;
    };

    // `callback` may be null (then the run never stops early); `log` may be
    // empty (then lines are dropped).
    ExportRun(Settings settings, QuorvelC_SDK_106::IProgressCallback* callback, LogSink log);

    // Where the run's host services find their folders (the running
    // system's when not set).
    void SetHostLookups(QuorvelC_SDK_106::HostLookups lookups) { hostLookups = std::move(lookups); }

    // The worker run: host services, collection, ParseNodes, the finishing
    // step; then an empty progress text at 0 % and, when the file was
    // written, the success line. Never throws.
    Outcome ExportProc();

    // Filters the collected nodes in order and extracts each accepted one.
    // Raises the SDK Exception "Aborted by user" when a progress report
    // answers false; errors of ExportMesh pass through.
    void ParseNodes(const INodeTab& nodes, QuorvelC_SDK_106::IGeometry* geom);

    // Adds one poly mesh to `geom` and fills it from the node's evaluated
    // object. Errors come out as the SDK Exception with the message text.
    void ExportMesh(INode* node, const ObjectState& os, QuorvelC_SDK_106::IGeometry* geom);

    // The finishing step's per-mesh work: smoothing, tangent basis and the
    // "Adding mesh" reports.
    void FinishMeshes(QuorvelC_SDK_106::IGeometry& geom, QuorvelC_SDK_106::CMIKK_TangentBasisCalculator& calculator);
    // Writes the geometry to the file named by the geometry's name.
    void WriteGeometry(QuorvelC_SDK_106::IHost& host, QuorvelC_SDK_106::IGeometry& geom);

    const Settings& GetSettings() const noexcept { return settings; }

private:
    bool Notify(const std::wstring& text, unsigned percent);
    void Log(const std::wstring& text);
    bool RunSteps(QuorvelC_SDK_106::IHost& host);
    void ExtractMesh(INode* node, const ObjectState& os, QuorvelC_SDK_106::IGeometry* geom);

    Settings settings;
    QuorvelC_SDK_106::IProgressCallback* callback;
    LogSink log;
    std::optional<QuorvelC_SDK_106::HostLookups> hostLookups;
};

} // namespace Quorvel_3dsmax_sbm_exporter
