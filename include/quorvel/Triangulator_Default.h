#pragma once

#include "sdk.h"

namespace QuorvelC_SDK_106 {

// The SDK's triangulator: splits every quad into two triangles, carrying every
// face list, the cage and the vertex channels over to the target mesh. Its two
// options decide the diagonal; they live in the user folder and are saved when
// the triangulator is released or destroyed.
class Triangulator_Default final : public ITriangulator {
public:
    // Both options true; nothing is read until LoadOptions.
    explicit Triangulator_Default(IHost* host) noexcept;
    Triangulator_Default(const Triangulator_Default&) = delete;
    Triangulator_Default& operator=(const Triangulator_Default&) = delete;

    void Release() override;
    const wchar_t* GetPluginName() const override { return L"Default Triangulator"; }
    const wchar_t* GetPluginDescription() const override { return L"Quorvel's default triangulator"; }
    const wchar_t* GetPluginAuthor() const override { return L"T.Varno"; }
    void GetPluginVersion(sVERSION& v) const override;
    void GetPluginGUID(sGUID& g) const override;
    // On success the target holds the result and the source is left empty.
    void Triangulate(IPolyMesh* source, IPolyMesh* target, IString* error, IProgressCallback* progress) override;
    ~Triangulator_Default() override;

    // Reads DefaultTriangulator_Options.dat from the host's user folder; a
    // missing or unreadable file leaves both options true.
    void LoadOptions() noexcept;

    // Split a quad along its shorter diagonal (in positions, then in UVs).
    bool useShortestDiagonal = true;
    // Otherwise, or on a tie, split along corners 0-2 (true) or 1-3 (false).
    bool preferDiagonal02 = true;
};

} // namespace QuorvelC_SDK_106
