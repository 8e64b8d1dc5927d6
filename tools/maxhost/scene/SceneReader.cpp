/*
 * Runs a scene file through the reader and hands the result to AddToHostScene, turning what goes
 * wrong on the way into an error text: the reader's own message is returned unchanged, while a
 * file without meshes or a caught exception gives "cannot read", the path and the cause.
 */
#include <exception>
#include <new>

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "maxscene/AssimpScene.h"
#include "maxscene/SceneFiles.h"
#include "max/Scene.h"
#include "scenefiles/SceneFileReader.h"

namespace maxscene {

unsigned int SceneReadFlags() {
    // Polygons stay polygons and vertices stay as the file has them (welding
    // is ours); the structure is validated.
    return aiProcess_ValidateDataStructure;
}

std::string ReadSceneFile(const std::string& path, maxhost::Scene& scene, QuorvelC_SDK_106::IProgressCallback* progress) {
    try {
        scenefiles::SceneFileReader reader;
        if (std::string error = reader.Read(path, progress); !error.empty()) return error;
        const aiScene& file = reader.Scene();
        // Tested before AddToHostScene, so that a file without meshes leaves the host scene
        // untouched.
        if (file.mNumMeshes == 0) return "cannot read " + path + ": the file holds no meshes";
        AddToHostScene(file, scene);
        return "";
    } catch (const std::bad_alloc&) {
        return "cannot read " + path + ": not enough memory";
    } catch (const std::exception& e) {
        return "cannot read " + path + ": " + e.what();
    } catch (...) {
        return "cannot read " + path + ": the scene file cannot be read";
    }
}

} // namespace maxscene
