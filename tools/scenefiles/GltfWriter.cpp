/*
 * Turns an Assimp scene into a glTF 2.0 file, either one .glb or a .gltf with a .bin beside it.
 * WriteGltf sends each mesh through AddMesh, which checks it and appends its data to the single
 * buffer that ModelBuilder holds, and notes the resulting glTF index in meshOf. AddNodes needs
 * that table complete, so it runs after the last mesh. TinyGLTF then serializes the model in
 * memory, and the files are written only at the end. An empty result means success or a stop
 * requested through the progress callback, which the stopped flag tells apart.
 */
#include "GltfWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "ColorEncoding.h"
#include "FileBytes.h"
#include "TinyGltf.h"
#include "Utf8Text.h"

namespace scenefiles {

using namespace QuorvelC_SDK_106;

namespace {

const wchar_t* const kWriting = L"Writing";
// What the format allows a unit vector to be off by.
constexpr float kUnitTolerance = 1e-4f;
// A .glb file counts its length in 32 bits.
constexpr std::uintmax_t kMaxGlb = std::numeric_limits<std::uint32_t>::max() - (std::uintmax_t(1) << 20);

std::string MeshLabel(const aiMesh& mesh, unsigned index) {
    return mesh.mName.length > 0 ? "mesh \"" + std::string(mesh.mName.C_Str()) + "\"" : "mesh " + std::to_string(index);
}

// The model under construction: one buffer, one view per accessor.
class ModelBuilder {
public:
    // The argument only reserves memory, so a wrong estimate costs copying and not correctness.
    // Buffer 0 must exist before the first call of View.
    explicit ModelBuilder(std::size_t bytes) {
        model.asset.version = "2.0";
        model.asset.generator = "sbm convert";
        model.buffers.emplace_back();
        model.buffers[0].data.reserve(bytes);
    }

    tinygltf::Model model;

