#pragma once

#include "ClassIds.h"
#include "MaxHeap.h"

// An interface that a host object hands out through GetInterface.
class BaseInterface {
public:
    virtual ~BaseInterface() = default;
    virtual Interface_ID GetID() const = 0;
};

// The root of the host's scene classes (objects, modifiers, controllers):
// each answers its class and super class and may hand out interfaces.
class Animatable : public MaxHeapOperators {
public:
    virtual ~Animatable();
    virtual Class_ID ClassID() = 0;
    virtual SClass_ID SuperClassID() = 0;
    // The interface with this identifier, or null (the default).
    virtual BaseInterface* GetInterface(Interface_ID id);
};
