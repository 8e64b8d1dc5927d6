/*
 * Supplies the base defaults: whatever interface ID is asked for, the answer is null.
 */
#include "max/Animatable.h"

Animatable::~Animatable() = default;

BaseInterface* Animatable::GetInterface(Interface_ID) {
    return nullptr;
}
