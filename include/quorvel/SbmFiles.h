#pragma once

// Convenience for programs that use the SDK directly: read or write a whole
// SBM file in one call, and own SDK objects that end through Release.

#include <memory>
#include <string>

#include "quorvel/sdk/IGeometry.h"
#include "quorvel/sdk/IProgressCallback.h"

namespace QuorvelC_SDK_106 {

// Reads every mesh of the SBM file at `path` (UTF-8) into `geometry`, nothing
// passed over, through the SDK's reader. Returns the error text, "" on
// success. Never throws.
std::string ReadSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress = nullptr) noexcept;

// Sections a read may pass over, as the reader's import options name them.
struct SbmPassOver {
    bool tangentBasis = false; // normals, tangents, binormals and their faces
    bool uvs = false;
    bool vertexColors = false; // also a version 3 file's occlusion values
    bool tangents = false;     // tangents, binormals and their faces
};

// The same, passing over what passOver names.
std::string ReadSbmFile(const std::string& path, IGeometry& geometry, const SbmPassOver& passOver,
                        IProgressCallback* progress = nullptr) noexcept;

// Writes `geometry` to the SBM file at `path` (UTF-8) through the SDK's
// writer; an existing file is replaced only by a complete new one. Returns
// the error text, "" on success. Never throws.
std::string WriteSbmFile(const std::string& path, IGeometry& geometry, IProgressCallback* progress = nullptr) noexcept;

// Ends an SDK object through its Release operation.
struct ReleaseDeleter {
    template <class T> void operator()(T* object) const noexcept {
        if (object != nullptr) object->Release();
    }
};

// Sole owner of an SDK object that ends through Release.
template <class T> using ReleasePtr = std::unique_ptr<T, ReleaseDeleter>;

} // namespace QuorvelC_SDK_106
