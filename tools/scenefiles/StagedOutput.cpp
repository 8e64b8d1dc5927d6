/*
 * Makes a file and its companions appear at the target only once they are completely written.
 * Create makes a temporary folder beside the target and names a staged file in it; the writer
 * fills that folder, and Commit moves the companions out first and then renames the staged file
 * over the target. Create must have succeeded before Commit is called. The folder's random tag is
 * part of the staged name, which keeps companions named after it apart from those of an earlier
 * write, and the destructor removes the folder whatever the outcome.
 */
#include "scenefiles/StagedOutput.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

namespace scenefiles {

namespace fs = std::filesystem;

namespace {

// Must equal the number of X's in the pattern Create gives to mkdtemp, as the tag is cut from the
// end of the folder's name.
constexpr std::size_t kTagLength = 6;
// A glTF text larger than this is not read to find its old companions.
constexpr std::uintmax_t kMaxOldText = std::uintmax_t(64) << 20;

// Whether name is "<stem>-<tag><anything>", a companion a staged write made.
bool IsTaggedCompanion(const std::string& name, const std::string& stem) {
    // The size test guarantees that the character after the tag exists. For the stem "a",
    // "a-Xy12Zz.bin" has 12 characters, more than 1 + 1 + 6, and its dot is at index 8.
    if (name.size() <= stem.size() + 1 + kTagLength || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '-')
        return false;
    for (std::size_t k = 0; k < kTagLength; ++k)
        if (!std::isalnum(static_cast<unsigned char>(name[stem.size() + 1 + k]))) return false;
    // Commit joins the name to the target's folder and deletes it, so a name with a slash must not
    // pass.
    return name.find('/') == std::string::npos && name[stem.size() + 1 + kTagLength] == '.';
}

// The tagged companions an existing glTF text refers to (plain names in its
// folder), so that they can go once the new file has replaced it.
std::vector<std::string> OldCompanions(const std::string& path, const std::string& stem) {
    std::vector<std::string> names;
    std::error_code error;
    if (fs::path(path).extension() != ".gltf" || fs::file_size(path, error) > kMaxOldText || error) return names;
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json document =
        nlohmann::json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), nullptr, false);
    // Parsing is told not to throw; a text that is not JSON gives a discarded value, which is no
    // object and so yields no names.
    if (!document.is_object()) return names;
    for (const char* list : {"buffers", "images"}) {
        const auto items = document.find(list);
        if (items == document.end() || !items->is_array()) continue;
        for (const auto& item : *items) {
            if (!item.is_object() || !item.contains("uri") || !item["uri"].is_string()) continue;
            const std::string uri = item["uri"].get<std::string>();
            if (IsTaggedCompanion(uri, stem)) names.push_back(uri);
        }
    }
    return names;
}

// Moves from into place as to, never over an existing file.
int MoveInNew(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean that the flag is not supported; any other, such as EEXIST for a name
    // already taken, is the real answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the flag: a new link cannot replace anything.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

} // namespace

StagedOutput::StagedOutput(std::string target) : target(std::move(target)) {}

StagedOutput::~StagedOutput() {
    // Empty until mkdtemp has succeeded, so a failed Create leaves nothing to remove.
    if (folder.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string StagedOutput::Fail(const std::string& cause) const { return "cannot write " + target + ": " + cause; }

std::string StagedOutput::Create() {
    if (fs::path(target).filename().empty()) return Fail("not a file name");
    resolved = target;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return Fail(S_ISDIR(info.st_mode) ? "a folder is in the way" : "not a regular file");
        existed = true;
        // The permission bits are kept for Commit, which gives them to the new files.
        mode = info.st_mode & 07777;
        char path[PATH_MAX];
        // Links are followed to the real file; otherwise the rename in Commit would replace the
        // link itself.
        if (::realpath(target.c_str(), path) != nullptr) resolved = path;
    } else if (errno != ENOENT) {
        return Fail(std::strerror(errno));
    } else {
        // A link to a file not there yet: the new file goes where it points.
        char link[PATH_MAX];
        // readlink adds no terminator, hence the byte held back for it. On a path that is no link
        // it fails, and resolved stays the target.
        const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n > 0) {
            link[n] = '\0';
            const fs::path to(link);
            // A relative link counts from the folder the link is in, not from the working
            // directory.
            resolved = to.is_absolute() ? to.string() : (fs::path(target).parent_path() / to).string();
        }
    }
    const fs::path path(resolved);
    fs::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    // Beside the target, so that the moves in Commit stay within one file system, as rename and
    // link require.
    const std::string pattern = (parent / ("." + path.filename().string() + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return Fail(std::strerror(errno));
    folder = buffer.data();
    const std::string tag = folder.substr(folder.size() - kTagLength);
    // For "out/a.gltf" and the tag Xy12Zz the folder is "out/.a.gltf.Xy12Zz" and the staged file
    // in it is "a-Xy12Zz.gltf".
    staged = (fs::path(folder) / (path.stem().string() + "-" + tag + path.extension().string())).string();
    return "";
}

std::string StagedOutput::Commit() {
    std::error_code failure;
    const fs::path destination = fs::path(resolved).parent_path().empty() ? fs::path(".") : fs::path(resolved).parent_path();
    std::vector<fs::path> companions;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure))
        if (entry.path() != fs::path(staged)) companions.push_back(entry.path());
    if (failure) return Fail(failure.message());
    struct stat info {};
    if (::lstat(staged.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Fail("the writer wrote nothing");
    const std::string stem = fs::path(resolved).stem().string();
    // Read now, because the rename below replaces the text that names the old companions.
    const std::vector<std::string> old = existed ? OldCompanions(resolved, stem) : std::vector<std::string>();

    // Set before the move, so the file never stands at the target with other permissions.
    if (existed) ::chmod(staged.c_str(), mode);
    std::vector<std::string> movedIn;
    const auto undo = [&] {
        for (const std::string& name : movedIn) ::unlink(name.c_str());
    };
    // Companions go first, so the new main file never stands in place without them. If a move
    // fails, those already moved are deleted again and the old target is still whole.
    for (const fs::path& companion : companions) {
        const std::string to = (destination / companion.filename()).string();
        if (existed) ::chmod(companion.c_str(), mode);
        if (const int error = MoveInNew(companion.string(), to); error != 0) {
            undo();
            return "cannot write " + to + ": " + std::strerror(error);
        }
        movedIn.push_back(to);
    }
    if (::rename(staged.c_str(), resolved.c_str()) != 0) {
        const int error = errno;
        undo();
        return Fail(std::strerror(error));
    }
    // Only after the rename does nothing at the target need the old companions. Names that the new
    // write also uses are kept, and a failed delete is ignored because the new file is already in
    // place.
    for (const std::string& name : old) {
        bool current = false;
        for (const fs::path& companion : companions) current = current || companion.filename() == name;
        if (!current) ::unlink((destination / name).c_str());
    }
    return "";
}

} // namespace scenefiles
