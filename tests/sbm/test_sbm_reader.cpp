/*
 * Builds SBM files byte by byte, reads them with ReadSbmFile and checks both the error text, empty
 * on success, and what arrived in the geometry. AppendMesh writes one complete mesh record for a
 * given major version; the tests put a header before it, cut it short, or write a record of their
 * own with odd counts, names or indices. Many files hold two meshes, because a section read with
 * the wrong length shows up as damage in the second one. Each read gets a fresh HostGeometry, so
 * meshes left by an earlier case cannot hide a failure.
 */
#include <cmath>
#include <limits>

#include "SbmTestSupport.h"

namespace sbm_test {
namespace {

// One mesh record with every section its version holds, each non-empty.
void AppendMesh(Bytes& b, unsigned major, const std::string& name, uint32 bigIndex = 1) {
    // The name goes out as a byte count followed by the bytes, with no closing zero. The order of
    // all the calls below is the file layout, so moving one changes the format under test.
    b.U32(uint32(name.size())).Text(name);
    b.U32(2).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6); // positions
    b.U32(1).F32(0).F32(1).F32(0);                      // normals
    b.U32(1).F32(1).F32(0).F32(0);                      // tangents
    b.U32(1).F32(0).F32(0).F32(1);                      // binormals
    b.U32(2).F32(0.25f).F32(0.75f).F32(0.5f).F32(1);    // UVs
    // Version 4 and later store packed colours here, between the UVs and the faces. Version 3
    // stores occlusion values at the very end of the record instead, and version 2 has neither.
    if (major >= 4) b.U32(2).U32(0x80FF0000).U32(0x01020304);
    // File indices are plain numbers. The caller can replace the middle corner to test the largest
    // index a face word can hold.
    b.U32(1).U32(0).U32(bigIndex).U32(1); // position faces
    b.U32(1).U32(0).U32(0).U32(0);        // normal faces
    b.U32(1).U32(0).U32(0).U32(0);        // tangent faces
    b.U32(1).U32(0).U32(0).U32(0);        // binormal faces
    b.U32(1).U32(0).U32(1).U32(0);        // UV faces
    // One cage face takes 84 bytes: three directions (36), three extrusions (12) and three cage
    // positions (36).
    b.U32(1);                             // one cage face
    for (int k = 0; k < 3; ++k) b.F32(0).F32(1).F32(float(k));
    b.F32(0.1f).F32(0.2f).F32(0.3f);
    for (int k = 0; k < 3; ++k) b.F32(float(k)).F32(float(k)).F32(float(k));
    if (major == 3) b.U32(2).F32(0.0f).F32(0.5f);
}

// Gathers the sizes of the sections that can be skipped or missing, so that a test compares them
// all in one expectation. Positions, position faces and cage faces are left out because
// ExpectAlwaysReadSections checks them.
struct Counts {
    uint32 normals, tangents, binormals, uvs, colors, normalFaces, tangentFaces, binormalFaces, uvFaces;
};

// The values are listed in the order the struct declares them; since all have the same type, a
// swapped pair would compile and compare the wrong sections.
Counts CountsOf(const IPolyMesh& m) {
    return {m.GetNumNormals(),     m.GetNumTangents(),     m.GetNumBinormals(),     m.GetNumUVs(),    m.GetNumVertexColors(),
            m.GetNumNormalFaces(), m.GetNumTangentFaces(), m.GetNumBinormalFaces(), m.GetNumUVFaces()};
}

// EXPECT_EQ needs this. A field added to Counts must be added here as well, or differences in it
// go unnoticed.
bool operator==(const Counts& a, const Counts& b) {
    return a.normals == b.normals && a.tangents == b.tangents && a.binormals == b.binormals && a.uvs == b.uvs &&
           a.colors == b.colors && a.normalFaces == b.normalFaces && a.tangentFaces == b.tangentFaces &&
           a.binormalFaces == b.binormalFaces && a.uvFaces == b.uvFaces;
}

// GoogleTest finds this by its name and argument type and uses it to print the nine numbers, in
// declaration order, when a comparison fails.
void PrintTo(const Counts& c, std::ostream* out) {
    *out << c.normals << ' ' << c.tangents << ' ' << c.binormals << ' ' << c.uvs << ' ' << c.colors << ' '
         << c.normalFaces << ' ' << c.tangentFaces << ' ' << c.binormalFaces << ' ' << c.uvFaces;
}

// The sections that are always read, checked element by element.
void ExpectAlwaysReadSections(const IPolyMesh& m) {
    // The size checks use ASSERT because the lines after them dereference elements that would not
    // exist if a section came back empty.
    ASSERT_EQ(m.GetNumPositions(), 2u);
    EXPECT_EQ(*m.GetPosition(1), Vector(4, 5, 6));
    ASSERT_EQ(m.GetNumPositionFaces(), 1u);
    const IPolyMesh::Face& f = *m.GetPositionFace(0);
    // A corner word holds the index shifted left by one, with a flag in the lowest bit. The file's
    // corners 0, 1, 1 therefore become 0, 2, 2, and the unused fourth corner is 0.
    EXPECT_EQ(f.corners[0], 0u);
    EXPECT_EQ(f.corners[1], 2u); // index 1, flag clear
    EXPECT_EQ(f.corners[2], 2u);
    EXPECT_EQ(f.corners[3], 0u);
    ASSERT_EQ(m.GetNumCageFaces(), 1u);
    const IPolyMesh::CageFace& c = *m.GetCageFace(0);
    EXPECT_EQ(c.numCorners, 3u);
    EXPECT_EQ(c.directions[2], Vector(0, 1, 2));
    EXPECT_EQ(c.extrusions[1], 0.2f);
    EXPECT_EQ(c.cagePositions[2], Vector(2, 2, 2));
    // The file has three cage corners, so the fourth slot must come back as zero rather than as
    // leftover memory.
    EXPECT_EQ(c.directions[3], Vector(0, 0, 0));
    EXPECT_EQ(c.extrusions[3], 0.0f);
    EXPECT_EQ(c.cagePositions[3], Vector(0, 0, 0));
}

// Major and minor count together: 2.1 is refused and 2.2 accepted, while 1.9 fails despite its
// higher minor. Majors above 4 are read with the layout of version 4. Version 3 gets its colours
// from occlusion, so its first value, 0.0, becomes opaque black.
TEST(SbmReader, AcceptsVersionsFrom2_2AndReadsTheSectionsOfEach) {
    const struct {
        unsigned major, minor;
        bool accepted;
        uint32 colors;      // vertex colours expected
        uint32 firstColor;  // of the first vertex
    } cases[] = {
        {0, 9, false, 0, 0},         {1, 9, false, 0, 0},   {2, 0, false, 0, 0},
        {2, 1, false, 0, 0},         {2, 2, true, 0, 0},    {2, 255, true, 0, 0},
        {3, 0, true, 2, 0xFF000000}, {3, 7, true, 2, 0xFF000000},
        {4, 0, true, 2, 0x80FF0000}, {9, 0, true, 2, 0x80FF0000}, {255, 255, true, 2, 0x80FF0000},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.File("v.sbm");
        Bytes b;
        // The two meshes differ in name alone, so a section that this version should not have, or
        // lacks, throws the second record out of step.
        b.Header(c.major, c.minor, 2);
        AppendMesh(b, c.major, "first");
        AppendMesh(b, c.major, "second");
        WriteBytes(path, b.data);
        HostGeometry g(nullptr, L"g");
        const std::string error = ReadSbmFile(path, g);
        const std::string what = std::to_string(c.major) + "." + std::to_string(c.minor);
        if (!c.accepted) {
            // An unsupported version is found in the header, before a mesh is added, so the
            // geometry stays empty.
            EXPECT_EQ(error, "The specified SBM file version is unsupported " + path) << what;
            EXPECT_EQ(g.GetNumPolyMeshes(), 0u) << what;
            continue;
        }
        ASSERT_EQ(error, "") << what;
        ASSERT_EQ(g.GetNumPolyMeshes(), 2u) << what;
        for (uint32 i = 0; i < 2; ++i) {
            const IPolyMesh& m = *g.GetPolyMesh(i);
            EXPECT_STREQ(m.GetName(), i == 0 ? L"first" : L"second") << what;
            ExpectAlwaysReadSections(m);
            EXPECT_EQ(CountsOf(m), (Counts{1, 1, 1, 2, c.colors, 1, 1, 1, 1})) << what;
            EXPECT_EQ(*m.GetUV(1), Vector2(0.5f, 1.0f)) << what;
            EXPECT_EQ(*m.GetTangent(0), Vector(1, 0, 0)) << what;
            EXPECT_EQ(m.GetUVFace(0)->GetIndex(1), 1u) << what;
            // Version 2 files hold no colours, so there is no first colour to look at.
            if (c.colors) {
                EXPECT_EQ(m.GetVertexColor(0), c.firstColor) << what;
            }
        }
    }
}

TEST(SbmReader, TurnsAmbientOcclusionIntoGreyColours) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value;
        uint32 color;
    } cases[] = {
        {0.0f, 0xFF000000}, {0.5f, 0xFF7F7F7F}, {1.0f, 0xFFFFFFFF}, {2.0f, 0xFFFFFFFE},
        {-1.0f, 0xFFFFFF01}, {nan, 0xFF000000}, {1e30f, 0xFF000000}, {0.999f, 0xFFFEFEFE},
    };
    Bytes b;
    b.Header(3, 0, 1).U32(0);
    // Eleven empty sections, positions to cage faces. Version 3 has no packed colours, so this is
    // one fewer than version 4 needs.
    for (int section = 0; section < 11; ++section) b.U32(0);
    b.U32(std::size(cases));
    for (const auto& c : cases) b.F32(c.value);
    ScratchFolder folder;
    WriteBytes(folder.File("ao.sbm"), b.data);
    HostGeometry g(nullptr, L"g");
    ASSERT_EQ(ReadSbmFile(folder.File("ao.sbm"), g), "");
    const IPolyMesh& m = *g.GetPolyMesh(0);
    // The colours follow the number of occlusion values: the mesh has no positions and still gets
    // eight colours.
    ASSERT_EQ(m.GetNumVertexColors(), std::size(cases));
    for (uint32 i = 0; i < std::size(cases); ++i) EXPECT_EQ(m.GetVertexColor(i), cases[i].color) << cases[i].value;
}