    // Appends count elements of `components` floats each (an accessor of
    // `type`); with bounds, their per-component minimum and maximum.
    int Floats(const std::vector<float>& values, std::size_t count, int type, bool bounds) {
        // The count must not be zero, which AddMesh ensures by leaving early for a mesh without
        // vertices. 72 values for 24 vertices give 3 components.
        const std::size_t components = values.size() / count;
        tinygltf::Accessor accessor;
        accessor.bufferView = View(values.data(), values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = count;
        accessor.type = type;
        // glTF demands these bounds for positions. Values lie interleaved, so value 4 of a VEC3
        // list belongs to component 4 % 3 = 1, the y of the second vertex.
        if (bounds) {
            accessor.minValues.assign(components, std::numeric_limits<double>::infinity());
            accessor.maxValues.assign(components, -std::numeric_limits<double>::infinity());
            for (std::size_t i = 0; i < values.size(); ++i) {
                double& low = accessor.minValues[i % components];
                double& high = accessor.maxValues[i % components];
                low = std::min(low, double(values[i]));
                high = std::max(high, double(values[i]));
            }
        }
        model.accessors.push_back(std::move(accessor));
        return static_cast<int>(model.accessors.size() - 1);
    }

    int Indices(const std::vector<std::uint32_t>& indices) {
        tinygltf::Accessor accessor;
        accessor.bufferView =
            View(indices.data(), indices.size() * sizeof(std::uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
        // Indices take 32 bits even in a small mesh, which keeps the buffer's length a multiple of
        // 4 for the view that follows.
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.count = indices.size();
        accessor.type = TINYGLTF_TYPE_SCALAR;
        model.accessors.push_back(std::move(accessor));
        return static_cast<int>(model.accessors.size() - 1);
    }

private:
    int View(const void* data, std::size_t bytes, int target) {
        std::vector<unsigned char>& bin = model.buffers[0].data;
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken before the insert, while the buffer's size is still the place where the new data
        // will start.
        view.byteOffset = bin.size();
        view.byteLength = bytes;
        view.target = target;
        const auto* from = static_cast<const unsigned char*>(data);
        bin.insert(bin.end(), from, from + bytes); // every element is 4 bytes, so every view stays aligned
        model.bufferViews.push_back(std::move(view));
        return static_cast<int>(model.bufferViews.size() - 1);
    }
};

// Mirrors what AddMesh appends: 12 bytes for a position or normal, 8 for texture coordinates, 16
// for a colour, 12 for a triangle's indices. 24 vertices with normals and texture coordinates and
// 12 triangles give 24 * 32 + 144 = 912. A new attribute in AddMesh should be counted here too.
std::size_t BufferBytes(const aiScene& scene, const std::vector<std::vector<float>>& tangents) {
    std::size_t bytes = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh& mesh = *scene.mMeshes[m];
        bytes += std::size_t(mesh.mNumVertices) *
                     (12 + (mesh.mNormals ? 12 : 0) + (mesh.mTextureCoords[0] ? 8 : 0) + (mesh.mColors[0] ? 16 : 0)) +
                 std::size_t(mesh.mNumFaces) * 12 + (m < tangents.size() ? tangents[m].size() * 4 : 0);
    }
    return bytes;
}

void PutNormal(std::vector<float>& out, const aiVector3D& n) {
    aiVector3D v = n;
    const float length = v.Length();
    // A normal within the tolerance keeps its exact values, and one of length 2 is scaled to
    // length 1. A zero normal passes unchanged, since dividing by its length would give NaN.
    if (!(std::fabs(length - 1.0f) <= kUnitTolerance) && length > 0.0f) v /= length;
    out.insert(out.end(), {v.x, v.y, v.z});
}

// The glTF mesh of one scene mesh, -1 for a mesh without triangles; an error
// for anything but triangles inside the mesh.
std::string AddMesh(ModelBuilder& builder, const aiMesh& mesh, unsigned index, const std::vector<float>* tangents,
                    int& added) {
    // Set first, so that a skipped mesh and an error both leave -1, which AddNodes takes as
    // nothing to place.
    added = -1;
    const std::size_t n = mesh.mNumVertices;
    if (mesh.mNumFaces == 0 || n == 0) return "";
    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(mesh.mNumFaces) * 3);
    // All faces are checked before anything is appended to the builder. An index equal to the
    // vertex count is already one too far: with 24 vertices the last valid one is 23.
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3)
            return MeshLabel(mesh, index) + " has a face of " + std::to_string(face.mNumIndices) +
                   " corners; glTF output takes triangles";
        for (unsigned k = 0; k < 3; ++k) {
            if (face.mIndices[k] >= n) return MeshLabel(mesh, index) + " has a face past its vertices";
            indices.push_back(face.mIndices[k]);
        }
    }
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    std::vector<float> values;
    // Room for the widest attribute, four floats per vertex; the list is cleared and refilled for
    // each attribute without growing again.
    values.reserve(4 * n);
    for (std::size_t v = 0; v < n; ++v)
        values.insert(values.end(), {mesh.mVertices[v].x, mesh.mVertices[v].y, mesh.mVertices[v].z});
    primitive.attributes["POSITION"] = builder.Floats(values, n, TINYGLTF_TYPE_VEC3, true);
    if (mesh.mNormals != nullptr) {
        values.clear();
        for (std::size_t v = 0; v < n; ++v)
            PutNormal(values, mesh.mNormals[v]);
        primitive.attributes["NORMAL"] = builder.Floats(values, n, TINYGLTF_TYPE_VEC3, false);
    }
    if (tangents != nullptr && !tangents->empty()) {
        // A missing or empty list just means no tangents, but one of another length would be
        // matched to the wrong vertices. 24 vertices need 96 floats.
        if (tangents->size() != 4 * n) return MeshLabel(mesh, index) + " has tangents for other vertices than its own";
        primitive.attributes["TANGENT"] = builder.Floats(*tangents, n, TINYGLTF_TYPE_VEC4, false);
    }
    if (mesh.mTextureCoords[0] != nullptr) {
        values.clear();
        // glTF's v runs down the image.
        for (std::size_t v = 0; v < n; ++v)
            values.insert(values.end(), {mesh.mTextureCoords[0][v].x, 1.0f - mesh.mTextureCoords[0][v].y});
        primitive.attributes["TEXCOORD_0"] = builder.Floats(values, n, TINYGLTF_TYPE_VEC2, false);
    }
    if (mesh.mColors[0] != nullptr) {
        values.clear();
        for (std::size_t v = 0; v < n; ++v) {
            const aiColor4D& c = mesh.mColors[0][v];
            // glTF takes vertex colours as linear values, so red, green and blue are converted.
            // Alpha is no colour and is only clamped: 1.2 becomes 1.
            values.insert(values.end(), {float(SrgbToLinear(c.r)), float(SrgbToLinear(c.g)), float(SrgbToLinear(c.b)),
                                         std::clamp(c.a, 0.0f, 1.0f)});
        }
        primitive.attributes["COLOR_0"] = builder.Floats(values, n, TINYGLTF_TYPE_VEC4, false);
    }
    primitive.indices = builder.Indices(indices);
    tinygltf::Mesh out;
    out.name = ValidUtf8(mesh.mName.C_Str());
    out.primitives.push_back(std::move(primitive));
    builder.model.meshes.push_back(std::move(out));
    // The index among the meshes written, which falls behind the scene's own once a mesh is
    // skipped: if scene mesh 0 has no faces, scene mesh 1 becomes glTF mesh 0.
    added = static_cast<int>(builder.model.meshes.size() - 1);
    return "";
}

// glTF's matrices are column-major.
std::vector<double> ColumnMajor(const aiMatrix4x4& m) {
    // Assimp's letters are rows and its digits columns, so the list runs down each column in turn.
    // The translation a4, b4, c4 ends up at places 12 to 14.
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
}

// The node tree, breadth first (no recursion, however deep the tree).
void AddNodes(tinygltf::Model& model, const aiScene& scene, const std::vector<int>& meshOf) {
    std::deque<std::pair<const aiNode*, int>> open;
    // Gives a node its index at once and queues it, so that its meshes and children are filled in
    // when its turn comes. The index is queued rather than a reference, because model.nodes may
    // move as it grows.
    const auto add = [&](const aiNode& node) {
        tinygltf::Node out;
        out.name = ValidUtf8(node.mName.C_Str());
        // A node without a matrix has the identity in glTF, so none is written for it.
        if (!node.mTransformation.IsIdentity()) out.matrix = ColumnMajor(node.mTransformation);
        model.nodes.push_back(std::move(out));
        const int index = static_cast<int>(model.nodes.size() - 1);
        open.emplace_back(&node, index);
        return index;
    };
    tinygltf::Scene root;
    root.nodes.push_back(add(*scene.mRootNode));
    model.scenes.push_back(std::move(root));
    model.defaultScene = 0;
    while (!open.empty()) {
        // Copied out of the queue, since pop_front destroys the entry.
        const auto [node, index] = open.front();
        open.pop_front();
        bool holds = false;
        for (unsigned k = 0; k < node->mNumMeshes; ++k) {
            const unsigned m = node->mMeshes[k];
            if (m >= meshOf.size() || meshOf[m] < 0) continue;
            // A glTF node holds one mesh, so the first that was written goes on the node itself
            // and the others on extra children without a matrix, which therefore share its
            // placement. For meshes 2, 5 and 7 with 5 skipped, the node gets 2 and one extra child
            // gets 7.
            if (!holds) {
                model.nodes[static_cast<std::size_t>(index)].mesh = meshOf[m];
                holds = true;
                continue;
            }
            tinygltf::Node extra;
            extra.name = ValidUtf8(scene.mMeshes[m]->mName.C_Str());
            extra.mesh = meshOf[m];
            model.nodes.push_back(std::move(extra));
            model.nodes[static_cast<std::size_t>(index)].children.push_back(static_cast<int>(model.nodes.size() - 1));
        }
        for (unsigned c = 0; c < node->mNumChildren; ++c) {
            if (node->mChildren[c] == nullptr) continue;
            // Kept apart from the next line: add may move model.nodes, so the parent must be
            // looked up after it returns.
            const int child = add(*node->mChildren[c]);
            model.nodes[static_cast<std::size_t>(index)].children.push_back(child);
        }
    }
}

} // namespace

