#pragma once

#include "Animatable.h"
#include "MaxTypes.h"

// A scene object (geometry, light, camera, helper, derived object). Objects
// are deleted through their virtual destructor; a node owns its object.
class Object : public Animatable {
public:
    // 1 when ConvertToType can make an object of class `target`, else 0.
    virtual int CanConvertToType(Class_ID target) = 0;
    // An object of class `target` at time t, or null. The answer is either
    // this object itself (when it already is of that class) or a new object
    // that the caller deletes.
    virtual Object* ConvertToType(TimeValue t, Class_ID target) = 0;
};

// The result of evaluating a node: the object at the end of its modifier
// stack. Copies share the object; the object belongs to the scene.
class ObjectState : public MaxHeapOperators {
public:
    ObjectState() = default;
    explicit ObjectState(Object* object) : obj(object) {}
    Object* obj = nullptr;
};
