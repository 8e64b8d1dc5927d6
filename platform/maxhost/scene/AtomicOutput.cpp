/*
 * Lets a callback write into a scratch folder and then moves the results beside the target, so
 * that a half-written file does not appear under the final name.
 */
#include "AtomicOutput.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace maxscene {

namespace fs = std::filesystem;

std::string WriteAtomically(const std::string& path, const std::function<std::string(const std::string&)>& write) {
    const fs::path target(path);
    // A path that ends in a slash has no file name.
    if (target.filename().empty()) return path + ": not a file name";
    // A bare name has no parent, so "." is used. Scratch and target share a folder, as a rename
    // does not work across file systems.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string scratchName(1, '.');
    scratchName += target.filename().string();
    scratchName += ".XXXXXX";
    // For "a.x" the pattern ends in ".a.x.XXXXXX"; mkdtemp replaces the X's in this very string.
    std::string pattern = (folder / scratchName).string();
    if (::mkdtemp(pattern.data()) == nullptr) return path + ": " + std::strerror(errno);
    const fs::path scratch(pattern);

    std::string error = write((scratch / target.filename()).string());
    std::error_code ec;
    if (error.empty()) {
        // Side files first, so that the file never names one not yet there.
        std::vector<fs::path> written;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch, ec))
            if (entry.path().filename() != target.filename()) written.push_back(entry.path());
        written.push_back(scratch / target.filename());
        for (const fs::path& file : written) {
            // Catches a callback that reported success but left no file.
            if (!fs::exists(file, ec)) {
                error = path + ": nothing was written";
                break;
            }
            fs::rename(file, folder / file.filename(), ec);
            if (ec) {
                error = path + ": " + ec.message();
                break;
            }
        }
    }
    fs::remove_all(scratch, ec);
    return error;
}

} // namespace maxscene
