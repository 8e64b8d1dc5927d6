#pragma once

#include "MaxHeap.h"
#include "MaxTypes.h"

class ExpInterface;
class Interface;

// A scene-export plug-in (super class SCENE_EXPORT_CLASS_ID). Virtual
// operations in this order: destructor, ExtCount, Ext, LongDesc, ShortDesc,
// AuthorName, CopyrightMessage, OtherMessage1, OtherMessage2, Version,
// ShowAbout, DoExport, SupportsOptions.
class SceneExport : public MaxHeapOperators {
public:
    virtual ~SceneExport() = default;
    virtual int ExtCount() = 0;
    virtual const MCHAR* Ext(int n) = 0;
    virtual const MCHAR* LongDesc() = 0;
    virtual const MCHAR* ShortDesc() = 0;
    virtual const MCHAR* AuthorName() = 0;
    virtual const MCHAR* CopyrightMessage() = 0;
    virtual const MCHAR* OtherMessage1() = 0;
    virtual const MCHAR* OtherMessage2() = 0;
    virtual unsigned int Version() = 0;
    virtual void ShowAbout(HWND owner) = 0;
    // Exports the scene of `ei` to the file; `options` bit SCENE_EXPORT_SELECTED
    // asks for the selected nodes only. Nonzero on success.
    virtual int DoExport(const MCHAR* name, ExpInterface* ei, Interface* i, BOOL suppressPrompts = FALSE,
                         DWORD options = 0) = 0;
    // Whether the exporter supports the options for extension `ext` (default 0).
    virtual BOOL SupportsOptions(int ext, DWORD options) { (void)ext; (void)options; return FALSE; }
};
