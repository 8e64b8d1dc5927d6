/*
 * Writes a scene to a staging folder and commits it to the target once every step has succeeded.
 * WriteScene uses WriteObj or Assimp's exporter, then lets AddGltfTangents work on the staged
 * output, and calls Commit last. A callback that answers false is remembered in stopped, which
 * WriteProgress shares with WriteScene.
 */
#include "convert/SceneWriter.h"

#include <assimp/Exporter.hpp>
#include <assimp/ProgressHandler.hpp>

#include "convert/GltfTangents.h"
#include "convert/ObjWriter.h"
#include "convert/StagingFolder.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

const wchar_t* const kWriting = L"Writing";

class WriteProgress final : public Assimp::ProgressHandler {
public:
    WriteProgress(IProgressCallback* callback, bool& stopped) : callback(callback), stopped(stopped) {}
    // Once stopped is true it stays so, and every later call answers false. Reports outside 0 to 1
    // are clamped, so 1.7 is passed on as 100.
    bool Update(float percentage) override {
        if (callback == nullptr) return true;
        const float clamped = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        if (!callback->Notify(kWriting, static_cast<uint8>(clamped * 100.0f))) stopped = true;
        return !stopped;
    }

private:
    IProgressCallback* callback;
    bool& stopped;
};

} // namespace

std::string WriteScene(const aiScene& scene, const OutputFormat& format, const std::string& target,
                       const std::vector<std::vector<float>>& tangents, IProgressCallback* progress) {
    StagingFolder staging(target);
    if (std::string error = staging.Create(); !error.empty()) return error;
    bool stopped = false;
    if (format.writer == Writer::kObj) {
        if (std::string error = WriteObj(scene, staging.Path()); !error.empty()) return error;
    } else {
        Assimp::Exporter exporter;
        exporter.SetProgressHandler(new WriteProgress(progress, stopped)); // the exporter owns it
        const std::string id(format.exporterId);
        // An export that fails because the user stopped it is no write error and falls through to
        // the abort below.
        if (exporter.Export(&scene, id.c_str(), staging.Path()) != aiReturn_SUCCESS && !stopped)
            return "cannot write " + target + ": " + exporter.GetErrorString();
    }
    if (!stopped) {
        if (std::string error = AddGltfTangents(staging.Path(), format.tangentPatch, tangents); !error.empty()) return error;
    }
    // The callback is asked once more before Commit, so the user can still abort at this point.
    if (stopped || (progress != nullptr && !progress->Notify(kWriting, 100))) return "Aborted by user";
    return staging.Commit();
}

} // namespace sbm_convert
