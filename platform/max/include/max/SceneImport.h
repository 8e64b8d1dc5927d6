#pragma once

#include "MaxHeap.h"
#include "MaxTypes.h"

class ImpInterface;
class Interface;

// A scene-import plug-in (super class SCENE_IMPORT_CLASS_ID). Virtual
// operations in this order: destructor, ExtCount, Ext, LongDesc, ShortDesc,
// AuthorName, CopyrightMessage, OtherMessage1, OtherMessage2, Version,
// ShowAbout, DoImport, ZoomExtents.
class SceneImport : public MaxHeapOperators {
public:
    virtual ~SceneImport() = default;
    virtual int ExtCount() = 0;                      // number of file extensions
    virtual const MCHAR* Ext(int n) = 0;             // extension n, without the dot
    virtual const MCHAR* LongDesc() = 0;
    virtual const MCHAR* ShortDesc() = 0;
    virtual const MCHAR* AuthorName() = 0;
    virtual const MCHAR* CopyrightMessage() = 0;
    virtual const MCHAR* OtherMessage1() = 0;
    virtual const MCHAR* OtherMessage2() = 0;
    virtual unsigned int Version() = 0;              // version times 100
    virtual void ShowAbout(HWND owner) = 0;
    // Imports the file into the scene of `ii`; nonzero on success.
    virtual int DoImport(const MCHAR* name, ImpInterface* ii, Interface* i, BOOL suppressPrompts = FALSE) = 0;
    // Whether the host should zoom the viewports to the scene afterwards:
    // -1 (the default) leaves it to the host, 0 no, 1 yes.
    virtual int ZoomExtents() { return -1; }
};
