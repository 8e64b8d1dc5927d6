/*
 * Checks the importer and exporter through the interface a host program calls: what they report
 * about themselves, which file names they take, and that Release ends their life. CanImport looks
 * into the file for its signature, so its test first writes real files into a scratch folder,
 * while CanExport is given names alone. Each Translations table is declared before the plugins
 * that point to it and so outlives them. The extension and language helpers are tested at the end
 * with tables of input and expected text.
 */
#include "SbmTestSupport.h"

namespace sbm_test {
namespace {

TEST(SbmPlugins, DescribeThemselves) {
    HostHost host(QuorvelTest::NoFolders());
    Translations table("");
    MeshImporter_SBM importer(&host, &table);
    MeshExporter_SBM exporter(&host, &table);
    const struct {
        IPlugin* plugin;
        const wchar_t* name;
        uint32 type;
        const char* guid;
    } cases[] = {
        {&importer, L"SBM Importer", 0, "{B98D2930-7D58-4586-A560-539C1C976E4D}"},
        {&exporter, L"SBM Exporter", 1, "{1FB304CB-C611-45E8-82AF-8D20BC2306C6}"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.plugin->GetPluginName(), c.name);
        // The text is compared with the table itself, so rewording the description needs no change
        // here.
        EXPECT_STREQ(c.plugin->GetPluginDescription(), table.Description.c_str());
        EXPECT_STREQ(c.plugin->GetPluginAuthor(), L"T.Varno");
        // Starts at zero, so a getter that leaves a field unset fails the check instead of passing
        // on leftover memory.
        sVERSION v{};
        c.plugin->GetPluginVersion(v);
        EXPECT_EQ((std::vector<unsigned>{v.major, v.minor, v.revision}), (std::vector<unsigned>{3, 19, 3}));
        EXPECT_EQ(c.plugin->GetPluginType(), c.type);
        EXPECT_STREQ(c.plugin->GetPluginFileFilter(), L"SBM|*.sbm;*.SBM");
        sGUID g{};
        c.plugin->GetPluginGUID(g);
        std::string text;
        GUIDToString(g, text);
        EXPECT_EQ(text, c.guid);
        EXPECT_FALSE(c.plugin->CanBeConfigured());
        c.plugin->Configure();
        EXPECT_EQ(c.plugin->GetPluginData(), nullptr);
        EXPECT_EQ(c.plugin->GetHost(), &host);
    }
}

TEST(SbmPlugins, ReleaseDeletes) {
    // Leak and sanitizer checks catch a Release that does not delete.
    Translations table("");
    (new MeshImporter_SBM(nullptr, &table))->Release();
    (new MeshExporter_SBM(nullptr, &table))->Release();
}

TEST(SbmPlugins, CanImportChecksNameAndSignature) {
    ScratchFolder folder;
    // The four signature bytes are all that is needed: this file has neither a version nor a mesh
    // count and still counts as importable.
    WriteBytes(folder.File("mesh.sbm"), {0x53, 0x42, 0x4D, 0x1A});
    WriteBytes(folder.File("MESH.Sbm"), {0x53, 0x42, 0x4D, 0x1A, 0});
    WriteBytes(folder.File("mesh.sbm.bak"), {0x53, 0x42, 0x4D, 0x1A});
    WriteBytes(folder.File("short.sbm"), {0x53, 0x42});
    WriteBytes(folder.File("other.sbm"), {0x53, 0x42, 0x4D, 0x00});
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"mesh.sbm", true},   {"MESH.Sbm", true},   {"mesh.sbm.bak", false},
                 {"missing.sbm", false}, {"short.sbm", false}, {"other.sbm", false}};
    HostHost host(QuorvelTest::NoFolders());
    Translations table("");
    MeshImporter_SBM importer(&host, &table);
    for (const auto& c : cases) {
        HostString name;
        name.SetUTF8(folder.File(c.name).c_str());
        EXPECT_EQ(importer.CanImport(&name), c.expected) << c.name;
    }
    // Without host services there is no string to work with: no, not a crash.
    MeshImporter_SBM orphan(nullptr, &table);
    HostString name;
    name.SetUTF8(folder.File("mesh.sbm").c_str());
    EXPECT_FALSE(orphan.CanImport(&name));
}

TEST(SbmPlugins, CanExportChecksTheExtensionOnly) {
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"out.sbm", true},   {"OUT.SBM", true}, {"/no/such/folder/x.Sbm", true},
                 {"out.sbm2", false}, {"out", false},    {"a.sbm/out", false}};
    HostHost host(QuorvelTest::NoFolders());
    Translations table("");
    MeshExporter_SBM exporter(&host, &table);
    for (const auto& c : cases) {
        HostString name;
        name.SetUTF8(c.name);
        EXPECT_EQ(exporter.CanExport(&name), c.expected) << c.name;
    }
}

TEST(SbmPlugins, GetFileExtension) {
    const struct {
        const wchar_t* path;
        const wchar_t* extension;
    } cases[] = {
        {L"c:\\a.b\\mesh.sbm", L".SBM"}, {L"c:\\a.b\\mesh", L"."}, {L"mesh.", L"."},   {L"/x.y/mesh", L"."},
        {L"/x/mesh.tar.gz", L".GZ"},     {L"", L"."},              {L".sbm", L".SBM"}
    };
    // The extension starts at the last dot after the last separator and comes back in upper case:
    // /x/mesh.tar.gz gives .GZ, while /x.y/mesh gives a lone dot because its only dot belongs to
    // the folder.
    for (const auto& c : cases) {
        HostString path, out;
        path.SetUnicode(c.path);
        // Old text in the output must be replaced even where the result is just a dot.
        out.SetUnicode(L"stale");
        GetFileExtension(&path, &out);
        EXPECT_STREQ(out.GetUnicode(), c.extension) << out.GetUTF8();
    }
}

TEST(SbmPlugins, TranslationsPickSpanishOnlyForEs) {
    // The first two letters decide and their case matters: esp picks Spanish, ES does not.
    for (const char* code : {"es", "es-ES", "esp"}) {
        Translations t(code);
        EXPECT_EQ(t.ReadWriteError, L"Error de lectura/escritura") << code;
        EXPECT_EQ(t.UnsupportedVersion, L"La versi\u00f3n del archivo SBM no est\u00e1 soportada") << code;
    }
    // A null code and one shorter than two letters must be handled too; both fall back to English.
    for (const char* code : {"", "ES", "en", "e", static_cast<const char*>(nullptr)}) {
        Translations t(code);
        EXPECT_EQ(t.ReadWriteError, L"R/W read error");
        EXPECT_EQ(t.WritingFile, L"Writting SBM file");
    }
}

} // namespace
} // namespace sbm_test
