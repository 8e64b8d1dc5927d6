/*
 * Checks how Triangulator_Default's two options travel to and from a small binary file under a
 * scratch folder. A test plants bytes or sets the members, then takes a triangulator through
 * construction, an explicit LoadOptions and its end of life. Loading is a separate call, while
 * saving comes with Release or destruction, so file checks must follow the end of the object's
 * scope. The host supplies the folder, and the last tests cover a missing folder, a null host and
 * an empty user folder.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestHosts.h"
#include "quorvel/HostHost.h"
#include "quorvel/Triangulator_Default.h"

using namespace QuorvelC_SDK_106;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

class TriangulatorOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.emplace(QuorvelTest::FoldersIn(scratch.path));
        folder = scratch.path;
        file = folder / "Quorvel" / "DefaultTriangulator_Options.dat";
    }

    // Opening for output truncates, so old contents never linger. The temporary stream closes at
    // the end of the statement, before a triangulator can open the file. An empty vector still
    // creates a file, which is a different case from a missing one.
    void Write(const Bytes& bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // A file that cannot be opened reads as an empty vector, so comparing with six expected bytes
    // fails in that case too.
    Bytes Read() {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    QuorvelTest::ScratchFolder scratch;
    fs::path folder, file;
    std::optional<HostHost> host;
};

TEST_F(TriangulatorOptionsTest, LoadsBothLayouts) {
    // Four version bytes come first, then the options. Version 3 stores useShortestDiagonal and
    // then preferDiagonal02; versions 1 and 2 store only the latter, so {2,0,0,0,0} gives true,
    // false. An option whose byte is absent keeps the constructor's true.
    const struct {
        const char* what;
        std::optional<Bytes> file;
        bool useShortest, prefer02;
    } cases[] = {
        {"missing", std::nullopt, true, true},
        {"version 3", Bytes{3, 0, 0, 0, 0, 0}, false, false},
        {"version 3, prefer 0-2 only", Bytes{3, 0, 0, 0, 0, 1}, false, true},
        {"version 3, other flag", Bytes{3, 0, 0, 0, 1, 0}, true, false},
        {"version 2", Bytes{2, 0, 0, 0, 0}, true, false},
        {"version 1 with a spare byte", Bytes{1, 0, 0, 0, 0, 0}, true, false},
        {"version 3 cut after one option", Bytes{3, 0, 0, 0, 0}, false, true},
        {"version only", Bytes{3, 0, 0, 0}, true, true},
        {"empty", Bytes{}, true, true},
        // The version is little-endian and unsigned: this is 0x03000000.
        {"large version", Bytes{0, 0, 0, 3, 0, 0}, false, false},
        {"negative version", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 1}, false, true},
        // A short version leaves 2: the byte after it, if any, is the old layout's option.
        {"short version", Bytes{3, 0}, true, true},
        {"any non-zero byte is true", Bytes{3, 0, 0, 0, 0x80, 7}, true, true},
    };
    for (const auto& c : cases) {
        // Release saves at the end of each pass, so without this a case with no file would load
        // the previous case's options.
        fs::remove(file);
        if (c.file) Write(*c.file);
        Triangulator_Default* t = new Triangulator_Default(&*host);
        EXPECT_TRUE(t->useShortestDiagonal && t->preferDiagonal02) << "the constructor reads nothing";
        t->LoadOptions();
        EXPECT_EQ(t->useShortestDiagonal, c.useShortest) << c.what;
        EXPECT_EQ(t->preferDiagonal02, c.prefer02) << c.what;
        t->Release();
    }
}

TEST_F(TriangulatorOptionsTest, ReleaseAndDestructionWriteSixBytes) {
    Write(Bytes(40, 0xEE)); // a longer old file is replaced whole
    {
        Triangulator_Default t(&*host);
        t.useShortestDiagonal = false;
    }
    EXPECT_EQ(Read(), (Bytes{3, 0, 0, 0, 0, 1}));

    Triangulator_Default* t = new Triangulator_Default(&*host);
    // Reads back false, true from the first block. The constructor's default is true, so the first
    // option byte can be 0 below only if this load worked.
    t->LoadOptions();
    t->preferDiagonal02 = false;
    t->Release();
    EXPECT_EQ(Read(), (Bytes{3, 0, 0, 0, 0, 0}));
    // Nothing but the options file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Quorvel"), fs::directory_iterator()), 1);
}

TEST_F(TriangulatorOptionsTest, AMissingFolderIsNeitherCreatedNorAnError) {
    HostHost nowhere(QuorvelTest::FoldersIn(folder / "missing"));
    { Triangulator_Default t(&nowhere); }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    { Triangulator_Default t(nullptr); } // no host: nothing to load or save
}

TEST_F(TriangulatorOptionsTest, WithoutAUserFolderNothingIsSaved) {
    // No documents folder: the user folder is empty, and the file must not
    // land in the current directory instead.
    const fs::path cwd = fs::current_path();
    // An empty folder joined with the file name gives a relative path, so a stray save would land
    // here, where the test can see it.
    fs::current_path(folder);
    {
        HostHost homeless{HostLookups{}};
        ASSERT_STREQ(homeless.GetUserFolder(), L"");
        Triangulator_Default t(&homeless);
        t.LoadOptions();
    }
    const bool written = fs::exists(folder / "DefaultTriangulator_Options.dat");
    fs::current_path(cwd);
    EXPECT_FALSE(written);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // only Quorvel/
}

} // namespace
