#pragma once

#include "max/ClassDesc.h"

// The export plug-in's one class, as the host lists and creates it.
class Quorvel3DSMaxSBMExporter_ClassDesc : public ClassDesc2 {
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

// The one descriptor, alive as long as the module.
Quorvel3DSMaxSBMExporter_ClassDesc& TheExporterClassDesc();
