#pragma once

#include "Mesh.h"
#include "Object.h"

// The triangle-mesh object (class (9, 0), super class GEOMOBJECT_CLASS_ID):
// one Mesh, filled in place through the public member. It converts only to
// its own class, answering itself.
class TriObject : public Object {
public:
    Mesh mesh;

    Mesh& GetMesh() { return mesh; }
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    int CanConvertToType(Class_ID target) override;
    Object* ConvertToType(TimeValue t, Class_ID target) override;
};

// A new, empty triangle-mesh object, allocated on the host heap; the caller
// owns it until a node references it.
TriObject* CreateNewTriObject();
