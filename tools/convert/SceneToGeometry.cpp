#include "convert/SceneToGeometry.h"

#include <memory>

#include "convert/MeshInstances.h"
#include "convert/PolyMeshBuilder.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

// Appends the warnings of one finished builder.
void NoteSkips(const PolyMeshBuilder& builder, const std::string& name, std::vector<std::string>& warnings) {
    if (builder.SkippedFaces() > 0)
        warnings.push_back("mesh \"" + name + "\": " + std::to_string(builder.SkippedFaces()) +
                           " point and line faces passed over");
    for (const std::string& channel : builder.DroppedChannels())
        warnings.push_back("mesh \"" + name + "\": only some of its parts have " + channel + ", so it has none");
}

} // namespace

std::string SceneToGeometry(const aiScene& scene, const SceneToGeometryOptions& options, IGeometry& geometry,
                            std::vector<std::string>& warnings, IProgressCallback* progress) {
    const std::vector<MeshInstance> instances = CollectMeshInstances(scene);
    if (instances.empty()) return "the file holds no meshes";
    std::vector<MeshInstance> cages;
    if (options.cage != nullptr) {
        cages = CollectMeshInstances(*options.cage);
        if (cages.size() != instances.size())
            return "the cage file has " + std::to_string(cages.size()) + " mesh instances, the model " +
                   std::to_string(instances.size());
    }
    // With --merge, one mesh made when the first instance with faces comes.
    IPolyMesh* mergedMesh = nullptr;
    std::unique_ptr<PolyMeshBuilder> merged;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance* cage = cages.empty() ? nullptr : &cages[i];
        if (progress != nullptr && !progress->Notify(L"Building poly meshes", static_cast<uint8>(i * 100 / instances.size())))
            return "Aborted by user";
        if (PolyMeshBuilder::FacesOf(*instances[i].mesh) == 0) {
            warnings.push_back("mesh \"" + instances[i].name + "\" has no triangles or polygons, so it is left out");
            continue;
        }
        if (options.merge && merged == nullptr) {
            if ((mergedMesh = geometry.AddPolyMesh()) == nullptr) return "not enough memory for the merged mesh";
            merged = std::make_unique<PolyMeshBuilder>(*mergedMesh);
        }
        if (options.merge) {
            if (std::string error = merged->Add(instances[i], cage); !error.empty()) return error;
            continue;
        }
        IPolyMesh* mesh = geometry.AddPolyMesh();
        if (mesh == nullptr) return "not enough memory for mesh \"" + instances[i].name + "\"";
        PolyMeshBuilder builder(*mesh);
        if (std::string error = builder.Add(instances[i], cage); !error.empty()) return error;
        NoteSkips(builder, instances[i].name, warnings);
        if (std::string error = builder.Finish(instances[i].name); !error.empty()) return error;
    }
    if (merged != nullptr) {
        NoteSkips(*merged, options.mergedName, warnings);
        if (std::string error = merged->Finish(options.mergedName); !error.empty()) return error;
    }
    if (geometry.GetNumPolyMeshes() == 0) return "the file holds no triangles or polygons, only points or lines";
    return "";
}

} // namespace sbm_convert
