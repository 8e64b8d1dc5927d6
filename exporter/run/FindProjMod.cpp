/*
 * Looks for the projection modifier by walking down the node's stack of derived objects.
 */
#include "exporter/FindProjMod.h"

#include "max/IDerivedObject.h"

namespace Quorvel_3dsmax_sbm_exporter {

IProjectionMod* FindProjMod(INode* node) {
    if (node == nullptr) return nullptr;
    Object* obj = node->GetObjectRef();
    // Each derived object holds modifiers over another object, so the walk ends at the base
    // object, which has none.
    while (obj != nullptr && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = dynamic_cast<IDerivedObject*>(obj);
        if (derived == nullptr) return nullptr;
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            Modifier* modifier = derived->GetModifier(i);
            // The first match ends the search, even when its interface is missing and the answer
            // is null.
            if (modifier != nullptr && modifier->ClassID() == kProjectionModClassID)
                return dynamic_cast<IProjectionMod*>(modifier->GetInterface(kProjectionModInterfaceID));
        }
        obj = derived->GetObjRef();
    }
    return nullptr;
}

} // namespace Quorvel_3dsmax_sbm_exporter
