// OBJ: the material library a file names (`mtllib NAME`) is opened through
// Assimp's path clean-up, which runs past the end of a name that ends in
// "://" (a heap overflow); and a line (`l`) of fewer than two vertices takes
// a vertex its reader did not make room for, so that the next line writes
// past the vertices. The material reader applies what comes before the
// library's first `newmtl` to no material: several statements (anisotropy,
// textures) write through a null pointer, so only comments may come first.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "InputChecks.h"

namespace scenefiles {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The reader's end of a line: the name runs up to it, blanks included.
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0' || c == '\f'; }

// "" or the reason the material library at `path` is refused. Only a
// regular file is read (a pipe would block); one that is missing or cannot
// be opened is the reader's to judge.
std::string CheckMaterialLibrary(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = start;
            while (end < line.size() && !IsLineEnd(line[end])) ++end;
            std::string_view part = std::string_view(line).substr(start, end - start);
            while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
            if (part.substr(0, 6) == "newmtl") return "";
            if (!part.empty() && part[0] != '#')
                return "the material library " + path.filename().string() +
                       " has a statement before its first newmtl that its reader cannot take";
            start = end + 1;
        }
    }
    return "";
}

} // namespace

std::string CheckObjStatements(const InputFile& file) {
    if (file.extension != "obj") return "";
    std::ifstream in(file.path, std::ios::binary);
    constexpr std::string_view kKeyword = "mtllib";
    std::vector<std::string> libraries; // as named, and the reader's fallback beside the file
    std::string line;
    while (std::getline(in, line)) {
        // A line holds several for the reader where it ends in '\r', '\0' or '\f'.
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = start;
            while (end < line.size() && !IsLineEnd(line[end])) ++end;
            std::string_view part = std::string_view(line).substr(start, end - start);
            while (!part.empty() && IsBlank(part.front())) part.remove_prefix(1);
            if (part.substr(0, kKeyword.size()) == kKeyword && part.size() > kKeyword.size() &&
                IsBlank(part[kKeyword.size()])) {
                std::string_view name = part.substr(kKeyword.size());
                while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
                if (!IsOpenableName(name)) return "the OBJ file names a material library that ends in \"://\"";
                libraries.emplace_back(name);
            }
            // The reader takes every statement whose first letter is 'l' for a
            // line, its first word for the keyword and the words after it
            // that start as numbers do for its vertices.
            if (!part.empty() && part[0] == 'l') {
                unsigned vertices = 0;
                std::size_t c = 0;
                while (c < part.size() && !IsBlank(part[c])) ++c;
                while (c < part.size() && vertices < 2) {
                    while (c < part.size() && IsBlank(part[c])) ++c;
                    if (c < part.size() && (std::isdigit(static_cast<unsigned char>(part[c])) || part[c] == '-' || part[c] == '+'))
                        ++vertices;
                    while (c < part.size() && !IsBlank(part[c])) ++c;
                }
                if (vertices < 2) return "the OBJ file has a line (l) of fewer than two vertices";
            }
            start = end + 1;
        }
    }
    if (libraries.empty()) return "";
    const std::filesystem::path obj(file.path);
    libraries.push_back(obj.filename().string().substr(0, obj.filename().string().size() - 3) + "mtl");
    for (const std::string& name : libraries)
        if (std::string reason = CheckMaterialLibrary(obj.parent_path() / name); !reason.empty()) return reason;
    return "";
}

} // namespace scenefiles
