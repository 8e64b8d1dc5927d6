#pragma once

#include <string>

namespace sbm_convert {

// A new folder beside a target file, for a writer that may leave companion
// files (a .bin buffer, a .mtl library) named after the file it writes. Only
// Commit moves what was written next to the target: the companions first,
// the target's own file last, each by a rename over the old one. Whatever is
// still in the folder is removed with it.
class StagingFolder {
public:
    explicit StagingFolder(std::string target);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Makes the folder. Returns the error text, "" on success.
    std::string Create();
    // Where the writer writes the target: the folder and the target's file name.
    const std::string& Path() const noexcept { return staged; }
    // Returns the error text, "" on success.
    std::string Commit();

private:
    std::string target, folder, staged;
};

} // namespace sbm_convert
