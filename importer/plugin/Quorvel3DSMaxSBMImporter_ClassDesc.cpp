/*
 * Tells the host how to identify the importer class and creates its instances. The descriptor and
 * the module handle are function-local statics, constructed at first use and reached by reference.
 * The entry point stores the handle through ModuleInstance, and HInstance reads it back, so it is
 * null until then.
 */
#include "Quorvel3DSMaxSBMImporter_ClassDesc.h"

#include <new>

#include "Quorvel3DSMaxSBMImporter.h"

int Quorvel3DSMaxSBMImporter_ClassDesc::IsPublic() { return 1; }

// With nothrow, a failed allocation gives a null pointer instead of an exception that would cross
// into the host.
void* Quorvel3DSMaxSBMImporter_ClassDesc::Create(BOOL) {
    // The host ends the object through SceneImport, on the host's heap.
    return static_cast<SceneImport*>(new (std::nothrow) Quorvel3DSMaxSBMImporter());
}

const MCHAR* Quorvel3DSMaxSBMImporter_ClassDesc::ClassName() { return L"QuorvelSBMImp"; }
const MCHAR* Quorvel3DSMaxSBMImporter_ClassDesc::InternalName() { return L"QuorvelSBMImp"; }
SClass_ID Quorvel3DSMaxSBMImporter_ClassDesc::SuperClassID() { return SCENE_IMPORT_CLASS_ID; }
// The host recognises the class by this pair, so changing it would make this a different plug-in
// class.
Class_ID Quorvel3DSMaxSBMImporter_ClassDesc::ClassID() { return Class_ID(0x416A708B, 0x498B0B94); }
const MCHAR* Quorvel3DSMaxSBMImporter_ClassDesc::Category() { return L""; }
HINSTANCE Quorvel3DSMaxSBMImporter_ClassDesc::HInstance() { return ModuleInstance(); }

Quorvel3DSMaxSBMImporter_ClassDesc& ImporterClassDesc() {
    static Quorvel3DSMaxSBMImporter_ClassDesc desc;
    return desc;
}

HINSTANCE& ModuleInstance() {
    static HINSTANCE instance = nullptr;
    return instance;
}
