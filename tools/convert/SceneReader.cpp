#include "convert/SceneReader.h"

#include <filesystem>
#include <system_error>

#include <assimp/ProgressHandler.hpp>
#include <assimp/postprocess.h>

#include "quorvel/sdk/Utils.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

// Assimp's progress reports passed on; remembers whether the callback asked
// to stop.
class ReadProgress final : public Assimp::ProgressHandler {
public:
    ReadProgress(IProgressCallback* callback, std::wstring text, bool& stopped)
        : callback(callback), text(std::move(text)), stopped(stopped) {}
    bool Update(float percentage) override {
        if (callback == nullptr) return true;
        const float clamped = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        if (!callback->Notify(text.c_str(), static_cast<uint8>(clamped * 100.0f))) stopped = true;
        return !stopped;
    }

private:
    IProgressCallback* callback;
    std::wstring text;
    bool& stopped;
};

} // namespace

std::string SceneReader::Read(const std::string& path, IProgressCallback* progress) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure)) return "cannot read " + path + ": no such file";
    stopped = false;
    std::wstring text = L"Reading";
    try {
        text = L"Reading " + Utils::toUNICODE(std::filesystem::path(path).filename().string().c_str());
    } catch (...) { // keep the plain text
    }
    importer.SetProgressHandler(new ReadProgress(progress, text, stopped)); // the importer owns it
    // Files with bones but no meshes would otherwise get made-up meshes.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
    if (stopped) return "Aborted by user";
    if (scene == nullptr) {
        const std::string reason = importer.GetErrorString();
        return "cannot read " + path + (reason.empty() ? std::string() : ": " + reason);
    }
    return "";
}

} // namespace sbm_convert
