/*
 * Gives a writer a private folder beside the target file and moves the results out by renames once
 * the writer is done. Create must succeed before Path or Commit is used, since both depend on the
 * folder it made. The destructor deletes that folder whether or not Commit ran.
 */
#include "convert/StagingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sbm_convert {

namespace fs = std::filesystem;

StagingFolder::StagingFolder(std::string target) : target(std::move(target)) {}

StagingFolder::~StagingFolder() {
    if (folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string StagingFolder::Create() {
    const fs::path path(target);
    if (path.filename().empty()) return "cannot write " + target + ": not a file name";
    fs::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += ".XXXXXX";
    const std::string pattern = (parent / hidden).string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy. For
    // out/a.gltf the pattern is out/.a.gltf.XXXXXX.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return "cannot write " + target + ": " + std::strerror(errno);
    folder = buffer.data();
    staged = (fs::path(folder) / path.filename()).string();
    return "";
}

std::string StagingFolder::Commit() {
    std::error_code failure;
    // The list is complete before the first rename, so the folder does not change while it is
    // being iterated.
    std::vector<fs::path> companions;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure))
        if (entry.path().filename() != fs::path(target).filename()) companions.push_back(entry.path());
    if (failure) return "cannot write " + target + ": " + failure.message();
    if (!fs::is_regular_file(staged, failure)) return "cannot write " + target + ": the exporter wrote nothing";
    // Empty for a bare file name; joining it with a name then gives the name alone, relative to
    // the current directory.
    const fs::path destination = fs::path(target).parent_path();
    for (const fs::path& companion : companions) {
        fs::rename(companion, destination / companion.filename(), failure);
        if (failure) return "cannot write " + (destination / companion.filename()).string() + ": " + failure.message();
    }
    fs::rename(staged, target, failure);
    if (failure) return "cannot write " + target + ": " + failure.message();
    return "";
}

} // namespace sbm_convert
