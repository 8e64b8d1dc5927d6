#pragma once

#include <string>

#include "common/InterruptWatch.h"

namespace maxhost { class Scene; }

namespace maxhost_tool {

// What the scene and import commands share: the scene summary on standard
// output (text or JSON) and, when `save` is not empty, the scene written
// there; a stop request that came before the write starts writes nothing,
// one during the write stops it. Answers the exit status.
int ShowAndSave(maxhost::Scene& scene, bool json, const std::string& save, bool quiet,
                const toolsupport::InterruptWatch& interrupt);

// The help text of a --save option: `what` and the formats it can write.
std::string SaveOptionHelp(const std::string& what);

} // namespace maxhost_tool
