#pragma once

#include "max/CStr.h"
#include "max/SceneExport.h"
#include "max/Tab.h"

// The export plug-in's own interface, for code that holds an exporter object
// (made by its class descriptor, class id 0x40CD2402 0x49557079): export a
// file, or exactly the given nodes, with given options and without waiting
// for the user. Virtual operations follow those of SceneExport, in this
// order: DeleteThis, ExportWithOptions, ExportNodesWithOptions.
class IQuorvel3DSMaxSBMExporter : public SceneExport {
public:
    // Destroys the object.
    virtual void DeleteThis() = 0;

    // Exports the current scene (all visible nodes, or the selected ones) to
    // fileName. True when the dialog was shown and has closed, also when the
    // run itself failed or was stopped: its outcome is in the log, which is
    // stored in UTF-8 in *logText when logText is not null.
    virtual bool ExportWithOptions(const wchar_t* fileName, const bool exportSelectedOnly, const bool exportUVs,
                                   const bool exportNormals, const bool smoothNormals, const bool exportTangentBasis,
                                   const bool exportCage, const bool exportVCols, CStr* logText) = 0;

    // The same for exactly the nodes of the table.
    virtual bool ExportNodesWithOptions(const wchar_t* fileName, const INodeTab* nodesToExport, const bool exportUVs,
                                        const bool exportNormals, const bool smoothNormals,
                                        const bool exportTangentBasis, const bool exportCage, const bool exportVCols,
                                        CStr* logText) = 0;
};
