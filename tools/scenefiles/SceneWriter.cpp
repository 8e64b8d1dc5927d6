/*
 * Writes a scene to a target path by way of a staged file, so that a failure or a stop before the
 * commit leaves the target as it was. WriteScene refuses formats without a writer, creates the
 * staging folder, flattens the scene where the format needs it, lets WriteStaged pick the writer,
 * and commits last. Errors travel back as text with "" for success, while a stop asked for by the
 * progress callback travels separately in a flag that WriteScene owns.
 */
#include "scenefiles/SceneWriter.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <new>

#include <assimp/Exporter.hpp>
#include <assimp/ProgressHandler.hpp>

#include "CheckedIOSystem.h"
#include "ColladaWriter.h"
#include "GltfWriter.h"
#include "WorldSpaceScene.h"
#include "scenefiles/ObjWriter.h"
#include "scenefiles/StagedOutput.h"

namespace scenefiles {

using namespace QuorvelC_SDK_106;

namespace {

const wchar_t* const kWriting = L"Writing";

class WriteProgress final : public Assimp::ProgressHandler {
public:
    // The flag is held by reference, so it must outlive the exporter that owns this handler.
    WriteProgress(IProgressCallback* callback, bool& stopped) : callback(callback), stopped(stopped) {}
    bool Update(float percentage) override {
        if (callback == nullptr) return true;
        // Clamped before the cast because a float outside the range of uint8 has no defined
        // conversion; 0.5 is reported as 50.
        const float clamped = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
        // Once set, the flag stays set, so later updates keep answering false even if the callback
        // then agrees to go on.
        if (!callback->Notify(kWriting, static_cast<uint8>(clamped * 100.0f))) stopped = true;
        return !stopped;
    }

private:
    IProgressCallback* callback;
    bool& stopped;
};

// Writes the staged file; "" or the cause of the failure.
std::string WriteStaged(const aiScene& scene, const SceneFormat& format, const std::string& path,
                        const std::vector<std::vector<float>>& tangents, IProgressCallback* progress, bool& stopped) {
    if (format.writer == Writer::kObj) return WriteObj(scene, path);
    if (format.writer == Writer::kGltf) return WriteGltf(scene, tangents, path, format.binary, progress, stopped);
    if (format.writer == Writer::kCollada) return WriteCollada(scene, path, progress, stopped);
    Assimp::Exporter exporter;
    // The plain pointer is kept to ask for the failure after the export; it is good only while the
    // exporter lives.
    auto* files = new CheckedIOSystem(std::filesystem::path(path).parent_path().string(), "");
    exporter.SetIOHandler(files); // the exporter owns it
    exporter.SetProgressHandler(new WriteProgress(progress, stopped)); // likewise
    const std::string id(format.exporterId);
    const bool exported = exporter.Export(&scene, id.c_str(), path) == aiReturn_SUCCESS;
    // Checked before the errors, since a stopped export may also count as failed; the caller reads
    // the flag and reports the stop instead.
    if (stopped) return "";
    // A refusal by the file access counts even if the exporter reported success, and it goes
    // before the exporter's own message.
    if (!files->Failure().empty()) return files->Failure();
    if (!exported) return exporter.GetErrorString();
    return "";
}

// How many meshes the node tree places (a mesh under two nodes counts twice).
std::size_t PlacedMeshes(const aiScene& scene) {
    std::size_t count = 0;
    // An explicit stack instead of recursion, so a deep tree cannot exhaust the call stack; a null
    // root or child is skipped when popped.
    std::vector<const aiNode*> open{scene.mRootNode};
    while (!open.empty()) {
        const aiNode* node = open.back();
        open.pop_back();
        if (node == nullptr) continue;
        count += node->mNumMeshes;
        open.insert(open.end(), node->mChildren, node->mChildren + node->mNumChildren);
    }
    return count;
}

} // namespace

std::string WriteScene(const aiScene& scene, const SceneFormat& format, const std::string& target,
                       const std::vector<std::vector<float>>& tangents, IProgressCallback* progress,
                       std::vector<std::string>* warnings) {
    try {
        if (std::string refused = NotWritten(format); !refused.empty())
            return "cannot write " + target + ": " + refused;
        StagedOutput staging(target);
        if (std::string error = staging.Create(); !error.empty()) return error;
        // OBJ has no node tree, PLY one mesh: both get the meshes in the world.
        std::unique_ptr<aiScene> placed;
        if (format.oneMesh || format.writer == Writer::kObj) placed = WorldSpaceScene(scene, format.oneMesh);
        // Counted on the source scene, because the merged one has a single mesh.
        if (const std::size_t meshes = PlacedMeshes(scene); format.oneMesh && meshes > 1 && warnings != nullptr)
            warnings->push_back(target + ": the format holds one mesh, so the " + std::to_string(meshes) +
                                " meshes are merged into one");
        const aiScene& written = placed ? *placed : scene;
        bool stopped = false;
        if (std::string error = WriteStaged(written, format, staging.Path(), tangents, progress, stopped);
            !error.empty())
            return "cannot write " + target + ": " + error;
        // The last chance to stop: returning here skips the commit, and the destructor of staging
        // removes what was written.
        if (stopped || (progress != nullptr && !progress->Notify(kWriting, 100))) return "Aborted by user";
        return staging.Commit();
    } catch (const std::bad_alloc&) {
        return "cannot write " + target + ": not enough memory";
    } catch (const std::exception& e) {
        return "cannot write " + target + ": " + e.what();
    }
}

} // namespace scenefiles
