// FBX text: Assimp's reader frees an embedded file twice when its Content
// string is not clean base64 (a character outside the alphabet, padding
// before the end or too much of it), so such a file crashes the process.
#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "InputChecks.h"

namespace scenefiles {

namespace {

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Letters, then at most two '=' that bring the length to a multiple of four.
bool IsCleanBase64(std::string_view text) {
    std::size_t letters = 0;
    while (letters < text.size() && IsBase64Letter(text[letters]))
        ++letters;
    const std::size_t padding = text.size() - letters;
    if (text.find_first_not_of('=', letters) != std::string_view::npos || padding > 2) return false;
    if (padding > 0) return text.size() % 4 == 0;
    return letters % 4 != 1; // one letter left over encodes no byte
}

bool IsKeyStart(const std::string& text, std::size_t at) {
    if (at == 0) return true;
    const char before = text[at - 1];
    return before == ' ' || before == '\t' || before == '\n' || before == '\r' || before == '{';
}

} // namespace

std::string CheckFbxContent(const InputFile& file) {
    constexpr std::string_view kBinaryMagic = "Kaydara FBX Binary";
    if (file.head.substr(0, kBinaryMagic.size()) == kBinaryMagic) return ""; // embedded files are raw bytes there
    if (file.extension != "fbx" && file.head.find("FBXHeaderExtension") == std::string_view::npos) return "";
    std::ifstream in(file.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::string_view kKey = "Content:";
    for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
        if (!IsKeyStart(text, at)) continue;
        // The value: quoted strings, with blanks and commas around them.
        std::size_t c = at + kKey.size();
        for (;;) {
            while (c < text.size() &&
                   (text[c] == ' ' || text[c] == '\t' || text[c] == '\r' || text[c] == '\n' || text[c] == ','))
                ++c;
            if (c >= text.size() || text[c] != '"') break;
            const std::size_t close = text.find('"', c + 1);
            if (close == std::string::npos) break; // an unclosed string: the reader refuses the file
            if (!IsCleanBase64(std::string_view(text).substr(c + 1, close - c - 1)))
                return "the FBX file embeds a file whose Content is not clean base64";
            c = close + 1;
        }
    }
    return "";
}

} // namespace scenefiles
