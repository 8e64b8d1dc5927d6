// COLLADA: what Assimp's reader takes on trust in the lists of a file. It
// loops without end, growing memory, on an index list (<p>, <v>, <vcount>,
// <h>) that holds anything but numbers and blanks (a vertical tab included);
// it reads through a null pointer for a data array (<float_array>, ...)
// without a count, and aborts on an accessor that reaches past its array; it
// also walks nested nodes recursively. A primitive (<triangles>, <polylist>,
// ...) whose index list comes without a VERTEX input has it read the index
// before each vertex's first, the one before the list on the first vertex.
// A skin's vertex weights (<vertex_weights>, its <vcount> and <v> lists) are
// indexed without checks: by every position of the skinned mesh, by each
// pair's joint and weight; so every position must have its count, the
// counts must be in the list of pairs, and every pair must name a joint and
// a weight its sources hold.
#include <algorithm>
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

// The numbers of an index list's text (each at most 2^32 - 1: a larger one
// fails every check below as that one does), half as large as the text at most.
std::vector<std::uint32_t> Numbers(const std::string& text, std::size_t from) {
    std::vector<std::uint32_t> numbers;
    std::size_t c = from;
    for (;;) {
        while (c < text.size() && IsBlank(text[c])) ++c;
        if (c >= text.size() || !std::isdigit(static_cast<unsigned char>(text[c]))) break;
        std::uint64_t value = 0;
        for (; c < text.size() && std::isdigit(static_cast<unsigned char>(text[c])); ++c)
            value = std::min<std::uint64_t>(value * 10 + std::uint64_t(text[c] - '0'), UINT32_MAX);
        numbers.push_back(static_cast<std::uint32_t>(value));
    }
    return numbers;
}

// One skin's vertex weights as the file gives them.
struct Skin {
    std::string mesh;    // the skinned geometry's id
    std::optional<std::uintmax_t> count; // <vertex_weights count>
    std::string joints, weights;         // the sources of the JOINT and WEIGHT inputs
    std::uintmax_t jointOffset = 0, weightOffset = 1;
    std::vector<std::uint32_t> counts, pairs; // <vcount> and <v>
};

// "" or the reason a skin's weights would be read past their lists.
std::string CheckSkin(const Skin& skin, const std::map<std::string, std::uintmax_t>& sourceCounts,
                      const std::map<std::string, std::string>& positionSources) {
    constexpr const char* kRefused = "a COLLADA skin's vertex weights ";
    if (!skin.count) return std::string(kRefused) + "have no plain count";
    const auto count = [&](const std::string& source) -> std::optional<std::uintmax_t> {
        const auto at = sourceCounts.find(source);
        return at == sourceCounts.end() ? std::nullopt : std::optional<std::uintmax_t>(at->second);
    };
    if (const auto positions = positionSources.find(skin.mesh); positions != positionSources.end())
        if (const auto vertices = count(positions->second); vertices && *skin.count < *vertices)
            return std::string(kRefused) + "count fewer vertices than the skinned mesh has";
    if (skin.jointOffset != 0 || skin.weightOffset != 1) return ""; // the reader refuses other layouts
    if (skin.counts.size() < *skin.count) return std::string(kRefused) + "have fewer counts than vertices";
    std::uintmax_t pairs = 0;
    for (std::size_t v = 0; v < *skin.count; ++v) pairs = skin.counts[v] > UINTMAX_MAX - pairs ? UINTMAX_MAX : pairs + skin.counts[v];
    if (pairs > skin.pairs.size() / 2) return std::string(kRefused) + "count more pairs than their list holds";
    const auto joints = count(skin.joints), weights = count(skin.weights);
    for (std::uintmax_t p = 0; p < pairs; ++p) {
        if (!joints || skin.pairs[2 * p] >= *joints) return std::string(kRefused) + "name a joint their source does not hold";
        if (!weights || skin.pairs[2 * p + 1] >= *weights)
            return std::string(kRefused) + "name a weight their source does not hold";
    }
    return "";
}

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
    // What the skin check needs: each <source>'s element count (by its
    // accessor), each geometry's position source, and the skins.
    std::map<std::string, std::uintmax_t> sourceCounts;
    std::map<std::string, std::string> positionSources; // geometry id -> source id
    std::string currentSource, geometry;
    bool inVertices = false, inWeights = false;
    std::vector<Skin> skins;
    const auto local = [](std::optional<std::string_view> reference) {
        return reference && reference->size() > 1 && reference->front() == '#' ? std::string(reference->substr(1))
                                                                                 : std::string();
    };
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
            if (text.compare(at + 1, 8, "vertices") == 0) inVertices = false;
            if (text.compare(at + 1, 14, "vertex_weights") == 0) inWeights = false;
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
            if (!currentSource.empty()) sourceCounts[currentSource] = *count;
        }
        if (name == "source") {
            currentSource = Attribute(tag, "id").value_or("");
        } else if (name == "geometry") {
            geometry = Attribute(tag, "id").value_or("");
        } else if (name == "vertices") {
            inVertices = !empty;
        } else if (name == "skin") {
            skins.push_back({local(Attribute(tag, "source")), std::nullopt, "", "", 0, 1, {}, {}});
            inWeights = false;
        } else if (name == "vertex_weights" && !skins.empty()) {
            skins.back().count = Number(Attribute(tag, "count"));
            inWeights = !empty;
        } else if (name == "input" && inVertices && Attribute(tag, "semantic") == "POSITION") {
            positionSources[geometry] = local(Attribute(tag, "source"));
        } else if (name == "input" && inWeights) {
            const auto semantic = Attribute(tag, "semantic");
            const std::uintmax_t offset = NumberOr(tag, "offset", 0).value_or(UINTMAX_MAX);
            if (semantic == "JOINT") {
                skins.back().joints = local(Attribute(tag, "source"));
                skins.back().jointOffset = offset;
            } else if (semantic == "WEIGHT") {
                skins.back().weights = local(Attribute(tag, "source"));
                skins.back().weightOffset = offset;
            }
        } else if (inWeights && (name == "vcount" || name == "v") && !empty) {
            (name == "vcount" ? skins.back().counts : skins.back().pairs) = Numbers(text, close + 1);
        }
        if (name == "mesh" || IsPrimitive(name)) inVertices = false;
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
    for (const Skin& skin : skins)
        if (std::string reason = CheckSkin(skin, sourceCounts, positionSources); !reason.empty()) return reason;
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