// The flags stand in the order tangent basis, UVs, vertex colours, tangents. The first drops
// normals, tangents and binormals with their face lists, while the last keeps the normals. The UV
// flag drops UV faces too. Positions, position faces and the cage are read whatever the flags say.
TEST(SbmReader, PassesOverTheSectionsThatTheFlagsName) {
    const struct {
        const char* what;
        SbmPassOver ignore;
        Counts counts;
    } cases[] = {
        {"nothing", {}, {1, 1, 1, 2, 2, 1, 1, 1, 1}},
        {"tangent basis", {true, false, false, false}, {0, 0, 0, 2, 2, 0, 0, 0, 1}},
        {"tangent basis and tangents", {true, false, false, true}, {0, 0, 0, 2, 2, 0, 0, 0, 1}},
        {"tangents", {false, false, false, true}, {1, 0, 0, 2, 2, 1, 0, 0, 1}},
        {"UVs", {false, true, false, false}, {1, 1, 1, 0, 2, 1, 1, 1, 0}},
        {"vertex colours", {false, false, true, false}, {1, 1, 1, 2, 0, 1, 1, 1, 1}},
        {"everything", {true, true, true, true}, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    ScratchFolder folder;
    // In version 3 the vertex colour flag has to skip the occlusion values at the end of the
    // record, in version 4 the packed colours in its middle, so both layouts are tried.
    for (unsigned major : {3u, 4u}) {
        Bytes b;
        b.Header(major, 0, 2);
        AppendMesh(b, major, "first");
        AppendMesh(b, major, "second");
        WriteBytes(folder.File("f.sbm"), b.data);
        for (const auto& c : cases) {
            HostGeometry g(nullptr, L"g");
            ASSERT_EQ(ReadSbmFile(folder.File("f.sbm"), g, c.ignore), "") << c.what;
            ASSERT_EQ(g.GetNumPolyMeshes(), 2u) << c.what;
            // The second mesh reads correctly only if every skip moved exactly past its section.
            for (uint32 i = 0; i < 2; ++i) {
                ExpectAlwaysReadSections(*g.GetPolyMesh(i));
                EXPECT_EQ(CountsOf(*g.GetPolyMesh(i)), c.counts) << c.what << " v" << major;
            }
            EXPECT_STREQ(g.GetPolyMesh(1)->GetName(), L"second");
        }
    }
}

TEST(SbmReader, ReportsATruncatedFileWhereverItEnds) {
    Bytes b;
    b.Header(4, 0, 2);
    AppendMesh(b, 4, "first");
    AppendMesh(b, 4, "second");
    ScratchFolder folder;
    const std::string path = folder.File("cut.sbm");
    // Tries every possible cut, from an empty file to one that lacks just its last byte. The whole
    // file is 581 bytes: 10 for the header, 285 for the first mesh and 286 for the second, whose
    // name is one letter longer.
    for (std::size_t length = 0; length < b.size(); ++length) {
        WriteBytes(path, std::vector<unsigned char>(b.data.begin(), b.data.begin() + long(length)));
        for (const SbmPassOver& ignore : {SbmPassOver{}, SbmPassOver{true, true, true, true}}) {
            HostGeometry g(nullptr, L"g");
            EXPECT_EQ(ReadSbmFile(path, g, ignore), "R/W read error " + path) << "cut at " << length;
        }
    }
    // A section that is passed over must be there too: a version 3 file cut
    // inside its last section, the occlusion values, fails even when they
    // are skipped.
    Bytes v3;
    v3.Header(3, 1, 1);
    AppendMesh(v3, 3, "occluded");
    // Two bytes less leaves the count and the first occlusion value whole and cuts the second
    // value in half.
    WriteBytes(path, std::vector<unsigned char>(v3.data.begin(), v3.data.end() - 2));
    for (const SbmPassOver& ignore : {SbmPassOver{}, SbmPassOver{false, false, true, false}}) {
        HostGeometry g(nullptr, L"g");
        EXPECT_EQ(ReadSbmFile(path, g, ignore), "R/W read error " + path);
    }
    // Cut inside the cage of the second mesh: both meshes stay, the second without its cage.
    WriteBytes(path, std::vector<unsigned char>(b.data.begin(), b.data.end() - 10));
    HostGeometry g(nullptr, L"g");
    EXPECT_EQ(ReadSbmFile(path, g), "R/W read error " + path);
    ASSERT_EQ(g.GetNumPolyMeshes(), 2u);
    // The position faces come before the cut and must survive it: an error does not take back what
    // was already read.
    EXPECT_EQ(g.GetPolyMesh(1)->GetNumPositionFaces(), 1u);
}

TEST(SbmReader, RejectsCountsTheFileCannotHoldBeforeAllocating) {
    // The sections before the oversized one are empty; after its count the
    // file holds three elements' worth of bytes and ends.
    const struct {
        const char* what;
        int section; // 0 = name, then the sections in file order
        uint32 elementSize;
    } cases[] = {
        {"name", 0, 1},          {"positions", 1, 12},      {"normals", 2, 12},        {"tangents", 3, 12},
        {"binormals", 4, 12},    {"UVs", 5, 8},             {"vertex colours", 6, 4},  {"position faces", 7, 12},
        {"normal faces", 8, 12}, {"tangent faces", 9, 12},  {"binormal faces", 10, 12}, {"UV faces", 11, 12},
        {"cage faces", 12, 84},
    };
    ScratchFolder folder;
    const std::string path = folder.File("big.sbm");
    for (const auto& c : cases) {
        // Four is one more than the file can hold, which catches a bound that is off by one. The
        // other two are far too large: 0x10000000 cage faces of 84 bytes come to about 22.5
        // billion bytes, more than 32 bits can count, so the size has to be worked out in a wider
        // type.
        for (uint32 count : {4u, 0x10000000u, 0xFFFFFFFFu}) {
            Bytes b;
            b.Header(4, 0, 1);
            // Section 0 is the name, whose length is then the oversized count itself. For the
            // others the first zero is an empty name and the rest are empty sections.
            for (int s = 0; s < c.section; ++s) b.U32(0);
            b.U32(count);
            for (uint32 k = 0; k < 3 * c.elementSize; ++k) b.U8(0);
            WriteBytes(path, b.data);
            HostGeometry g(nullptr, L"g");
            EXPECT_EQ(ReadSbmFile(path, g), "R/W read error " + path) << c.what << " " << count;
            // The mesh is added before its name is read, so it is there even when the name is what
            // fails.
            ASSERT_EQ(g.GetNumPolyMeshes(), 1u);
            // Nothing was sized for the rejected section.
            EXPECT_EQ(g.GetMemoryUsage(), 0.0f) << c.what << " " << count;
        }
    }
}

TEST(SbmReader, ALargeRecordReadsAndFailsAsASmallOneDoes) {
    // A record large enough for its channels to be sized ahead of the
    // reader: 3 000 000 positions, then UVs and position faces that are
    // whole, cut short, or counted beyond the file.
    constexpr uint32 kPositions = 3000000;
    // Builds one mesh record whose face count and face bytes are chosen separately, so the count
    // can promise more than the file delivers.
    auto record = [&](uint32 faceCount, std::size_t faceBytes) {
        Bytes b;
        b.Header(4, 0, 1);
        b.U32(4).Text("many");
        b.U32(kPositions);
        // Adds 36,000,000 zero bytes in one step, which is far quicker than writing nine million
        // floats one at a time.
        b.data.resize(b.size() + std::size_t{kPositions} * 12, 0);
        b.data[b.size() - 1] = 0x3F; // the last position's z is 0.5
        b.data[b.size() - 2] = 0x00;
        b.data[b.size() - 3] = 0x00;
        b.data[b.size() - 4] = 0x00;
        b.U32(0).U32(0).U32(0); // normals, tangents, binormals
        b.U32(2).F32(0.25f).F32(0.5f).F32(0.75f).F32(1.0f);
        b.U32(0);               // vertex colours
        b.U32(faceCount);
        for (std::size_t k = 0; k < faceBytes; ++k) b.U8(0);
        // The remaining five counts follow just in the whole record, where two faces take exactly
        // 24 bytes. Were they added to the cut one, its missing four bytes would be filled from
        // them and the position faces would read without an error. The product is taken in size_t,
        // since 0x10000000 faces are 3 GiB.
        if (faceBytes == std::size_t{faceCount} * 12) b.U32(0).U32(0).U32(0).U32(0).U32(0); // face lists and cage
        return b;
    };
    ScratchFolder folder;
    const std::string path = folder.File("large.sbm");
    const struct {
        const char* what;
        uint32 faces;
        std::size_t faceBytes;
        bool reads;
    } cases[] = {
        {"whole", 2, 24, true},
        {"cut in the position faces", 2, 20, false},
        {"position faces beyond the file", 0x10000000u, 24, false},
    };
    for (const auto& c : cases) {
        WriteBytes(path, record(c.faces, c.faceBytes).data);
        HostGeometry g(nullptr, L"g");
        const std::string error = ReadSbmFile(path, g);
        ASSERT_EQ(g.GetNumPolyMeshes(), 1u) << c.what;
        const IPolyMesh& m = *g.GetPolyMesh(0);
        if (!c.reads) {
            EXPECT_EQ(error, "R/W read error " + path) << c.what;
            // The section the file cannot hold, and those after it, were
            // never sized; the ones before it were read.
            EXPECT_EQ(m.GetNumPositions(), kPositions) << c.what;
            EXPECT_EQ(m.GetNumPositionFaces(), 0u) << c.what;
            EXPECT_EQ(m.GetNumCageFaces(), 0u) << c.what;
            continue;
        }
        ASSERT_EQ(error, "") << c.what;
        ASSERT_EQ(m.GetNumPositions(), kPositions);
        // The last element shows that the channel was read to its end, as the positions before it
        // are all zero.
        EXPECT_EQ(*m.GetPosition(kPositions - 1), Vector(0, 0, 0.5f));
        ASSERT_EQ(m.GetNumUVs(), 2u);
        EXPECT_EQ(*m.GetUV(1), Vector2(0.75f, 1.0f));
        EXPECT_EQ(m.GetNumPositionFaces(), 2u);
    }
}

// The stored length decides how far the reader moves, the first zero byte where the name ends. An
// empty result becomes Default, and bytes that are not valid UTF-8 end the read with an error.
TEST(SbmReader, ReadsNamesUpToTheirFirstZeroByte) {
    const struct {
        std::vector<unsigned char> bytes;
        std::wstring name;
        std::string error;
    } cases[] = {
        {{}, L"Default", ""},
        {{0x41, 0x00, 0x42}, L"A", ""},
        {{0x00, 0x42}, L"Default", ""},
        {{0xC3, 0xA9}, L"\u00e9", ""},
        {{0xFF}, L"", "bad conversion"},
    };
    ScratchFolder folder;
    for (const auto& c : cases) {
        Bytes b;
        b.Header(4, 0, 1).U32(uint32(c.bytes.size()));
        b.data.insert(b.data.end(), c.bytes.begin(), c.bytes.end());
        // Twelve empty sections complete a version 4 record. They line up only if all bytes of the
        // name were consumed, including those after a zero byte.
        for (int s = 0; s < 12; ++s) b.U32(0);
        WriteBytes(folder.File("n.sbm"), b.data);
        HostGeometry g(nullptr, L"g");
        EXPECT_EQ(ReadSbmFile(folder.File("n.sbm"), g), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(std::wstring(g.GetPolyMesh(0)->GetName()), c.name);
        }
    }
}

// A header takes ten bytes: four of signature, major, minor and a mesh count of four. A file that
// ends inside it gives a read error, even when its three bytes match the start of the signature; a
// wrong signature is reported just when all four bytes are there.
TEST(SbmReader, HeaderFailuresAndTheEmptyFile) {
    ScratchFolder folder;
    const std::string path = folder.File("h.sbm");
    const struct {
        std::vector<unsigned char> bytes;
        std::string error;
    } cases[] = {
        {Bytes().Header(4, 0, 0).data, ""},
        {Bytes().U8(0x53).U8(0x42).U8(0x4D).U8(0x1B).U8(4).U8(0).U32(0).data,
         "The specified file seems not to be a valid SBM file ( invalid magic signature ) " + path},
        {{0x53, 0x42, 0x4D}, "R/W read error " + path},
        {{0x53, 0x42, 0x4D, 0x1A, 4}, "R/W read error " + path},
        {{0x53, 0x42, 0x4D, 0x1A, 4, 0, 1, 0}, "R/W read error " + path},
        // Trailing bytes after the last mesh record are not read.
        {Bytes().Header(4, 0, 0).U32(0xFFFFFFFF).data, ""},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        HostGeometry g(nullptr, L"g");
        EXPECT_EQ(ReadSbmFile(path, g), c.error);
        EXPECT_EQ(g.GetNumPolyMeshes(), 0u);
    }
    HostGeometry g(nullptr, L"g");
    EXPECT_EQ(ReadSbmFile(folder.File("missing.sbm"), g), "Cannot access file " + folder.File("missing.sbm"));
}

TEST(SbmReader, ReportsProgressPerSectionAndClearsItAtTheEnd) {
    ScratchFolder folder;
    const std::string prefix = "Reading SBM file " + folder.File("p.sbm") + " ...";
    const std::vector<std::pair<std::string, unsigned>> perMesh = {
        {" (vertex positions)", 0}, {" (tangent basis)", 20}, {" (UVs)", 40},  {" (vcols)", 45},
        {" (position indices)", 50}, {" (tangent basis indices)", 65}, {" (UV indices)", 75}, {" (cage)", 90},
        {" (ao)", 95}};
    for (unsigned major : {2u, 3u, 4u}) {
        Bytes b;
        // Minor version 2 is needed for major 2, as 2.2 is the oldest version accepted; it makes
        // no difference to the other two.
        b.Header(major, 2, 2);
        AppendMesh(b, major, "a");
        AppendMesh(b, major, "b");
        WriteBytes(folder.File("p.sbm"), b.data);
        // The percentages start again at 0 for each mesh. Step 45, packed colours, is reported
        // from version 4 on, but the occlusion step at 95 is expected for each of these versions,
        // even where the file has no such section. Version 2 and 3 files with two meshes therefore
        // give 18 reports, version 4 files 20.
        std::vector<RecordingProgress::Report> expected = {{Wide(prefix), 0}};
        for (int mesh = 0; mesh < 2; ++mesh)
            for (const auto& [what, percent] : perMesh)
                if (major > 3 || percent != 45) expected.emplace_back(Wide(prefix + what), percent);
        expected.emplace_back(L"", 0);
        RecordingProgress progress;
        HostGeometry g(nullptr, L"g");
        ASSERT_EQ(ReadSbmFile(folder.File("p.sbm"), g, {}, &progress), "");
        EXPECT_EQ(progress.reports, expected) << "version " << major;
    }
    // A failure still ends with the clearing report.
    RecordingProgress progress;
    HostGeometry g(nullptr, L"g");
    // The returned error is left alone here because the reports are what counts: one that the file
    // is being read, then the empty one.
    ReadSbmFile(folder.File("missing.sbm"), g, {}, &progress);
    ASSERT_EQ(progress.reports.size(), 2u);
    EXPECT_EQ(progress.reports.back(), (RecordingProgress::Report{L"", 0}));
}

// A face word holds 31 bits of index, so a file index of 2^31 or more is
// refused, naming the mesh, the list, the face and the corner, rather than
// cut to its low bits; 2^31 - 1 is the largest index kept.
TEST(SbmReader, RefusesIndicesAFaceCannotHold) {
    const struct {
        int list; // 0 = position faces, then normal, tangent, binormal and UV faces
        const char* label;
        unsigned corner;
        uint32 index;
    } cases[] = {
        {0, "position face", 0, 0x80000002u}, {0, "position face", 2, 0xFFFFFFFFu}, {1, "normal face", 1, 0x80000000u},
        {2, "tangent face", 2, 0x80000001u},  {3, "binormal face", 0, 0xC0000000u}, {4, "UV face", 1, 0x80000002u},
    };
    ScratchFolder folder;
    const std::string path = folder.File("i.sbm");
    for (const auto& c : cases) {
        Bytes b;
        b.Header(4, 0, 1);
        b.U32(4).Text("Body");
        // Three elements in each channel give the ordinary corners 0, 1 and 2 something to point
        // at, so the planted index is the odd one out.
        for (uint32 count : {3u, 3u, 3u, 3u}) { // positions, normals, tangents, binormals
            b.U32(count);
            for (uint32 k = 0; k < 3 * count; ++k) b.F32(0.0f);
        }
        b.U32(3);
        for (int k = 0; k < 6; ++k) b.F32(0.5f); // UVs
        b.U32(0);                                 // vertex colours
        for (int list = 0; list < 5; ++list) {
            // Each list has two faces and the first is sound. The bad index sits in the second, so
            // a message that always named face 0 would fail.
            b.U32(2).U32(0).U32(1).U32(2);
            for (unsigned k = 0; k < 3; ++k) b.U32(list == c.list && k == c.corner ? c.index : k);
        }
        b.U32(0); // cage faces
        WriteBytes(path, b.data);
        HostGeometry g(nullptr, L"g");
        // The index is printed in decimal as it stood in the file: 0x80000002 appears as
        // 2147483650, not as the 2 that its low 31 bits would leave.
        EXPECT_EQ(ReadSbmFile(path, g), std::string("Mesh \"Body\": ") + c.label + " 1, corner " +
                                            std::to_string(c.corner) + " has index " + std::to_string(c.index) +
                                            ", but a face index holds at most 2147483647");
    }

    Bytes b;
    b.Header(4, 0, 1);
    // The limit tested here is the width of the face word, not the number of positions, of which
    // this mesh has two.
    AppendMesh(b, 4, "m", 0x7FFFFFFFu);
    WriteBytes(path, b.data);
    HostGeometry g(nullptr, L"g");
    ASSERT_EQ(ReadSbmFile(path, g), "");
    const IPolyMesh::Face& f = *g.GetPolyMesh(0)->GetPositionFace(0);
    EXPECT_EQ(f.GetIndex(1), 0x7FFFFFFFu);
    EXPECT_FALSE(f.IsQuad());
    // Shifted left by one, 0x7FFFFFFF becomes 0xFFFFFFFE: all index bits are set and the flag bit
    // is still clear.
    EXPECT_EQ(f.corners[1] & 1u, 0u);
}

} // namespace
} // namespace sbm_test
