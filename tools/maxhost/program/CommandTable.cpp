/*
 * Lists the subcommands as rows of name, help text and set-up function.
 */
#include "Commands.h"

namespace maxhost_tool {

const CommandRow kCommands[] = {
    {"plugins", "List the plug-in modules loaded and their classes", SetUpPluginsCommand},
    {"scene", "Load a scene file and list its nodes; optionally save it again", SetUpSceneCommand},
    {"import", "Import a file through the import plug-in for its extension", SetUpImportCommand},
    {"export", "Export a scene file to SBM through the export plug-in", SetUpExportCommand},
};
// Computed here, where the array's length is known, so an added row is counted automatically.
const std::size_t kCommandCount = std::size(kCommands);

} // namespace maxhost_tool
