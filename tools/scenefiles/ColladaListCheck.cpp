// COLLADA: Assimp's reader loops without end, growing memory, on an index
// list (<p>, <v>, <vcount>, <h>) that holds anything but numbers and blanks
// (a vertical tab included); it also walks nested nodes recursively.
#include <cctype>
#include <fstream>
#include <iterator>

#include "InputChecks.h"

namespace scenefiles {

namespace {

bool IsIndexList(std::string_view name) { return name == "p" || name == "v" || name == "vcount" || name == "h"; }

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' || c == '.';
}

// The blanks the reader steps over between numbers; a vertical tab or a form
// feed stops it as any other character does.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::string CheckColladaLists(const InputFile& file) {
    const bool named = file.extension == "dae";
    if (!named && file.head.find("<COLLADA") == std::string_view::npos) return "";
    std::ifstream in(file.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t depth = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
        ++at;
        if (at >= text.size()) break;
        if (text.compare(at, 3, "!--") == 0) { // a comment
            at = text.find("-->", at);
            if (at == std::string::npos) break;
            continue;
        }
        if (text.compare(at, 8, "![CDATA[") == 0) {
            at = text.find("]]>", at);
            if (at == std::string::npos) break;
            continue;
        }
        if (text[at] == '?' || text[at] == '!') continue; // declarations
        if (text[at] == '/') {
            if (depth > 0) --depth;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const std::string_view name(text.data() + at, end - at);
        const std::size_t close = text.find('>', end);
        if (close == std::string::npos) break;
        if (text[close - 1] == '/') continue; // an empty element
        if (++depth > 2 * kMaxNodeDepth) return "the COLLADA file nests elements more than " + std::to_string(2 * kMaxNodeDepth) + " deep";
        if (!IsIndexList(name)) continue;
        for (std::size_t c = close + 1; c < text.size() && text[c] != '<'; ++c)
            if (!std::isdigit(static_cast<unsigned char>(text[c])) && !IsBlank(text[c]))
                return "the COLLADA index list <" + std::string(name) + "> holds something other than numbers";
    }
    return "";
}

} // namespace scenefiles
