#include <exception>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "ElementCountCheck.h"
#include "maxscene/AssimpScene.h"
#include "maxscene/SceneFiles.h"
#include "max/Scene.h"

namespace maxscene {

unsigned int SceneReadFlags() {
    // Polygons stay polygons and vertices stay as the file has them (welding
    // is ours); only what a format leaves for post-processing is completed.
    return 0;
}

std::string ReadSceneFile(const std::string& path, maxhost::Scene& scene, QuorvelC_SDK_106::IProgressCallback*) {
    try {
        if (std::string error = CheckPlyElementCounts(path); !error.empty()) return error;
        Assimp::Importer importer;
        // One node per file node: no helper nodes for pivots.
        importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
        const aiScene* file = importer.ReadFile(path, SceneReadFlags());
        if (file == nullptr) {
            const std::string why = importer.GetErrorString();
            return path + ": " + (why.empty() ? "cannot read the scene file" : why);
        }
        if (file->mNumMeshes == 0) return path + ": the file holds no meshes";
        AddToHostScene(*file, scene);
        return "";
    } catch (const std::bad_alloc&) {
        return path + ": out of memory";
    } catch (const std::exception& e) {
        return path + ": " + e.what();
    } catch (...) {
        return path + ": cannot read the scene file";
    }
}

} // namespace maxscene
