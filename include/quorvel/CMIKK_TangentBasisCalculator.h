#pragma once

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// The MikkTSpace tangent basis calculator: per-corner tangents and binormals
// for poly meshes, and the object/tangent space conversions built on them.
class CMIKK_TangentBasisCalculator : public ITangentBasisCalculator {
public:
    // What the calculator stores in "mikktspace.dat" in the host's user folder.
    struct Options {
        IHost* host;
        // The conversions rebuild the bitangent from normal x tangent, turned
        // to the side of the stored one.
        bool computeBitangent = false;

        explicit Options(IHost* host) noexcept : host(host) {}
        // Rewrites the file; silent when it cannot be written.
        void Save() const noexcept;
    };

    explicit CMIKK_TangentBasisCalculator(IHost* host) noexcept;
    CMIKK_TangentBasisCalculator(const CMIKK_TangentBasisCalculator&) = delete;
    CMIKK_TangentBasisCalculator& operator=(const CMIKK_TangentBasisCalculator&) = delete;

    void Release() override;
    const wchar_t* GetPluginName() const override;
    const wchar_t* GetPluginDescription() const override;
    const wchar_t* GetPluginAuthor() const override;
    void GetPluginVersion(sVERSION& v) const override;
    void GetPluginGUID(sGUID& g) const override;
    bool CanBeConfigured() const override { return true; }
    void Configure() override {}
    // Saves the options.
    ~CMIKK_TangentBasisCalculator() override;

    float CalculateTangentBasis(IPolyMesh* mesh, bool storeMagnitudes, IString* error,
                                IProgressCallback* progress) override;
    Vector& ObjectToTangentSpace(Vector& out, const TangentFrame& frame, const Vector& v) const override;
    const char* GetObjectToTangentSpaceGLSL() const override;
    Vector& ObjectToTangentSpaceOrthogonal(Vector& out, const TangentFrame& frame, const Vector& v) const override;
    Vector& TangentToObjectSpace(Vector& out, const TangentFrame& frame, const Vector& v) const override;
    const char* GetTangentToObjectSpaceGLSL() const override;
    Vector& PerturbNormal(Vector& out, const TangentFrame& frame, const Vector2& d) const override;
    bool SupportsExtendedOperations() const override { return true; }
    Vector& NormalToDerivative(Vector& out, const Vector& n, float scale) const override;
    // 1.0 when the mesh has no faces or names elements it lacks.
    float GetAverageTexelSize(IPolyMesh* mesh, uint32 width, uint32 height) const override;

    Options& GetOptions() noexcept { return options; }
    const Options& GetOptions() const noexcept { return options; }

private:
    Options options;
};

} // namespace QuorvelC_SDK_106
