/*
 * Drives the conversion of a whole scene into poly meshes. SceneToGeometry collects the placed
 * instances, pairs each with its counterpart in the cage scene where the two match, and passes
 * them to a PolyMeshBuilder: a new one for each instance, or a single one for all when merging.
 * Things that can be left out become warnings and the work goes on; an error or an abort returns
 * at once, and the poly meshes added until then stay in the geometry.
 */
#include "convert/SceneToGeometry.h"

#include <memory>

#include "scenefiles/CageMatch.h"
#include "convert/MeshInstances.h"
#include "convert/PolyMeshBuilder.h"

namespace sbm_convert {

using namespace QuorvelC_SDK_106;

namespace {

// Appends the warnings of one finished builder.
void NoteSkips(const PolyMeshBuilder& builder, const std::string& name, std::vector<std::string>& warnings) {
    // These numbers are complete once the last Add is done, so this may run before Finish.
    if (builder.SkippedFaces() > 0)
        warnings.push_back("mesh \"" + name + "\": " + std::to_string(builder.SkippedFaces()) +
                           " point and line faces passed over");
    for (const std::string& channel : builder.DroppedChannels())
        warnings.push_back("mesh \"" + name + "\": only some of its parts have " + channel + ", so it has none");
}

// Appends the warning of a finished builder whose positions mixed colours.
void NoteMixedColors(const PolyMeshBuilder& builder, const std::string& name, std::vector<std::string>& warnings) {
    // Finish does the counting, so this must follow it; before, the number is 0.
    if (const std::size_t mixed = builder.MixedColorPositions(); mixed > 0)
        warnings.push_back("mesh \"" + name + "\": " + std::to_string(mixed) +
                           (mixed == 1 ? " position has" : " positions have") +
                           " corners of different vertex colours; an SBM file holds one colour per position, so each "
                           "gets the mean of its corners");
}

} // namespace

std::string SceneToGeometry(const aiScene& scene, const SceneToGeometryOptions& options, IGeometry& geometry,
                            std::vector<std::string>& warnings, IProgressCallback* progress) {
    const std::vector<MeshInstance> instances = CollectMeshInstances(scene);
    if (instances.empty()) return "the file holds no meshes";
    // A cage that does not match its mesh is left out with a warning.
    std::vector<MeshInstance> cages;
    // Holds pointers into cages, which must not change once they are taken.
    std::vector<const MeshInstance*> cageOf(instances.size(), nullptr);
    if (options.cage != nullptr) {
        cages = CollectMeshInstances(*options.cage);
        // Instances are paired by their place in the list, so with different counts no pair can be
        // relied on.
        if (cages.size() != instances.size()) {
            warnings.push_back("the cage file has " + std::to_string(cages.size()) + " mesh instances, the model " +
                               std::to_string(instances.size()) + ", so no mesh has a cage");
        } else {
            for (std::size_t i = 0; i < instances.size(); ++i) {
                const std::string why = scenefiles::CageMismatch(*instances[i].mesh, *cages[i].mesh);
                if (why.empty()) cageOf[i] = &cages[i];
                else warnings.push_back("the cage of mesh \"" + instances[i].name + "\" does not match it (" + why +
                                        "), so the mesh has no cage");
            }
        }
        // One merged mesh has a cage only when every part has one.
        if (options.merge) {
            // A part without faces needs no cage, as it adds nothing to the merged mesh.
            bool all = true;
            for (std::size_t i = 0; i < instances.size(); ++i)
                all = all && (cageOf[i] != nullptr || PolyMeshBuilder::FacesOf(*instances[i].mesh) == 0);
            if (!all) {
                // With different counts the warning above has already said that no mesh has a
                // cage.
                if (!warnings.empty() && cages.size() == instances.size())
                    warnings.push_back("mesh \"" + options.mergedName + "\" has no cage, as some of its parts have none");
                // A part without a cage would leave a gap in the merged mesh's list of cage faces.
                cageOf.assign(instances.size(), nullptr);
            }
        }
    }
    // With --merge, one mesh made when the first instance with faces comes.
    IPolyMesh* mergedMesh = nullptr;
    std::unique_ptr<PolyMeshBuilder> merged;
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const MeshInstance* cage = cageOf[i];
        // The percentage is that of the work done before this instance: with 4 instances 0, 25, 50
        // and 75.
        if (progress != nullptr && !progress->Notify(L"Building poly meshes", static_cast<uint8>(i * 100 / instances.size())))
            return "Aborted by user";
        // Tested before AddPolyMesh, so that no empty poly mesh gets into the geometry.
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
            // Finish waits until the loop is over, as later instances can still add values or cost
            // the mesh a channel.
            continue;
        }
        IPolyMesh* mesh = geometry.AddPolyMesh();
        if (mesh == nullptr) return "not enough memory for mesh \"" + instances[i].name + "\"";
        PolyMeshBuilder builder(*mesh);
        if (std::string error = builder.Add(instances[i], cage); !error.empty()) return error;
        NoteSkips(builder, instances[i].name, warnings);
        if (std::string error = builder.Finish(instances[i].name); !error.empty()) return error;
        NoteMixedColors(builder, instances[i].name, warnings);
    }
    if (merged != nullptr) {
        NoteSkips(*merged, options.mergedName, warnings);
        if (std::string error = merged->Finish(options.mergedName); !error.empty()) return error;
        NoteMixedColors(*merged, options.mergedName, warnings);
    }
    if (geometry.GetNumPolyMeshes() == 0) return "the file holds no triangles or polygons, only points or lines";
    return "";
}

} // namespace sbm_convert
