#pragma once

#include "max/ClassDesc.h"

// Describes the importer class to the host. One static instance lives as
// long as the module; it holds no state.
class Quorvel3DSMaxSBMImporter_ClassDesc : public ClassDesc2 {
public:
    int IsPublic() override;
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override;
    const MCHAR* InternalName() override;
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    const MCHAR* Category() override;
    HINSTANCE HInstance() override;
};

// The module's one descriptor.
Quorvel3DSMaxSBMImporter_ClassDesc& ImporterClassDesc();

// The module's instance handle, stored by its entry point on attach.
HINSTANCE& ModuleInstance();
