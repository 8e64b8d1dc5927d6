#pragma once

// An IGeometry over meshes it does not own, so that meshes of several
// geometries can be written to one file. Only what the SBM writer asks of a
// geometry does anything.

#include <string>
#include <vector>

#include "quorvel/sdk.h"

namespace quorvel_python {

class MeshListGeometry final : public QuorvelC_SDK_106::IGeometry {
public:
    MeshListGeometry(std::wstring name, std::vector<QuorvelC_SDK_106::IPolyMesh*> meshes)
        : name(std::move(name)), meshes(std::move(meshes)) {}

    void Release() override {}
    const wchar_t* GetName() const override { return name.c_str(); }
    QuorvelC_SDK_106::uint32 GetKind() const override { return 0; }
    void Validate() const override {}
    void Scale(float) override {}
    float GetMemoryUsage() const override { return 0.0f; }
    void ComputeBounds(QuorvelC_SDK_106::Bounds& box, float& radius) const override;
    float GetMaxCageExtrusion() const override { return 0.0f; }
    QuorvelC_SDK_106::IPolyMesh* AddPolyMesh() override { return nullptr; }
    QuorvelC_SDK_106::uint32 GetNumPolyMeshes() const override {
        return static_cast<QuorvelC_SDK_106::uint32>(meshes.size());
    }
    void ReleaseMeshes() override {}
    void Triangulate(QuorvelC_SDK_106::ITriangulator*, QuorvelC_SDK_106::IString* error,
                     QuorvelC_SDK_106::IProgressCallback*) override;
    const QuorvelC_SDK_106::IPolyMesh* GetPolyMesh(QuorvelC_SDK_106::uint32 i) const override { return meshes[i]; }
    QuorvelC_SDK_106::IPolyMesh* GetPolyMesh(QuorvelC_SDK_106::uint32 i) override { return meshes[i]; }

private:
    std::wstring name;
    std::vector<QuorvelC_SDK_106::IPolyMesh*> meshes;
};

} // namespace quorvel_python
