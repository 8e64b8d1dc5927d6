/*
 * Turns a scene's node tree into JSON, and that JSON into indented text. SceneJson starts at the
 * root's children and NodeJson descends from there, reading each node's object once its modifiers
 * are peeled off. SceneText calls SceneJson and walks the result with AppendText, so a key renamed
 * or dropped in NodeJson must be changed in AppendText as well.
 */
#include "SceneSummary.h"

#include <bit>
#include <cstdio>

#include "HostText.h"
#include "common/TerminalText.h"

#include "max/IDerivedObject.h"
#include "max/PolyObject.h"
#include "max/Scene.h"
#include "max/TriObject.h"

namespace maxhost_tool {

using nlohmann::ordered_json;

namespace {

// Names of the object and modifier classes the host knows.
struct ClassName {
    Class_ID id;
    const char* name;
};
constexpr ClassName kClassNames[] = {
    {kTriObjectClassID, "mesh"},       {kPolyObjectClassID, "poly"},     {kDerivedObjectClassID, "derived"},
    {kLightObjectClassID, "light"},    {kCameraObjectClassID, "camera"}, {kHelperObjectClassID, "helper"},
    {kProjectionModClassID, "projection"},
};

// A class outside the table is shown by the two parts of its ID; the longest form, with eight
// digits in each part, takes 24 characters and fits the buffer.
std::string NameOf(Class_ID id) {
    for (const ClassName& c : kClassNames)
        if (c.id == id) return c.name;
    char text[32];
    std::snprintf(text, sizeof text, "(0x%X, 0x%X)", unsigned(id.PartA()), unsigned(id.PartB()));
    return text;
}

// Groups are numbered from 1 while bits count from 0: a mask of 0x5 has bits 0 and 2 set and gives
// [1, 3].
ordered_json SmoothingJson(DWORD used) {
    ordered_json bits = ordered_json::array();
    for (int b = 0; b < 32; ++b)
        if ((used >> b) & 1u) bits.push_back(b + 1);
    return bits;
}

ordered_json NodeJson(INode* node) {
    ordered_json out = {{"name", Utf8(node->GetName())},
                        {"hidden", node->IsHidden() != 0},
                        {"selected", node->Selected() != 0}};
    Object* object = node->GetObjectRef();
    ordered_json modifiers = ordered_json::array();
    // Derived objects can be stacked, so the loop collects the modifiers of each and goes on to
    // the object beneath. It ends at the first object that is not derived, or at null, for which
    // the cast also answers null; what is left is the object named and counted below.
    while (auto* derived = dynamic_cast<IDerivedObject*>(object)) {
        for (int i = 0; i < derived->NumModifiers(); ++i) modifiers.push_back(NameOf(derived->GetModifier(i)->ClassID()));
        object = derived->GetObjRef();
    }
    out["object"] = object != nullptr ? NameOf(object->ClassID()) : "none";
    ordered_json maps = ordered_json::array();
    DWORD smoothing = 0;
    if (auto* tri = dynamic_cast<TriObject*>(object)) {
        Mesh& mesh = tri->GetMesh();
        out["vertices"] = mesh.getNumVerts();
        out["faces"] = mesh.getNumFaces();
        for (int c = 0; c < mesh.getNumMaps(); ++c)
            if (mesh.mapSupport(c)) maps.push_back(c);
        // The masks of all faces are merged, so a group is listed once however many faces use it:
        // masks 1 and 4 give 5.
        for (int f = 0; f < mesh.getNumFaces(); ++f) smoothing |= mesh.faces[f].smGroup;
    } else if (auto* poly = dynamic_cast<PolyObject*>(object)) {
        out["vertices"] = poly->verts.size();
        out["faces"] = poly->faces.size();
        for (const PolyObject::MapChannel& m : poly->maps) maps.push_back(m.channel);
        for (const PolyObject::Polygon& p : poly->faces) smoothing |= p.smGroup;
    } else {
        // Other kinds of object, and none at all, still get both counts, since AppendText reads
        // them without asking whether they exist.
        out["vertices"] = 0;
        out["faces"] = 0;
    }
    out["mapChannels"] = maps;
    out["smoothingGroups"] = SmoothingJson(smoothing);
    out["modifiers"] = modifiers;
    ordered_json children = ordered_json::array();
    for (int i = 0; i < node->NumberOfChildren(); ++i) children.push_back(NodeJson(node->GetChildNode(i)));
    out["children"] = children;
    return out;
}

// Strings are taken as they are because dump() would put quotes around them; the numbers [1, 3]
// become "1 3".
std::string Join(const ordered_json& list) {
    std::string out;
    for (const auto& item : list) {
        if (!out.empty()) out += ' ';
        out += item.is_string() ? item.get<std::string>() : item.dump();
    }
    return out;
}

void AppendText(const ordered_json& node, int depth, std::string& out) {
    // Names come from files: shown in their terminal form.
    out += std::string(std::size_t(depth) * 2, ' ') + toolsupport::TerminalText(node["name"].get<std::string>()) + ": " + node["object"].get<std::string>();
    // Both counts must be 0 for this part to be left out, so vertices without faces are still
    // shown.
    if (node["vertices"].get<long long>() > 0 || node["faces"].get<long long>() > 0)
        out += ", " + node["vertices"].dump() + " vertices, " + node["faces"].dump() + " faces";
    if (!node["mapChannels"].empty()) out += ", map channels " + Join(node["mapChannels"]);
    if (!node["smoothingGroups"].empty()) out += ", smoothing groups " + Join(node["smoothingGroups"]);
    if (!node["modifiers"].empty()) out += ", modifiers " + Join(node["modifiers"]);
    if (node["hidden"].get<bool>()) out += ", hidden";
    if (node["selected"].get<bool>()) out += ", selected";
    out += "\n";
    for (const auto& child : node["children"]) AppendText(child, depth + 1, out);
}

} // namespace

ordered_json SceneJson(maxhost::Scene& scene) {
    ordered_json nodes = ordered_json::array();
    INode* root = scene.GetRootNode();
    // The root itself is not listed; its children form the top level.
    for (int i = 0; i < root->NumberOfChildren(); ++i) nodes.push_back(NodeJson(root->GetChildNode(i)));
    return {{"nodeCount", scene.Nodes().size()}, {"nodes", nodes}};
}

std::string SceneText(maxhost::Scene& scene) {
    const ordered_json json = SceneJson(scene);
    std::string out = json["nodeCount"].dump() + " nodes\n";
    // Depth 1 sets the top-level nodes two spaces in, beneath the count line; their children get
    // four.
    for (const auto& node : json["nodes"]) AppendText(node, 1, out);
    return out;
}

} // namespace maxhost_tool
