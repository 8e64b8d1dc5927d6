#pragma once

#include "quorvel/sdk/IMeshImporter.h"

namespace MeshImporterExporter_sbm {

class Translations;

// Reads SBM files of version 2.2 and later into poly meshes of a geometry.
// The host services and the message table belong to the caller.
class MeshImporter_SBM : public QuorvelC_SDK_106::IMeshImporter {
public:
    MeshImporter_SBM(QuorvelC_SDK_106::IHost* host, Translations* table) noexcept;

    void Release() override;
    const wchar_t* GetPluginName() const override;
    const wchar_t* GetPluginDescription() const override;
    const wchar_t* GetPluginAuthor() const override;
    void GetPluginVersion(QuorvelC_SDK_106::sVERSION& v) const override;
    const wchar_t* GetPluginFileFilter() const override;
    void GetPluginGUID(QuorvelC_SDK_106::sGUID& g) const override;
    ~MeshImporter_SBM() override = default;

    bool CanImport(QuorvelC_SDK_106::IString* fileName) override;
    void Import(QuorvelC_SDK_106::IString* fileName, bool ignoreTangentBasis, bool ignoreUVs, bool ignoreVertexColors,
                bool ignoreTangents, QuorvelC_SDK_106::IGeometry* geometry, QuorvelC_SDK_106::IString* error,
                QuorvelC_SDK_106::IProgressCallback* progress) override;

private:
    Translations* table;
};

} // namespace MeshImporterExporter_sbm
