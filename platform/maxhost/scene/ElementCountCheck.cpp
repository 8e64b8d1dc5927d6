/*
 * Holds the element counts in a PLY header against the file's size and objects only when they
 * cannot fit.
 */
#include "ElementCountCheck.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace maxscene {

std::string CheckPlyElementCounts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    // Files that cannot be read or are not PLY pass without an error here.
    if (!std::getline(in, line) || line.rfind("ply", 0) != 0) return "";
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "";
    unsigned long long total = 0;
    // Headers are short; stop at their end or after a generous number of lines.
    for (int lines = 0; lines < 100000 && std::getline(in, line); ++lines) {
        if (line.rfind("end_header", 0) == 0) break;
        if (line.rfind("element", 0) != 0) continue;
        std::istringstream words(line);
        std::string keyword, name;
        unsigned long long count = 0;
        if (!(words >> keyword >> name >> count)) continue;
        total += count;
        // Counts each element as at least one byte: in a 500-byte file, 300 vertices and 300 faces
        // make 600 and are refused.
        if (total > size) return path + ": the header declares more elements than the file can hold";
    }
    return "";
}

} // namespace maxscene
