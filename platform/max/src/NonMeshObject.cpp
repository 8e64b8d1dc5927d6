/*
 * Refuses every conversion, whatever the target class, by answering zero and null.
 */
#include "max/NonMeshObject.h"

int NonMeshObject::CanConvertToType(Class_ID) { return 0; }
Object* NonMeshObject::ConvertToType(TimeValue, Class_ID) { return nullptr; }
