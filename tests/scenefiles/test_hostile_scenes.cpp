// Hostile and broken scene files through every program that reads them: each
// is a clear error with status 1, in bounded time and memory, and nothing is
// written or left behind.
#if defined(SBM_TOOL_PATH)
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "BoundedRun.h"
#include "ScratchFolder.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed by the end of the statement, so a program started next finds
// the written bytes in place. Binary mode matters where a case turns on exact bytes, such as a
// lone carriage return or a NUL.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so a missing model shows up where the
// caller asserts that its marker was found.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of `source` with `length` bytes, `offset` past the first `marker`,
// replaced by `text`.
void WriteEdited(const std::string& path, const std::string& source, const std::string& marker, std::size_t offset,
                 std::size_t length, const std::string& text) {
    std::string bytes = Read(source);
    const std::size_t at = bytes.find(marker);
    // A failed assertion returns from this helper alone: the edited file is not written, and the
    // caller goes on with the test already marked as failed.
    ASSERT_NE(at, std::string::npos) << source;
    // The offset counts from the marker's first character, not from its end: with "<p>" and 3 the
    // edit starts just after the tag. A length of 0 inserts the text and removes nothing.
    Write(path, bytes.replace(at + offset, length, text));
}

// A triangle's positions and the indices 0 1 last, as a glTF buffer.
std::string TriangleBuffer(unsigned short last) {
    // Nine floats of 4 bytes take 36 bytes and the four indices below 8 more, together the 44
    // bytes that Gltf() declares for its buffer, so the two functions have to change together.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The fourth index is padding: the index view in Gltf() covers 6 of these 8 bytes, so a reader
    // takes three indices. With `last` as 7 the triangle names a vertex beyond the three
    // positions.
    const unsigned short indices[4] = {0, 1, last, 0};
    return std::string(reinterpret_cast<const char*>(positions), sizeof positions) +
           std::string(reinterpret_cast<const char*>(indices), sizeof indices);
}

// A glTF text whose scene is a chain of `depth` nodes with the triangle at its
// end, its buffer at `uri`.
std::string Gltf(std::size_t depth, const std::string& uri) {
    // A node before the last names its successor as its child. For a depth of 3, node 0 points to
    // 1, node 1 to 2, and node 2 holds the mesh; a depth of 1 gives the mesh node alone. The depth
    // must be at least 1, because the scene starts at node 0.
    std::string nodes;
    for (std::size_t n = 0; n < depth; ++n) {
        if (n > 0) nodes += ",";
        nodes += n + 1 < depth ? "{\"children\":[" + std::to_string(n + 1) + "]}" : "{\"mesh\":0}";
    }
    // Several cases below search this text for exact fragments and replace them by a counted
    // length. A change of spelling, spacing or order here can make a search fail, and replace()
    // then throws on the position npos, or can move the edit to another place.
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" + nodes +
           "],\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
           "\"min\":[0,0,0],\"max\":[1,1,0]},{\"bufferView\":1,\"componentType\":5123,\"count\":3,\"type\":\"SCALAR\"}],"
           "\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":36},{\"buffer\":0,\"byteOffset\":36,\"byteLength\":6}],"
           "\"buffers\":[{\"uri\":\"" + uri + "\",\"byteLength\":44}]}";
}

// One case: make() puts the file called `name` into a fresh folder, and the test then hands that
// name to the programs. The name goes into a shell command without quotes, so it must hold no
// blanks or shell characters.
struct Hostile {
    const char* name;  // the file handed to the programs
    const char* says;  // part of every program's message
    // May also write companion files such as tri.bin. The test lists the folder after this call,
    // so they do not count as something a program left behind.
    std::function<void(const std::string& folder)> make;
};

// Stops short of the end_header line, so that a case can finish the header properly, misspell its
// end or add to it.
const std::string kPly = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                         "property float z\nelement face 1\nproperty list uchar int vertex_indices\n";

