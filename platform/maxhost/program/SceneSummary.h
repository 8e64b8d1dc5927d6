#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace maxhost { class Scene; }

namespace maxhost_tool {

// The node tree of a scene: for each node its name, hidden and selected
// states, object kind, vertex and face counts, map channels, smoothing
// groups used and modifiers, children nested.
nlohmann::ordered_json SceneJson(maxhost::Scene& scene);

// The same as indented text lines, names in their terminal form
// (TerminalText), so that a line holds no control character.
std::string SceneText(maxhost::Scene& scene);

} // namespace maxhost_tool
