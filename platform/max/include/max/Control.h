#pragma once

#include "Animatable.h"

// A node's transform controller (super class CTRL_MATRIX3_CLASS_ID). Only its
// class matters to this host: kPRSControlClassID for ordinary nodes, others
// (look-at, IK) for nodes driven by something else.
class Control : public Animatable {
public:
    explicit Control(Class_ID classId = kPRSControlClassID) : class_(classId) {}
    Class_ID ClassID() override { return class_; }
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }

private:
    Class_ID class_;
};
