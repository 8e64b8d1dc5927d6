#pragma once

#include <string>
#include <vector>

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// The host library's geometry: owns its meshes, which are HostPolyMesh objects.
class HostGeometry final : public IGeometry {
public:
    HostGeometry(IHost* host, const wchar_t* name);
    HostGeometry(const HostGeometry&) = delete;
    HostGeometry& operator=(const HostGeometry&) = delete;

    void Release() override;
    const wchar_t* GetName() const override { return name.c_str(); }
    uint32 GetKind() const override { return kind; }
    void Validate() const override;
    void Scale(float factor) override;
    float GetMemoryUsage() const override;
    void ComputeBounds(Bounds& box, float& radius) const override;
    float GetMaxCageExtrusion() const override;
    IPolyMesh* AddPolyMesh() override;
    uint32 GetNumPolyMeshes() const override { return static_cast<uint32>(meshes.size()); }
    void ReleaseMeshes() override;
    void Triangulate(ITriangulator* triangulator, IString* error, IProgressCallback* progress) override;
    // Triangulates mesh i alone, as Triangulate does each mesh: its entry is
    // replaced by the triangulated copy, or on failure left as it was and the
    // text stored in error. An index past the meshes is an error.
    void TriangulateMesh(uint32 i, ITriangulator* triangulator, IString* error, IProgressCallback* progress);
    ~HostGeometry() override;
    const IPolyMesh* GetPolyMesh(uint32 i) const override { return meshes[i]; }
    IPolyMesh* GetPolyMesh(uint32 i) override { return meshes[i]; }

    // The host services this geometry was made with (not owned; may be null).
    IHost* GetHost() const noexcept { return host; }

private:
    IHost* host;
    std::wstring name;
    uint32 kind = 0;
    std::vector<IPolyMesh*> meshes;
};

} // namespace QuorvelC_SDK_106
