#pragma once

#include <memory>
#include <vector>

#include "Modifier.h"
#include "Object.h"

// A derived object (super class GEN_DERIVOB_CLASS_ID = 2): a base object (a
// plain object or another derived object) with a stack of modifiers. Index 0
// is the top of the stack (applied last). It owns its modifiers and its base
// object. Because modifiers leave geometry unchanged, a node's world state is
// the base object at the bottom of the chain; the derived object itself
// converts to nothing (CanConvertToType 0, ConvertToType null).
class IDerivedObject : public Object {
public:
    explicit IDerivedObject(Object* base = nullptr);
    ~IDerivedObject() override;

    int NumModifiers() const { return static_cast<int>(modifiers_.size()); }
    Modifier* GetModifier(int index);  // null out of range
    Object* GetObjRef() { return base_.get(); }
    // Takes ownership; the previous base object is deleted.
    void ReferenceObject(Object* base);
    // Takes ownership; `index` 0 puts the modifier on top, -1 (or any index
    // past the end) at the bottom.
    void AddModifier(Modifier* modifier, int index = 0);

    Class_ID ClassID() override { return kDerivedObjectClassID; }
    SClass_ID SuperClassID() override { return GEN_DERIVOB_CLASS_ID; }
    int CanConvertToType(Class_ID) override { return 0; }
    Object* ConvertToType(TimeValue, Class_ID) override { return nullptr; }

    // The object at the bottom of the chain (null when there is none).
    Object* FindBaseObject();

private:
    std::unique_ptr<Object> base_;
    std::vector<std::unique_ptr<Modifier>> modifiers_;
};

// Creates a derived object on top of `base` (taking ownership of it).
inline IDerivedObject* CreateDerivedObject(Object* base = nullptr) { return new IDerivedObject(base); }
