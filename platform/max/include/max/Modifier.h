#pragma once

#include "Animatable.h"

// A modifier on a derived object's stack (super class OSM_CLASS_ID). The
// host's modifiers leave the geometry they modify unchanged.
class Modifier : public Animatable {
public:
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
};
