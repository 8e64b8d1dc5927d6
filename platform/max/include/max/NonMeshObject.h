/*
 * Gives lights, cameras and helpers a place in the scene as objects that carry just a super class
 * and a class ID, both fixed at construction. The three factories pair the IDs and return a heap
 * object that the caller owns until a node takes it.
 */
#pragma once

#include "Object.h"

// Lights, cameras and helpers: objects without geometry, which convert to
// nothing (CanConvertToType 0, ConvertToType null).
class NonMeshObject : public Object {
public:
    NonMeshObject(SClass_ID superClass, Class_ID classId) : super_(superClass), class_(classId) {}
    static NonMeshObject* NewLight() { return new NonMeshObject(LIGHT_CLASS_ID, kLightObjectClassID); }
    static NonMeshObject* NewCamera() { return new NonMeshObject(CAMERA_CLASS_ID, kCameraObjectClassID); }
    static NonMeshObject* NewHelper() { return new NonMeshObject(HELPER_CLASS_ID, kHelperObjectClassID); }

    Class_ID ClassID() override { return class_; }
    SClass_ID SuperClassID() override { return super_; }
    int CanConvertToType(Class_ID target) override;
    Object* ConvertToType(TimeValue t, Class_ID target) override;

private:
    SClass_ID super_;
    Class_ID class_;
};
