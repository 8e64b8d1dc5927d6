#pragma once

#include <string>

namespace MeshImporterExporter_sbm {

// The user-visible texts of the SBM plug-ins in one language, read-only once
// built. A language code starting with "es" selects Spanish, anything else
// (including an empty or null code) English.
class Translations {
public:
    explicit Translations(const char* languageCode);

    const std::wstring Description;
    const std::wstring AbortedByUser;
    const std::wstring CannotAccessFile;
    const std::wstring ReadWriteError;
    const std::wstring CreatingFile;
    const std::wstring WritingFile;
    const std::wstring ReadingFile;
    const std::wstring InvalidMagic;
    const std::wstring UnsupportedVersion;
    const std::wstring CannotCreatePolyMesh;

private:
    explicit Translations(bool spanish);
};

} // namespace MeshImporterExporter_sbm