std::string WriteGltf(const aiScene& scene, const std::vector<std::vector<float>>& tangents, const std::string& path,
                      bool binary, IProgressCallback* progress, bool& stopped) {
    if (scene.mRootNode == nullptr) return "the scene has no nodes";
    ModelBuilder builder(BufferBytes(scene, tangents));
    std::vector<int> meshOf(scene.mNumMeshes, -1);
    unsigned reported = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const std::vector<float>* own = m < tangents.size() ? &tangents[m] : nullptr;
        if (std::string error = AddMesh(builder, *scene.mMeshes[m], m, own, meshOf[m]); !error.empty()) return error;
        // Meshes fill the range up to 90 percent: mesh 100 of 200 gives 45. The product is formed
        // in 64 bits so it cannot wrap, and the callback is called only when the whole percentage
        // changes.
        const unsigned percent = unsigned(std::uint64_t(m) * 90 / scene.mNumMeshes);
        if (progress != nullptr && percent != reported) {
            reported = percent;
            if (!progress->Notify(kWriting, static_cast<uint8>(percent))) {
                stopped = true;
                return "";
            }
        }
    }
    AddNodes(builder.model, scene, meshOf);

    // glTF allows no buffer of zero bytes, so a scene of nodes alone is written without one.
    if (builder.model.buffers[0].data.empty()) builder.model.buffers.clear(); // no mesh with triangles
    const std::filesystem::path target(path);
    std::vector<unsigned char> bin;
    std::string binName;
    if (!binary && !builder.model.buffers.empty()) {
        // The buffer goes to a file of its own; the text names it.
        bin = std::move(builder.model.buffers[0].data);
        builder.model.buffers.clear();
        binName = target.stem().string() + ".bin";
        if (ValidUtf8(binName) != binName) return "the file's name is not UTF-8, as the name of its buffer must be";
    } else if (!builder.model.buffers.empty() && builder.model.buffers[0].data.size() > kMaxGlb) {
        return "the scene is too large for a .glb file (4 GiB at most); write .gltf instead";
    }
    tinygltf::TinyGLTF gltf;
    std::ostringstream stream;
    if (!gltf.WriteGltfSceneToStream(&builder.model, stream, !binary, binary))
        return "the glTF library could not write the scene";
    std::string text = std::move(stream).str();
    if (!binName.empty()) {
        // The buffer entry, spliced in before the document's closing brace.
        const std::size_t end = text.find_last_of('}');
        if (end == std::string::npos) return "the glTF library wrote no document";
        const nlohmann::json buffer = {{"byteLength", bin.size()}, {"uri", binName}};
        // The leading comma is right because the document already has members, its asset at least.
        // The uri is the bare file name, which readers resolve against the folder of the .gltf,
        // where the next step writes it.
        text.insert(end, ",\"buffers\":[" + buffer.dump() + "]");
        if (std::string error = WriteFileBytes((target.parent_path() / binName).string(),
                                               std::string_view(reinterpret_cast<const char*>(bin.data()), bin.size()));
            !error.empty())
            return binName + ": " + error;
    }
    // The last chance to stop before the file at path is written.
    if (progress != nullptr && !progress->Notify(kWriting, 95)) {
        stopped = true;
        return "";
    }
    return WriteFileBytes(path, text);
}

} // namespace scenefiles
