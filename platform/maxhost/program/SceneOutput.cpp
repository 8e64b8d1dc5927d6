/*
 * Prints a scene's summary first and then, if asked, writes the scene to a file under a status
 * line that is cleared before any error is printed.
 */
#include "SceneOutput.h"

#include <cstdio>

#include "Commands.h"
#include "SceneSummary.h"
#include "common/StandardOutput.h"
#include "common/StatusLine.h"
#include "common/StoppableProgress.h"
#include "common/TerminalProgress.h"
#include "maxscene/SceneFiles.h"

namespace maxhost_tool {

int ShowAndSave(maxhost::Scene& scene, bool json, const std::string& save, bool quiet,
                const InterruptWatch& interrupt) {
    if (json) std::printf("%s\n", SceneJson(scene).dump(2).c_str());
    else std::fputs(SceneText(scene).c_str(), stdout);
    FlushStandardOutput();
    if (save.empty()) return kSuccess;
    ShowStatus(quiet, "writing " + save);
    // Stands as the result when the stop came before the write; otherwise the writer's answer
    // replaces it, empty on success.
    std::string error = "Aborted by user";
    if (!interrupt.Requested()) {
        // The inner scope ends the progress display before ClearStatus runs.
        TerminalProgress display(quiet);
        StoppableProgress progress(display.Get(), interrupt);
        error = maxscene::WriteSceneFile(save, scene, &progress);
    }
    ClearStatus(quiet);
    if (!error.empty()) {
        PrintError(error);
        return kFailure;
    }
    return kSuccess;
}

std::string SaveOptionHelp(const std::string& what) {
    std::string formats;
    // Extensions x and y give "(x, y)" after the text.
    for (const std::string& extension : maxscene::WritableSceneExtensions()) {
        if (!formats.empty()) formats += ", ";
        formats += extension;
    }
    return what + " (" + formats + ")";
}

} // namespace maxhost_tool