// The lambdas run when the test calls them, not when this table is built. Each call gets its own
// folder, so cases can reuse a companion name such as tri.bin.
const Hostile kHostile[] = {
    {"unending.ply", "PLY header does not end",
     [](const std::string& f) { Write(f + "/unending.ply", kPly + "end_heaxer\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"); }},
    {"inword.ply", "PLY header does not end",
     [](const std::string& f) { Write(f + "/inword.ply", kPly + "x end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"); }},
    {"twice.ply", "more than one vertex element",
     [](const std::string& f) {
         // The reader sizes its vertices by the first vertex element only.
         Write(f + "/twice.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nelement vertex 3\n"
                                 "property float x\nend_header\n0\n0\n1\n2\n");
     }},
    {"return.ply", "lone carriage return",
     [](const std::string& f) {
         // The reader's line reader looks for a line feed after a line that
         // starts with a carriage return, past the end of its buffer.
         Write(f + "/return.ply", kPly + "end_header\n\r\r0 0 0\r1 0 0\r0 1 0\r3 0 1 2");
     }},
    {"upper.ply", "PLY header does not end",
     [](const std::string& f) { Write(f + "/upper.ply", "PLY" + kPly.substr(3) + "end_heaxer\n0 0 0\n"); }},
    {"unsigned.ply", "does not begin with",
     [](const std::string& f) { Write(f + "/unsigned.ply", "\r" + kPly + "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"); }},
    {"bare.ply", "declares more data than the file holds",
     [](const std::string& f) { Write(f + "/bare.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nend_header\n"); }},
    {"count.ply", "ask for more values than it holds",
     [](const std::string& f) { Write(f + "/count.ply", kPly + "end_header\n0 0 0\n1 0 0\n0 1 0\n250 0 1 2\n"); }},
    {"stale.ply", "ask for more values than it holds",
     [](const std::string& f) {
         // Each line looks harmless, but the reader reads the short second one
         // on into what the first left in its line vector: a count of 1.5e9.
         Write(f + "/stale.ply", "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty list uint uint extra\n"
                                 "end_header\n1 0 44444444444\n222\n");
     }},
    {"binary.ply", "asks for more values than the file holds",
     [](const std::string& f) {
         const std::string header = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
                                    "property float y\nproperty float z\nelement face 1\n"
                                    "property list uint int vertex_indices\nend_header\n";
         const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
         // The header declares the list count as uint, so the -1 is read as 4294967295, while just
         // three indices follow it.
         const std::int32_t face[4] = {-1, 0, 1, 2};
         Write(f + "/binary.ply", header + std::string(reinterpret_cast<const char*>(positions), sizeof positions) +
                                      std::string(reinterpret_cast<const char*>(face), sizeof face));
     }},
    {"realcount.ply", "a count of a floating-point type",
     [](const std::string& f) {
         // The body is an ordinary triangle; the float type of the list count is what the programs
         // have to refuse.
         Write(f + "/realcount.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                     "property float z\nelement face 1\nproperty list float int vertex_indices\n"
                                     "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
     }},
    {"negate.ply", "cannot negate",
     [](const std::string& f) {
         // The last index is the least 32-bit integer. Its positive counterpart, 2147483648, is
         // one more than an int can hold.
         Write(f + "/negate.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                  "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
                                  "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 -2147483648\n");
     }},
    {"long.off", "a line of 4096 characters or more",
     [](const std::string& f) { Write(f + "/long.off", "OFF\n3 1 0\n0 0 0" + std::string(5000, ' ') + "\n1 0 0\n0 1 0\n3 0 1 2\n"); }},
    {"uncounted.off", "without a corner count of 1 to 9",
     [](const std::string& f) {
         // Two face lines the reader passes over for a file of one face.
         Write(f + "/uncounted.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n0 1 2\n12 0 1 2\n3 0 1 2\n");
     }},
    {"huge.off", "OFF header declares",
     [](const std::string& f) { Write(f + "/huge.off", "OFF\n400000000 1 0\n0 0 0\n3 0 0 0\n"); }},
    {"nul.off", "OFF header declares",
     [](const std::string& f) {
         // A NUL byte ends the second count for the reader, not a word.
         const char off[] = "OFF\n400000000 1\0 0\n0 0 0\n3 0 0 0\n";
         // The explicit length keeps the NUL inside the text and drops the terminator of the
         // literal. Built from the pointer alone, the string would end at the first NUL and lose
         // the rest of the file.
         Write(f + "/nul.off", std::string(off, sizeof off - 1));
     }},
    {"OutOfMemory.off", "OFF header declares",
     [](const std::string& f) { fs::copy_file(ASSIMP_MODELS_DIR "/invalid/OutOfMemory.off", f + "/OutOfMemory.off"); }},
    {"letter.dae", "holds something other than numbers",
     [](const std::string& f) {
         // The 3 skips the tag itself, so the first character of the index list becomes a letter.
         WriteEdited(f + "/letter.dae", ASSIMP_MODELS_DIR "/Collada/cube_triangulate.dae", "<p>", 3, 1, "x");
     }},
    {"vtab.dae", "holds something other than numbers",
     [](const std::string& f) {
         const std::string dae = Read(ASSIMP_MODELS_DIR "/Collada/cube_triangulate.dae");
         const std::size_t at = dae.find("<p>");
         // Without the marker, the search for a blank below would have no valid place to start
         // from.
         ASSERT_NE(at, std::string::npos);
         const std::size_t blank = dae.find(' ', at);
         // A vertical tab takes the place of the first blank after the tag. It counts as white
         // space in C, yet is not among the white space characters of XML.
         Write(f + "/vtab.dae", dae.substr(0, blank) + "\v" + dae.substr(blank + 1));
     }},
    {"nocount.dae", "has no count",
     [](const std::string& f) {
         // The 17 skips the array's name, its closing quote and a blank, which leads to the word
         // count. Its five letters become another word of five, so the value stays but belongs to
         // an attribute of another name.
         WriteEdited(f + "/nocount.dae", ASSIMP_MODELS_DIR "/Collada/cube_triangulate.dae", "positions-array\" count=", 17,
                     5, "maker");
     }},
    {"overread.dae", "reads past the end of the array",
     [](const std::string& f) {
         // The 17 leads to the digit between the quotes: the accessor then claims 9 elements
         // instead of 8, while the array it reads stays as it was.
         WriteEdited(f + "/overread.dae", ASSIMP_MODELS_DIR "/Collada/cube_triangulate.dae", "<accessor count=\"8\"", 17,
                     1, "9");
     }},
    {"novertex.dae", "has an index list but no VERTEX input",
     [](const std::string& f) {
         // The insertion right after the opening quote turns VERTEX into 4VERTEX, so the input is
         // still there but its semantic is no longer the expected one.
         WriteEdited(f + "/novertex.dae", ASSIMP_MODELS_DIR "/Collada/cube_triangulate.dae", "semantic=\"VERTEX\"", 10, 0,
                     "4");
     }},
    {"skin.dae", "count fewer vertices than the skinned mesh has",
     [](const std::string& f) {
         // A skin whose weights cover 7 of the box's 8 corners.
         WriteEdited(f + "/skin.dae", ASSIMP_MODELS_DIR "/Collada/box_nested_animation.dae",
                     "<vertex_weights count=\"8\"", 23, 1, "7");
     }},
    {"deep.gltf", "levels deep",
     [](const std::string& f) {
         // The buffer and the mesh are well formed, which leaves the depth of the node chain as
         // the thing to refuse.
         Write(f + "/tri.bin", TriangleBuffer(2));
         Write(f + "/deep.gltf", Gltf(20000, "tri.bin"));
     }},
    {"strip.gltf", "strip or fan of 0 vertices",
     [](const std::string& f) {
         // A line strip without positions: count - 1 faces of no vertices.
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // The 25 is the length of the text searched for. The edit renames the attribute, drops
         // the indices and sets mode 3, a line strip.
         text.replace(text.find("\"POSITION\":0},\"indices\":1"), 25, "\"POSITIOXN\":0},\"mode\":3");
         Write(f + "/strip.gltf", text);
     }},
    {"mode.gltf", "unknown mode 8",
     [](const std::string& f) {
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // The modes of glTF run from 0 to 6, so 8 names no kind of primitive.
         text.replace(text.find("\"indices\":1"), 11, "\"indices\":1,\"mode\":8");
         Write(f + "/mode.gltf", text);
     }},
    {"component.gltf", "unknown component type 9327",
     [](const std::string& f) {
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // The first match is the accessor of the positions; the one for the indices has another
         // component type and stays intact.
         text.replace(text.find("\"componentType\":5126"), 20, "\"componentType\":9327");
         Write(f + "/component.gltf", text);
     }},
    {"scheme.gltf", "ends in \"://\"",
     [](const std::string& f) { Write(f + "/scheme.gltf", Gltf(1, "tri.bin://")); }},
    {"skin.gltf", "no inverse bind matrices",
     [](const std::string& f) {
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         text.replace(text.find("{\"mesh\":0}"), 10, "{\"mesh\":0,\"skin\":0}");
         // Goes in before the closing brace of the whole text, which adds a top-level member. The
         // skin lists a joint but no inverseBindMatrices.
         text.insert(text.size() - 1, ",\"skins\":[{\"joints\":[0]}]");
         Write(f + "/skin.gltf", text);
     }},
    {"offset.gltf", "reaches past the end of its buffer",
     [](const std::string& f) {
         // The reader checks the positions' extent without their offset into
         // the view, and copies 12 bytes past the 44-byte buffer.
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // Three positions of 12 bytes that start at byte 12 end at byte 48, past both the 36-byte
         // view and the 44-byte buffer.
         text.replace(text.find("{\"bufferView\":0,"), 16, "{\"bufferView\":0,\"byteOffset\":12,");
         Write(f + "/offset.gltf", text);
     }},
    {"loop.gltf", "indexed line loop",
     [](const std::string& f) {
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // Mode 2 is a line loop, and the indices stay in place, because the refusal is about a
         // loop that has them.
         text.replace(text.find("\"indices\":1"), 11, "\"indices\":1,\"mode\":2");
         Write(f + "/loop.gltf", text);
     }},
    {"lengthless.gltf", "declares no length",
     [](const std::string& f) {
         // A version 1 file whose buffer declares a length of zero.
         const std::string folder = ASSIMP_MODELS_DIR "/glTF/BoxTextured-glTF-MaterialsCommon/";
         fs::copy_file(folder + "BoxTextured.bin", f + "/BoxTextured.bin");
         // With an offset of 0 the edit covers the whole marker, whose length is 17 characters.
         WriteEdited(f + "/lengthless.gltf", folder + "BoxTextured.gltf", "\"byteLength\": 840", 0, 17,
                     "\"byteLength\": 0");
     }},
    {"latin1.gltf", "JSON does not parse",
     [](const std::string& f) {
         Write(f + "/tri.bin", TriangleBuffer(2));
         std::string text = Gltf(1, "tri.bin");
         // The byte 0xFE occurs nowhere in valid UTF-8, which JSON text has to be. The edit hangs
         // a generator string on the asset's version, the first "2.0" in the text.
         text.replace(text.find("\"2.0\""), 5, "\"2.0\",\"generator\":\"Gen\xfe\"");
         Write(f + "/latin1.gltf", text);
     }},
    {"escape.gltf", "outside the folder",
     [](const std::string& f) { Write(f + "/escape.gltf", Gltf(1, "../../../../../../../../../../etc/passwd")); }},
    {"past.gltf", "cannot read past.gltf",
     [](const std::string& f) {
         // The sizes and offsets are consistent here; it is the index 7 that has no vertex among
         // the three.
         Write(f + "/tri.bin", TriangleBuffer(7));
         Write(f + "/past.gltf", Gltf(1, "tri.bin"));
     }},
    {"mtllib.obj", "ends in \"://\"",
     [](const std::string& f) { Write(f + "/mtllib.obj", "mtllib materials://\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
    {"line.obj", "a line (l) of fewer than two vertices",
     [](const std::string& f) {
         // "ls" is a line for the reader, of the one vertex 1.
         Write(f + "/line.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nls 1\nl 1 2 3\nf 1 2 3\n");
     }},
    {"material.obj", "before its first newmtl",
     [](const std::string& f) {
         // An anisotropy statement before any material: the reader writes it
         // through a null material.
         Write(f + "/material.mtl", "a 1\nnewmtl red\nKd 1 0 0\n");
         // The scene is an ordinary triangle, and the fault lies in the material file it names, so
         // a program has to look into companions as well.
         Write(f + "/material.obj", "mtllib material.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
     }},
    {"triangle.txt", "no reader of scene files knows its extension",
     [](const std::string& f) { Write(f + "/triangle.txt", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
    {"guessed.glb", "not of the format its extension names",
     [](const std::string& f) { Write(f + "/guessed.glb", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
    {"past.obj", "cannot read past.obj",
     [](const std::string& f) { Write(f + "/past.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"); }},
    {"chunk.glb", "declares 4294837616 bytes",
     [](const std::string& f) {
         // A JSON chunk that claims nearly 4 GiB in a file of 32 bytes.
         const unsigned char glb[] = {'g', 'l', 'T', 'F', 2, 0, 0, 0, 32, 0, 0, 0, 0x70, 0x05, 0xFE, 0xFF,
                                      'J', 'S', 'O', 'N', '{', '}', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
         // Bytes 12 to 15 hold the chunk length, low byte first: 70 05 FE FF is 0xFFFE0570, or
         // 4294837616, the number in the expected message. The chunk really holds 12 bytes. The
         // size is passed because the data contains zeros.
         Write(f + "/chunk.glb", std::string(reinterpret_cast<const char*>(glb), sizeof glb));
     }},
    {"embedded.fbx", "not clean base64",
     [](const std::string& f) {
         // An embedded texture whose base64 holds a character outside the alphabet.
         const std::string fbx = Read(ASSIMP_MODELS_DIR "/FBX/box_orphant_embedded_texture.fbx");
         const std::size_t content = fbx.find("Content: ,");
         ASSERT_NE(content, std::string::npos);
         // Counts from the opening quote of the content, so the changed character lies well inside
         // the base64 text and not at its edge.
         const std::size_t at = fbx.find('"', content) + 100;
         Write(f + "/embedded.fbx", fbx.substr(0, at) + "!" + fbx.substr(at + 1));
     }},
    {"records.fbx", "properties reach past its end",
     [](const std::string& f) {
         // A binary file (version 7500: 64-bit words) whose one record
         // declares a property length that wraps a pointer round.
         std::string fbx = std::string("Kaydara FBX Binary  ") + '\0' + '\x1a' + '\0';
         // Appends the low `bytes` bytes of a value, lowest first, whatever the byte order of the
         // host.
         const auto word = [&fbx](std::uint64_t value, unsigned bytes) {
             for (unsigned i = 0; i < bytes; ++i) fbx += static_cast<char>((value >> (8 * i)) & 0xFF);
         };
         // The signature above takes 23 bytes and this version 4, so the record starts at byte 27,
         // the first term of the sum below.
         word(7500, 4);
         // The sum is 91, while the file grows to 96 bytes. The record's end is therefore within
         // the file, and the property length is what has to be caught.
         word(27 + 8 * 3 + 1 + 1 + 13 + 25, 8);   // the record's end
         word(1, 8);                               // one property
         // This is 2^64 - 256. Added to a 64-bit position it lands 256 bytes before it, so a test
         // of the form start + length > end would not notice it; the length has to be compared
         // with the bytes that remain.
         word(0xFFFFFFFFFFFFFF00ull, 8);           // of nearly 2^64 bytes
         word(1, 1);
         fbx += 'A';
         fbx += 'I';
         word(7, 4);
         fbx += std::string(25 + 13, '\0');
         Write(f + "/records.fbx", fbx);
     }},
    {"zero.glb", "a device, not a regular file",
     [](const std::string& f) { fs::create_symlink("/dev/zero", f + "/zero.glb"); }},
    {"pipe.obj", "a pipe, not a regular file",
     [](const std::string& f) { ASSERT_EQ(::mkfifo((f + "/pipe.obj").c_str(), 0600), 0); }},
};

// The test replaces the first IN in the command, so nothing before the placeholder, paths
// included, may contain those two capitals. The prefix is what a line of the program's standard
// error has to begin with.
struct EntryPoint {
    const char* name;
    std::string command; // IN stands for the file
    const char* prefix;
};

// The macros have to be string literals, since they are joined with their neighbours at compile
// time. The single quotes keep a path with blanks as one word in the shell. This must stay above
// kEntryPoints, which copies it during start-up.
const std::string kMaxhost = std::string("'" MAXHOST_PROGRAM "' --plugins '" MAXHOST_PLUGINS "' -q ");

// The input and output names are relative, because RunBounded changes into the case's folder
// first. Output written there would show up in the listing.
const EntryPoint kEntryPoints[] = {
    {"sbm convert", "'" SBM_TOOL_PATH "' -q convert IN out.sbm", "sbm: "},
    {"maxhost export", kMaxhost + "export IN out.sbm", "maxhost: "},
    {"maxhost scene", kMaxhost + "scene IN --save out.glb", "maxhost: "},
};

// Compares names and nothing else: a change in a file's size or contents goes unnoticed, and
// subfolders are not entered. RunBounded has removed its .stderr file by the time this is called
// after a run.
std::string Listing(const std::string& folder) {
    std::string text;
    for (const auto& entry : fs::directory_iterator(folder)) text += entry.path().filename().string() + " ";
    return text;
}

TEST(HostileScenes, EveryProgramRefusesEveryOneInBoundedTimeAndMemory) {
    for (const Hostile& file : kHostile) {
        QuorvelTest::ScratchFolder folder("hostile-scene");
        const std::string dir = folder.path.string();
        file.make(dir);
        // Taken once, after make() and before the first program. The programs share the folder, so
        // something left by one also fails the comparison for those after it.
        const std::string before = Listing(dir);
        for (const EntryPoint& entry : kEntryPoints) {
            SCOPED_TRACE(std::string(entry.name) + " " + file.name);
            // A copy, since the table's command is used again for the next file.
            std::string command = entry.command;
            command.replace(command.find("IN"), 2, file.name);
            // No file size limit is passed, so a program is free to write output, and the listing
            // below would reveal it.
            const RunResult run = RunBounded(dir, command, std::chrono::seconds(60));
            EXPECT_FALSE(run.timedOut) << run.seconds << " s";
            EXPECT_EQ(run.signal, 0);
            // The value has to be exactly 1: a command the shell cannot start gives 127, and a run
            // ended by a signal, the time limit's included, leaves -1.
            EXPECT_EQ(run.status, 1) << run.err;
            for (std::size_t line = 0; line < run.err.size(); line = run.err.find('\n', line) + 1)
                EXPECT_EQ(run.err.compare(line, std::string(entry.prefix).size(), entry.prefix), 0) << run.err;
            // An empty standard error has no lines for the loop above to object to, so this check
            // is the one that demands a message.
            EXPECT_NE(run.err.find(file.says), std::string::npos) << run.err;
            // Catches a program that fills memory by a declared count. The 400000000 vertices of
            // huge.off, at 12 bytes for three floats, would take 4.8 GB.
            EXPECT_LT(run.peakMegabytes, 1500);
            EXPECT_EQ(Listing(dir), before) << "nothing written, nothing left behind";
        }
    }
}

// A write that fails says why, and leaves nothing behind.
TEST(HostileScenes, AFailedWriteNamesItsCause) {
    QuorvelTest::ScratchFolder folder("scene-write");
    const std::string dir = folder.path.string();
    // The cases below read s.sbm and s.glb, so both are made first, without a size limit, and a
    // failure here stops the test.
    ASSERT_EQ(RunBounded(dir, "'" SBM_TOOL_PATH "' -q generate sphere s.sbm --size 16", std::chrono::seconds(60)).status, 0);
    ASSERT_EQ(RunBounded(dir, "'" SBM_TOOL_PATH "' -q convert s.sbm s.glb", std::chrono::seconds(60)).status, 0);
    const std::string before = Listing(dir);
    // The outputs are all called out, apart from the inputs, so a partial file would add a name to
    // the listing.
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"sbm convert", "'" SBM_TOOL_PATH "' -q convert s.sbm out.glb"},
        {"sbm convert to obj", "'" SBM_TOOL_PATH "' -q convert s.sbm out.obj"},
        {"sbm convert to gltf", "'" SBM_TOOL_PATH "' -q convert s.sbm out.gltf"},
        {"maxhost scene", kMaxhost + "scene s.glb --save out.glb"},
        {"maxhost import", kMaxhost + "import s.sbm --save out.dae"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files may grow to 4096 bytes here, so an output has to be larger than that for its case
        // to fail as intended.
        const RunResult run = RunBounded(dir, c.command, std::chrono::seconds(60), 4096);
        // Passing the limit raises SIGXFSZ, which by default ends the process and would leave a
        // status of -1. A status of 1 means the program outlived the signal and reported the
        // failed write itself.
        EXPECT_EQ(run.status, 1) << run.err;
        // This is the system's text for EFBIG, so the message has to carry the cause and not just
        // say that writing failed.
        EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
        EXPECT_EQ(Listing(dir), before);
    }
}

} // namespace
} // namespace scenetest
#endif
