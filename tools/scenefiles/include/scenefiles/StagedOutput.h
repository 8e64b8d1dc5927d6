#pragma once

#include <string>
#include <vector>

namespace scenefiles {

// The one way scene files are put in place. A writer writes into a new
// folder beside the target; only Commit moves what it wrote next to the
// target, so a failed or stopped write changes nothing on disk, and the
// result is always the complete output of one writer:
// - the main file is staged as "<stem>-<tag><ext>" (the tag is the staging
//   folder's own, unique), so companion files a format names after it (a
//   glTF's .bin buffer) have names no other write uses; they are moved in
//   first, never over an existing file, and the main file is renamed over
//   the target last; companions of the file replaced that carry such a tag
//   are removed once nothing refers to them;
// - as for every file the SDK replaces: a link is followed (the file it
//   points to is replaced and the link stays), an existing target keeps its
//   permission bits, and a target that is not a regular file is refused.
// Whatever is still in the folder is removed with it.
class StagedOutput {
public:
    explicit StagedOutput(std::string target);
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    // Makes the folder. Returns the error text, "" on success.
    std::string Create();
    // Where the writer writes the main file.
    const std::string& Path() const noexcept { return staged; }
    // Returns the error text ("cannot write <target>: <cause>"), "" on success.
    std::string Commit();

private:
    std::string Fail(const std::string& cause) const;

    std::string target;   // as given, for messages
    std::string resolved; // the file replaced: the target with its links followed
    std::string folder, staged;
    bool existed = false;
    unsigned mode = 0;
};

} // namespace scenefiles
