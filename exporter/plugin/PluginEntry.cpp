// The module's four library entry points.
#include "max/PluginEntry.h"

#include "Quorvel3DSMaxSBMExporter_ClassDesc.h"
#include "WinApi.h"

QUORVEL_PLUGIN_ENTRY const MCHAR* LibDescription() { return L"Quorvel's SBM mesh exporter for 3ds Max"; }

QUORVEL_PLUGIN_ENTRY int LibNumberClasses() {
    // Without SSE support the module reports no classes, leaving the host nothing to create.
    return IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) ? 1 : 0;
}

// Index 0 is the one valid class; others yield null.
QUORVEL_PLUGIN_ENTRY ClassDesc* LibClassDesc(int i) { return i == 0 ? &TheExporterClassDesc() : nullptr; }

QUORVEL_PLUGIN_ENTRY ULONG LibVersion() { return QUORVEL_MAX_LIB_VERSION; }
