#pragma once

#include <memory>
#include <string>

#include <assimp/IOSystem.hpp>

namespace scenefiles {

// The files Assimp opens while it reads or writes one scene file, checked:
// - only regular files are opened (a pipe, a device or a folder is refused
//   without waiting on it), and links are followed;
// - every file lies inside one folder once links and ".." are resolved: the
//   folder of the file read (so that no reference in a file reaches anything
//   else on the system) or the staging folder a writer writes in;
// - the first failure is remembered with its cause (a refusal, or the
//   system's reason for a failed read, write, flush or close), because
//   Assimp's own messages drop it or a writer does not check at all.
class CheckedIOSystem final : public Assimp::IOSystem {
public:
    // Files inside `folder`, and the file `main` itself, may be opened.
    CheckedIOSystem(std::string folder, std::string main);
    ~CheckedIOSystem() override;

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode = "rb") override;
    void Close(Assimp::IOStream* file) override;

    // "" while nothing failed, else what failed and why ("its buffer
    // ../x.bin lies outside the file's folder", "No space left on device").
    const std::string& Failure() const noexcept { return failure; }
    // Files opened for writing that were not closed cleanly, or none.
    bool WritesFailed() const noexcept { return writeFailed; }

private:
    // The path with links and dot segments resolved, when it lies inside
    // the folder (or is the main file); else "".
    std::string Allowed(const std::string& path) const;
    void Fail(const std::string& text);

    std::string folder, main;
    std::string failure;
    bool writeFailed = false;
};

} // namespace scenefiles
