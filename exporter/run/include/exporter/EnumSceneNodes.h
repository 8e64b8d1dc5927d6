#pragma once

#include <memory>

#include "max/IScene.h"
#include "max/Tab.h"
#include "quorvel/HostGeometry.h"

namespace Quorvel_3dsmax_sbm_exporter {

// Collects the nodes of one export run, and owns the run's geometry: the
// geometry and every poly mesh in it live exactly as long as the collector.
class EnumSceneNodes : public ITreeEnumProc {
public:
    // The geometry is made with `h` and named `geomName` (the target path).
    EnumSceneNodes(QuorvelC_SDK_106::IHost* h, const wchar_t* geomName);
    ~EnumSceneNodes() override;
    EnumSceneNodes(const EnumSceneNodes&) = delete;
    EnumSceneNodes& operator=(const EnumSceneNodes&) = delete;

    // Scene walk: appends every node that is not hidden and, with the
    // selection-only flag, selected. Always answers 0 (go on).
    int callback(INode* node) override;

    // Takes the table's entries as they are (hidden, unselected and null
    // entries included), in table order, and sets the selection-only flag.
    void Init(const INodeTab* nlist);

    INodeTab nodes;
    std::unique_ptr<QuorvelC_SDK_106::HostGeometry> geometry;
    bool selectionOnly = false;
};

} // namespace Quorvel_3dsmax_sbm_exporter
