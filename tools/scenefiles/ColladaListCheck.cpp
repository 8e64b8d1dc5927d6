// COLLADA: what Assimp's reader takes on trust in the lists of a file. It
// loops without end, growing memory, on an index list (<p>, <v>, <vcount>,
// <h>) that holds anything but numbers and blanks (a vertical tab included);
// it reads through a null pointer for a data array (<float_array>, ...)
// without a count, and aborts on an accessor that reaches past its array; it
// also walks nested nodes recursively. A primitive (<triangles>, <polylist>,
// ...) whose index list comes without a VERTEX input has it read the index
// before each vertex's first, the one before the list on the first vertex.
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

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

bool IsPrimitive(std::string_view name) {
    return name == "triangles" || name == "polylist" || name == "polygons" || name == "lines" ||
           name == "linestrips" || name == "trifans" || name == "tristrips";
}

bool IsDataArray(std::string_view name) { return name.size() > 6 && name.substr(name.size() - 6) == "_array"; }

// The value of attribute `name` in the start tag text, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t c = at + name.size();
        while (c < tag.size() && std::isspace(static_cast<unsigned char>(tag[c]))) ++c;
        if (c >= tag.size() || tag[c] != '=') continue;
        ++c;
        while (c < tag.size() && std::isspace(static_cast<unsigned char>(tag[c]))) ++c;
        if (c >= tag.size() || (tag[c] != '"' && tag[c] != '\'')) continue;
        const std::size_t close = tag.find(tag[c], c + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(c + 1, close - c - 1);
    }
    return std::nullopt;
}

// A count attribute's number, or nothing when it is not a plain number.
std::optional<std::uintmax_t> Number(std::optional<std::string_view> text) {
    if (!text || text->empty() || text->size() > 18) return std::nullopt;
    std::uintmax_t value = 0;
    for (char c : *text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + std::uintmax_t(c - '0');
    }
    return value;
}

// Attribute `name` as a number, `fallback` when the tag has no such
// attribute, or nothing when it is not a plain number.
std::optional<std::uintmax_t> NumberOr(std::string_view tag, std::string_view name, std::uintmax_t fallback) {
    const auto text = Attribute(tag, name);
    return text ? Number(text) : std::optional<std::uintmax_t>(fallback);
}

// The words of an element's text up to the next tag.
std::uintmax_t Words(const std::string& text, std::size_t from) {
    std::uintmax_t words = 0;
    bool inWord = false;
    for (std::size_t c = from; c < text.size() && text[c] != '<'; ++c) {
        const bool blank = std::isspace(static_cast<unsigned char>(text[c])) != 0;
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

struct Accessor {
    std::string source; // the array's id, without the '#'
    std::uintmax_t count, stride, offset;
};

} // namespace

std::string CheckColladaLists(const InputFile& file) {
    const bool named = file.extension == "dae";
    if (!named && file.head.find("<COLLADA") == std::string_view::npos) return "";
    std::ifstream in(file.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t depth = 0;
    std::map<std::string, std::uintmax_t> arrays; // id -> count
    std::vector<Accessor> accessors;
    std::string primitive; // the primitive whose inputs and lists come now, if any
    bool primitiveHasVertex = false;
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
        const bool empty = text[close - 1] == '/';
        const std::string_view tag(text.data() + end, close - end);
        if (IsDataArray(name)) {
            const std::optional<std::uintmax_t> count = Number(Attribute(tag, "count"));
            if (!count) return "the COLLADA array <" + std::string(name) + "> has no count";
            if (*count > (empty ? 0 : Words(text, close + 1)))
                return "the COLLADA array <" + std::string(name) + "> declares more values than it holds";
            if (const auto id = Attribute(tag, "id")) arrays[std::string(*id)] = *count;
        } else if (name == "accessor") {
            const auto source = Attribute(tag, "source");
            const auto count = Number(Attribute(tag, "count"));
            const auto stride = NumberOr(tag, "stride", 1);
            const auto offset = NumberOr(tag, "offset", 0);
            if (!count || !stride || !offset)
                return "the COLLADA file has an accessor without a plain count, stride or offset";
            if (source && source->size() > 1 && source->front() == '#')
                accessors.push_back({std::string(source->substr(1)), *count, *stride, *offset});
        }
        if (IsPrimitive(name)) {
            primitive = name;
            primitiveHasVertex = false;
        } else if (name == "input" && !primitive.empty() && Attribute(tag, "semantic") == "VERTEX") {
            primitiveHasVertex = true;
        } else if (name == "p" && !primitive.empty() && !primitiveHasVertex) {
            return "the COLLADA primitive <" + primitive + "> has an index list but no VERTEX input";
        }
        if (empty) continue;
        if (++depth > 2 * kMaxNodeDepth) return "the COLLADA file nests elements more than " + std::to_string(2 * kMaxNodeDepth) + " deep";
        if (!IsIndexList(name)) continue;
        for (std::size_t c = close + 1; c < text.size() && text[c] != '<'; ++c)
            if (!std::isdigit(static_cast<unsigned char>(text[c])) && !IsBlank(text[c]))
                return "the COLLADA index list <" + std::string(name) + "> holds something other than numbers";
    }
    // An accessor reads count elements of stride values from offset on.
    for (const Accessor& a : accessors) {
        const auto array = arrays.find(a.source);
        if (array == arrays.end() || a.count == 0) continue;
        const std::uintmax_t values = array->second;
        if (a.offset > values || (a.stride != 0 && a.count > (values - a.offset) / a.stride))
            return "a COLLADA accessor reads past the end of the array " + a.source;
    }
    return "";
}

} // namespace scenefiles
