// OBJ: the material library a file names (`mtllib NAME`) is opened through
// Assimp's path clean-up, which runs past the end of a name that ends in
// "://" (a heap overflow).
#include <fstream>
#include <string>
#include <string_view>

#include "InputChecks.h"

namespace scenefiles {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The reader's end of a line: the name runs up to it, blanks included.
bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0' || c == '\f'; }

} // namespace

std::string CheckObjReferences(const InputFile& file) {
    if (file.extension != "obj") return "";
    std::ifstream in(file.path, std::ios::binary);
    constexpr std::string_view kKeyword = "mtllib";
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
            }
            start = end + 1;
        }
    }
    return "";
}

} // namespace scenefiles
