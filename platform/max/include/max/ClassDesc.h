#pragma once

#include "ClassIds.h"
#include "MaxHeap.h"

// Describes one plug-in class to the host. The host asks LibClassDesc(i) for
// each class a module offers, registers it by its super class and creates
// objects with Create. A module's descriptors live as long as the module.
class ClassDesc : public MaxHeapOperators {
public:
    virtual ~ClassDesc() = default;
    // Nonzero when the class is listed for the user (default 1).
    virtual int IsPublic() { return 1; }
    // A new object of the class, allocated with the host's heap operators;
    // the host deletes it through its virtual destructor. `loading` is TRUE
    // when a saved scene is being loaded (never, in this host).
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;
    // Name for scripts, independent of the language (default: ClassName).
    virtual const MCHAR* InternalName() { return ClassName(); }
    // The instance handle of the module that holds the class (default null).
    virtual HINSTANCE HInstance() { return nullptr; }
};

// The descriptor base that plug-ins derive from.
class ClassDesc2 : public ClassDesc {};
