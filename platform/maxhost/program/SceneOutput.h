#pragma once

#include <string>

namespace maxhost { class Scene; }

namespace maxhost_tool {

// What the scene and import commands share: the scene summary on standard
// output (text or JSON) and, when `save` is not empty, the scene written
// there. Answers the exit status.
int ShowAndSave(maxhost::Scene& scene, bool json, const std::string& save, bool quiet);

// The help text of a --save option: `what` and the formats it can write.
std::string SaveOptionHelp(const std::string& what);

} // namespace maxhost_tool
