/*
 * A triangle object that converts only to its own class, and then returns itself, not a copy the
 * caller could own.
 */
#include "max/TriObject.h"

Class_ID TriObject::ClassID() { return kTriObjectClassID; }
SClass_ID TriObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }

int TriObject::CanConvertToType(Class_ID target) {
    return target == kTriObjectClassID ? 1 : 0;
}

Object* TriObject::ConvertToType(TimeValue, Class_ID target) {
    return target == kTriObjectClassID ? this : nullptr;
}

TriObject* CreateNewTriObject() {
    return new TriObject();
}
