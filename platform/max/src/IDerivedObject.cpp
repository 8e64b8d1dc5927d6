/*
 * Keeps a base object under an ordered list of modifiers and owns both.
 */
#include "max/IDerivedObject.h"

IDerivedObject::IDerivedObject(Object* base) : base_(base) {}

IDerivedObject::~IDerivedObject() = default;

Modifier* IDerivedObject::GetModifier(int index) {
    if (index < 0 || index >= NumModifiers()) return nullptr;
    return modifiers_[static_cast<std::size_t>(index)].get();
}

void IDerivedObject::ReferenceObject(Object* base) {
    if (base != base_.get()) base_.reset(base);
}

// Takes ownership of the modifier; an index outside 0 to NumModifiers() appends it instead.
void IDerivedObject::AddModifier(Modifier* modifier, int index) {
    if (modifier == nullptr) return;
    std::unique_ptr<Modifier> owned(modifier);
    if (index < 0 || index > NumModifiers()) index = NumModifiers();
    modifiers_.insert(modifiers_.begin() + index, std::move(owned));
}

// A base may itself be a derived object, so this descends until another kind of object, or null,
// is reached.
Object* IDerivedObject::FindBaseObject() {
    Object* object = base_.get();
    while (object != nullptr && object->SuperClassID() == GEN_DERIVOB_CLASS_ID)
        object = static_cast<IDerivedObject*>(object)->GetObjRef();
    return object;
}
