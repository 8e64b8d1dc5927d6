/*
 * Describes the exporter class to the host and creates its instances, through one descriptor
 * object shared by the whole module.
 */
#include "Quorvel3DSMaxSBMExporter_ClassDesc.h"

#include "Quorvel3DSMaxSBMExporter.h"
#include "WinApiTesting.h"

int Quorvel3DSMaxSBMExporter_ClassDesc::IsPublic() { return 1; }

void* Quorvel3DSMaxSBMExporter_ClassDesc::Create(BOOL) {
    // Cast to SceneExport before the pointer becomes void*, so that it holds the address of that
    // base, whatever the class layout.
    return static_cast<SceneExport*>(new Quorvel3DSMaxSBMExporter);
}

const MCHAR* Quorvel3DSMaxSBMExporter_ClassDesc::ClassName() { return L"QuorvelSBMExp"; }
const MCHAR* Quorvel3DSMaxSBMExporter_ClassDesc::InternalName() { return L"QuorvelSBMExp"; }
SClass_ID Quorvel3DSMaxSBMExporter_ClassDesc::SuperClassID() { return SCENE_EXPORT_CLASS_ID; }
Class_ID Quorvel3DSMaxSBMExporter_ClassDesc::ClassID() { return Class_ID(0x40CD2402, 0x49557079); }
const MCHAR* Quorvel3DSMaxSBMExporter_ClassDesc::Category() { return L""; }

HINSTANCE Quorvel3DSMaxSBMExporter_ClassDesc::HInstance() {
    // The address of a function in this module identifies the module.
    return winapi::ModuleOfAddress(reinterpret_cast<const void*>(&TheExporterClassDesc));
}

Quorvel3DSMaxSBMExporter_ClassDesc& TheExporterClassDesc() {
    // Built on first use; later calls return the same object.
    static Quorvel3DSMaxSBMExporter_ClassDesc desc;
    return desc;
}
