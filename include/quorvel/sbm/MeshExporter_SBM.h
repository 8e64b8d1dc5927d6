#pragma once

#include "quorvel/sdk/IMeshExporter.h"

namespace MeshImporterExporter_sbm {

class Translations;

// Writes every poly mesh of a geometry into one SBM file of version 4.0. An
// existing file is replaced only once the new one is complete.
// The host services and the message table belong to the caller.
class MeshExporter_SBM : public QuorvelC_SDK_106::IMeshExporter {
public:
    MeshExporter_SBM(QuorvelC_SDK_106::IHost* host, Translations* table) noexcept;

    void Release() override;
    const wchar_t* GetPluginName() const override;
    const wchar_t* GetPluginDescription() const override;
    const wchar_t* GetPluginAuthor() const override;
    void GetPluginVersion(QuorvelC_SDK_106::sVERSION& v) const override;
    const wchar_t* GetPluginFileFilter() const override;
    void GetPluginGUID(QuorvelC_SDK_106::sGUID& g) const override;
    bool CanBeConfigured() const override { return false; }
    void Configure() override {}
    ~MeshExporter_SBM() override = default;

    bool CanExport(QuorvelC_SDK_106::IString* fileName) override;
    void Export(QuorvelC_SDK_106::IString* fileName, QuorvelC_SDK_106::IGeometry* geometry,
                QuorvelC_SDK_106::IString* error, QuorvelC_SDK_106::IProgressCallback* progress) override;

private:
    Translations* table;
};

} // namespace MeshImporterExporter_sbm
