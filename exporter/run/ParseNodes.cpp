#include "exporter/ExportRun.h"

#include "max/ClassIds.h"
#include "quorvel/sdk/Exception.h"

namespace Quorvel_3dsmax_sbm_exporter {

using namespace QuorvelC_SDK_106;

namespace {

// Accepted objects: triangle meshes, and whatever converts to one.
bool IsMeshObject(Object* obj) {
    if (obj->SuperClassID() == GEOMOBJECT_CLASS_ID && obj->ClassID() == kTriObjectClassID) return true;
    return obj->CanConvertToType(kTriObjectClassID) == 1;
}

// Nodes driven by a look-at or IK controller are left out.
bool HasSkippedController(INode* node) {
    Control* control = node->GetTMController();
    if (control == nullptr) return false;
    const Class_ID id = control->ClassID();
    return id == kLookAtControlClassID || id == kIKControlClassID;
}

} // namespace

// Each report is a round trip to the dialog's thread, so a node is reported
// (and the stop request looked at) only when the percentage it starts has
// changed: the first node always, then at most one node per percent.
void ExportRun::ParseNodes(const INodeTab& nodes, IGeometry* geom) {
    const int count = nodes.Count();
    long long reported = -1;
    for (int i = 0; i < count; ++i) {
        INode* node = nodes[i];
        if (node == nullptr) continue;
        const long long percent = (static_cast<long long>(i) * 100) / count;
        if (percent != reported) {
            reported = percent;
            if (!Notify(L"Exporting object " + std::wstring(node->GetName()) + L" ...", static_cast<unsigned>(percent)))
                throw Exception(std::string("Aborted by user"));
        }
        if (node->IsTarget() != 0) continue;
        const ObjectState os = node->EvalWorldState(0, TRUE);
        if (os.obj == nullptr || !IsMeshObject(os.obj)) continue;
        if (HasSkippedController(node)) continue;
        ExportMesh(node, os, geom);
    }
}

} // namespace Quorvel_3dsmax_sbm_exporter
