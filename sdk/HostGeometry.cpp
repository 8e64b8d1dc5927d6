/*
 * Owns a list of meshes and carries out work on the whole geometry by walking it. AddPolyMesh
 * appends to the list, ReleaseMeshes gives everything back, and triangulation swaps a slot's mesh
 * for a new one, so a mesh pointer held elsewhere ends with either of the last two. Slots can be
 * null, and each loop here skips them.
 */
#include "quorvel/HostGeometry.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>

#include "quorvel/HostPolyMesh.h"
#include "quorvel/HostString.h"
#include "quorvel/sdk/CurrentError.h"

namespace QuorvelC_SDK_106 {

HostGeometry::HostGeometry(IHost* host, const wchar_t* name) : host(host), name(name ? name : L"") {}

HostGeometry::~HostGeometry() { ReleaseMeshes(); }

void HostGeometry::Release() {
    try {
        delete this;
    } catch (...) {
    }
}

// Throws for the first mesh with a problem, naming it; meshes without positions are passed over.
// Tangent and binormal faces may be absent, but once present must match the position faces in
// number, while UV faces must always match: with 100 position faces, 0 tangent faces pass and 90
// UV faces throw.
void HostGeometry::Validate() const {
    static const wchar_t* const kMismatch =
        L" has different number of elements (#positions-normals-uvs-tangents-biNormal-tangent-cages mismatch!)";
    for (const IPolyMesh* mesh : meshes) {
        if (mesh == nullptr || mesh->GetNumPositions() == 0) continue;
        const wchar_t* suffix = nullptr;
        const uint32 positionFaces = mesh->GetNumPositionFaces();
        if (mesh->GetNumNormals() == 0)
            suffix = L" has no normals assigned! Please generate or export them!";
        else if (mesh->GetNumUVs() == 0 || mesh->GetNumUVFaces() == 0)
            suffix = L" has no texture coords assigned! Please export them!";
        else if (mesh->GetNumCageFaces() == 0)
            suffix = L" has no cage data allocated!";
        else if ((mesh->GetNumTangentFaces() != 0 && mesh->GetNumTangentFaces() != positionFaces) ||
                 (mesh->GetNumBinormalFaces() != 0 && mesh->GetNumBinormalFaces() != positionFaces) ||
                 mesh->GetNumUVFaces() != positionFaces)
            suffix = kMismatch;
        if (suffix != nullptr) throw Exception(L"The lowpoly model " + name + L" mesh " + mesh->GetName() + suffix);
    }
}

void HostGeometry::Scale(float factor) {
    if (factor == 1.0f) return;
    for (IPolyMesh* mesh : meshes)
        if (mesh != nullptr) mesh->Scale(factor);
}

float HostGeometry::GetMemoryUsage() const {
    float total = 0.0f;
    for (const IPolyMesh* mesh : meshes)
        if (mesh != nullptr) total += mesh->GetMemoryUsage();
    return total;
}

void HostGeometry::ComputeBounds(Bounds& box, float& radius) const {
    radius = 0.0f;
    box.Reset();
    bool visited = false;
    for (const IPolyMesh* mesh : meshes) {
        if (mesh == nullptr) continue;
        Bounds part;
        part.min = Vector(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        part.max = Vector(FLT_MAX, FLT_MAX, FLT_MAX);
        part.needsUpdate = false;
        float partRadius = 0.0f;
        mesh->ComputeBounds(part, partRadius);
        box.min =
            Vector(std::min(box.min.x, part.min.x), std::min(box.min.y, part.min.y), std::min(box.min.z, part.min.z));
        box.max =
            Vector(std::max(box.max.x, part.max.x), std::max(box.max.y, part.max.y), std::max(box.max.z, part.max.z));
        // The radius is the largest of the meshes' own radii, not one measured on the joined box:
        // radii 2 and 5 give 5.
        if (partRadius > radius) radius = partRadius;
        visited = true;
    }
    if (visited) {
        box.Derive();
    } else {
        // With no mesh to measure, the box collapses to the origin and the radius stays 0.
        box.min = box.max = Vector(0.0f, 0.0f, 0.0f);
        box.needsUpdate = false;
    }
}

float HostGeometry::GetMaxCageExtrusion() const {
    // Starting from 0 means the result is never negative, even if a mesh reports less.
    float largest = 0.0f;
    for (const IPolyMesh* mesh : meshes)
        if (mesh != nullptr) largest = std::max(largest, mesh->GetMaxCageExtrusion());
    return largest;
}

IPolyMesh* HostGeometry::AddPolyMesh() {
    try {
        // The unique_ptr keeps the mesh until push_back has succeeded, so a failed append frees
        // it. Afterwards the list owns it, and the returned pointer is only for use.
        std::unique_ptr<HostPolyMesh> mesh(new HostPolyMesh(this));
        meshes.push_back(mesh.get());
        return mesh.release();
    } catch (...) {
        return nullptr;
    }
}

void HostGeometry::ReleaseMeshes() {
    for (IPolyMesh*& mesh : meshes) {
        if (mesh == nullptr) continue;
        // Each release is guarded on its own, so one that throws neither keeps the remaining
        // meshes from being released nor escapes the destructor.
        try {
            mesh->Release();
        } catch (...) {
        }
        mesh = nullptr;
    }
    meshes.clear();
}

void HostGeometry::Triangulate(ITriangulator* triangulator, IString* error, IProgressCallback* progress) {
    try {
        if (triangulator == nullptr) throw Exception(std::string("No triangulator given"));
        HostString localError;
        for (uint32 i = 0; i < meshes.size(); ++i) {
            // TriangulateMesh throws nothing for a failed mesh but writes to localError, so that
            // text is what stops the loop. Meshes replaced before the failure stay replaced.
            TriangulateMesh(i, triangulator, &localError, progress);
            if (!localError.IsEmpty()) throw Exception(std::string(localError.GetUTF8()));
        }
    } catch (...) {
        if (error != nullptr) StoreCurrentError(*error);
    }
}

void HostGeometry::TriangulateMesh(uint32 i, ITriangulator* triangulator, IString* error, IProgressCallback* progress) {
    try {
        if (triangulator == nullptr) throw Exception(std::string("No triangulator given"));
        if (i >= meshes.size()) throw Exception("Mesh " + std::to_string(i) + " of the geometry is missing");
        IPolyMesh*& entry = meshes[i];
        if (entry == nullptr) return;
        HostString localError;
        // The result goes into a separate mesh, so an error leaves the original in its slot and
        // the unfinished replacement is freed.
        std::unique_ptr<HostPolyMesh> replacement(new HostPolyMesh(this));
        replacement->SetName(entry->GetName());
        triangulator->Triangulate(entry, replacement.get(), &localError, progress);
        if (!localError.IsEmpty()) throw Exception(std::string(localError.GetUTF8()));
        IPolyMesh* old = entry;
        // The slot is emptied before the release: should Release throw, it holds null rather than
        // a pointer to a mesh that may be gone.
        entry = nullptr;
        old->Release();
        entry = replacement.release();
    } catch (...) {
        if (error != nullptr) StoreCurrentError(*error);
    }
}

} // namespace QuorvelC_SDK_106
