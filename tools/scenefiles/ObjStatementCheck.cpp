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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "InputChecks.h"

namespace scenefiles {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// Each statement of the text, as the readers split it (a line holds several
// where it ends in '\r', '\0' or '\f'), its leading blanks stepped over,
// until `visit` answers: "" to stop, or the reason the file is refused.
template <class Visit> std::string ForEachStatement(std::istream& in, const Visit& visit) {
    std::string line;
    while (std::getline(in, line)) {
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = start;
            while (end < line.size() && !IsAssimpLineEnd(line[end]))
                ++end;
            if (const std::optional<std::string> answer =
                    visit(SkipBlanks(std::string_view(line).substr(start, end - start))))
                return *answer;
            start = end + 1;
        }
    }
    return "";
}

// The name a `mtllib` statement gives (its blanks included up to the line
// end, as the reader takes it), or nothing for another statement.
std::optional<std::string_view> LibraryName(std::string_view statement) {
    constexpr std::string_view kKeyword = "mtllib";
    if (statement.substr(0, kKeyword.size()) != kKeyword || statement.size() <= kKeyword.size() ||
        !IsBlank(statement[kKeyword.size()]))
        return std::nullopt;
    return SkipBlanks(statement.substr(kKeyword.size()));
}

// Whether the reader takes the statement for a line of fewer than two
// vertices: it takes every statement whose first letter is 'l' for a line,
// its first word for the keyword and the words after it that start as
// numbers do for its vertices.
bool IsShortLine(std::string_view statement) {
    if (statement.empty() || statement[0] != 'l') return false;
    unsigned vertices = 0;
    std::size_t c = 0;
    while (c < statement.size() && !IsBlank(statement[c]))
        ++c;
    while (c < statement.size() && vertices < 2) {
        while (c < statement.size() && IsBlank(statement[c]))
            ++c;
        if (c < statement.size() &&
            (std::isdigit(static_cast<unsigned char>(statement[c])) || statement[c] == '-' || statement[c] == '+'))
            ++vertices;
        while (c < statement.size() && !IsBlank(statement[c]))
            ++c;
    }
    return vertices < 2;
}

// "" or the reason the material library at `path` is refused. Only a
// regular file is read (a pipe would block); one that is missing or cannot
// be opened is the reader's to judge.
std::string CheckMaterialLibrary(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    std::ifstream in(path, std::ios::binary);
    return ForEachStatement(in, [&](std::string_view statement) -> std::optional<std::string> {
        if (statement.substr(0, 6) == "newmtl") return "";
        if (!statement.empty() && statement[0] != '#')
            return "the material library " + path.filename().string() +
                   " has a statement before its first newmtl that its reader cannot take";
        return std::nullopt;
    });
}

} // namespace

std::string CheckObjStatements(const InputFile& file) {
    if (file.extension != "obj") return "";
    std::ifstream in(file.path, std::ios::binary);
    std::vector<std::string> libraries; // as named, and the reader's fallback beside the file
    const std::string reason = ForEachStatement(in, [&](std::string_view statement) -> std::optional<std::string> {
        if (const auto name = LibraryName(statement)) {
            if (!IsOpenableName(*name)) return "the OBJ file names a material library that ends in \"://\"";
            libraries.emplace_back(*name);
        }
        if (IsShortLine(statement)) return "the OBJ file has a line (l) of fewer than two vertices";
        return std::nullopt;
    });
    if (!reason.empty() || libraries.empty()) return reason;
    const std::filesystem::path obj(file.path);
    libraries.push_back(obj.filename().string().substr(0, obj.filename().string().size() - 3) + "mtl");
    for (const std::string& name : libraries)
        if (std::string refused = CheckMaterialLibrary(obj.parent_path() / name); !refused.empty()) return refused;
    return "";
}

} // namespace scenefiles
