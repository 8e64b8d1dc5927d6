#pragma once

#include "max/SceneImport.h"

// The import plug-in's own interface: the host's scene import, plus a way to
// end the object from code that did not create it with the host's heap.
class IQuorvel3DSMaxSBMImporter : public SceneImport {
public:
    // Destroys and frees the importer.
    virtual void DeleteThis() = 0;
};
