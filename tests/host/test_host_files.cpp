/*
 * Checks what a HostHost leaves on disk, namely its debug log and its temporary files, and the
 * empty objects its factories hand out. The fixture answers the host's folder lookups with scratch
 * folders, so a test can compare whole folder contents before and after a call. Failure cases
 * matter as much as successes here: a refused call must change neither the folder nor the caller's
 * text.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "quorvel/HostHost.h"
#include "quorvel/HostString.h"

using namespace QuorvelC_SDK_106;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the "\r\n" line ends as they are on disk. A missing file reads as an empty
// string, so tests that need a file to be absent ask fs::exists instead.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A host whose documents folder is a fresh test folder holding "Quorvel/",
// and whose temporary folder is another one.
class HostFiles : public ::testing::Test {
protected:
    // "Quorvel" is made here because the host does not create it. The lookups capture this and
    // read the folder members, so they are valid only while the fixture lives.
    HostFiles() : documents("host-docs"), temp("host-temp") {
        fs::create_directory(documents.path / "Quorvel");
        HostLookups lookups;
        lookups.documentsFolder = [this] { return documents.Wide(); };
        lookups.tempFolder = [this] { return temp.Wide(); };
        host = std::make_unique<HostHost>(lookups);
    }
    fs::path LogFile() const { return documents.path / "Quorvel" / "Quorvel_debugLog.txt"; }
    std::set<fs::path> TempFiles() const {
        std::set<fs::path> files;
        // Looks at the top level only. The set makes comparisons independent of the order in which
        // the directory is listed.
        for (const auto& entry : fs::directory_iterator(temp.path))
            files.insert(entry.path());
        return files;
    }

    // Declared before the host so that they are built first and destroyed last; the host's lookups
    // read them.
    QuorvelTest::ScratchFolder documents, temp;
    std::unique_ptr<HostHost> host;
};

TEST_F(HostFiles, LogAppendsOneTimedLinePerCall) {
    host->Log("abc");
    host->Log(L"caf\u00e9");
    const std::string day = "(Sun|Mon|Tue|Wed|Thu|Fri|Sat)";
    const std::string month = "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)";
    // Matches times such as "Wed Jan 02 02:03:55 1980"; seconds may reach 60 for a leap second.
    // regex_match must cover the whole file, so a third line or a missing "\r\n" fails too.
    const std::string time = day + " " + month + " [0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";
    const std::regex expected(time + " -> abc\r\n" + time + " -> caf\xc3\xa9\r\n");
    EXPECT_TRUE(std::regex_match(ReadAll(LogFile()), expected)) << ReadAll(LogFile());

    host->ClearLog();
    EXPECT_FALSE(fs::exists(LogFile()));
    host->ClearLog(); // nothing left to delete
}

TEST_F(HostFiles, LogOfNothingOrOfBadTextLeavesTheFileUntouched) {
    // The casts pick the overload, as a bare nullptr would fit both the narrow and the wide one.
    host->Log(static_cast<const char*>(nullptr));
    host->Log("");
    host->Log(static_cast<const wchar_t*>(nullptr));
    host->Log(L"");
    host->Log("\xff\xfe");  // not UTF-8
    host->Log(L"a\xD800z"); // a surrogate has no UTF-8 form
    EXPECT_FALSE(fs::exists(LogFile()));

    // With a file already there, the same inputs must neither truncate it nor append an empty
    // timed line.
    std::ofstream(LogFile(), std::ios::binary) << "kept\r\n";
    host->Log("");
    host->Log("\xff");
    EXPECT_EQ(ReadAll(LogFile()), "kept\r\n");
}

TEST_F(HostFiles, LogWithoutAUserFolderOnDiskDoesNothing) {
    // fs::remove deletes a folder only when it is empty, which holds as nothing has been logged
    // yet.
    fs::remove(documents.path / "Quorvel");
    host->Log("abc");
    host->ClearLog();
    EXPECT_TRUE(fs::is_empty(documents.path)); // folders are never created
}

TEST_F(HostFiles, TempFileNamesAreNewFilesWithTheAskedExtension) {
    for (const wchar_t* extension : {L"tmp", L"sbm", L"dat", L""}) {
        SCOPED_TRACE(Utils::toUTF8(extension));
        // Files from earlier rounds stay, so each round takes its own snapshot: the third one
        // starts with four files.
        const std::set<fs::path> before = TempFiles();
        HostString first, second;
        host->GetTempFileName(&first, extension);
        host->GetTempFileName(&second, extension);
        const std::string a = first.GetUTF8(), b = second.GetUTF8();
        EXPECT_NE(a, b);
        for (const std::string& name : {a, b}) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            EXPECT_EQ(name.rfind(temp.Text() + "Quo", 0), 0u) << name;
            // The dot is expected even for the empty extension, where the name simply ends in ".".
            std::string tail = ".";
            tail += Utils::toUTF8(extension);
            EXPECT_EQ(name.substr(name.size() - tail.size()), tail) << name;
            EXPECT_TRUE(fs::is_regular_file(name));
            EXPECT_EQ(fs::file_size(name), 0u);
        }
        // Exactly the two named files appeared: nothing stray beside them.
        std::set<fs::path> expected = before;
        expected.insert(a);
        expected.insert(b);
        EXPECT_EQ(TempFiles(), expected);
    }
}

TEST_F(HostFiles, FailedTempFileLeavesTextAndFolderAsTheyWere) {
    HostString out;
    // A marker text: had any failing call below cleared or replaced it, the comparison would show
    // it.
    out.SetUnicode(L"keep");
    host->GetTempFileName(&out, nullptr);
    host->GetTempFileName(&out, L"a\xD800");    // an extension that has no file-system form
    host->GetTempFileName(&out, L"none/there"); // a folder that does not exist
    host->GetTempFileName(nullptr, L"tmp");
    EXPECT_STREQ(out.GetUTF8(), "keep");
    EXPECT_TRUE(TempFiles().empty());

    HostLookups lookups;
    lookups.tempFolder = [this] { return temp.Wide() + L"missing/"; };
    const HostHost elsewhere(lookups);
    elsewhere.GetTempFileName(&out, L"sbm");
    EXPECT_STREQ(out.GetUTF8(), "keep");
    EXPECT_TRUE(TempFiles().empty());
}

TEST(HostFactories, NewEmptyObjectsOwnedByTheCaller) {
    // The caller owns each object and ends it with Release, not delete. Each is used once after
    // creation to show that it is not only empty but working.
    HostHost host{HostLookups{}};
    IString* text = host.CreateString();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsEmpty());
    EXPECT_TRUE(text->SetUnicode(L"x"));
    IArray<unsigned char>* bytes = host.CreateByteArray();
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(bytes->IsEmpty());
    basic_QV_image<Color>* image = host.CreateImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 0u);
    EXPECT_EQ(image->GetHeight(), 0u);
    EXPECT_TRUE(image->Create(4, 4));
    // Released by the caller; the sanitizer build checks nothing leaks.
    text->Release();
    bytes->Release();
    image->Release();
}

} // namespace
