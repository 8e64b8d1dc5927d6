/*
 * Checks that a file writer changes its target only when it is committed. One test runs for both
 * writer forms and follows a target through creation, an abandoned write and a replacement through
 * a symbolic link. The other kills a child process in the middle of a write and looks at what
 * remains in the folder.
 */
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "sdk/SafeFileWriter.h"

namespace {

using QuorvelC_SDK_106::SafeFileWriter;
using QuorvelTest::ScratchFolder;

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// catches a missing file.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The steps are chained with &&: the stream is used only after a successful Open, and a short
// write is never committed.
bool Write(SafeFileWriter& writer, const std::string& path, const std::string& text) {
    return writer.Open(path) && std::fwrite(text.data(), 1, text.size(), writer.Stream()) == text.size() &&
           writer.Commit();
}

class SafeFileWriterForms : public ::testing::TestWithParam<SafeFileWriter::Form> {};

TEST_P(SafeFileWriterForms, ReplacesOnlyOnCommitKeepingModeAndLinks) {
    ScratchFolder folder;
    const std::string target = folder.File("t.dat");
    SafeFileWriter fresh(GetParam());
    ASSERT_TRUE(Write(fresh, target, "new"));
    EXPECT_EQ(Contents(target), "new");

    ::chmod(target.c_str(), 0640);
    // The link text is relative, so it resolves inside the scratch folder.
    ASSERT_EQ(::symlink("t.dat", folder.File("link.dat").c_str()), 0);
    {
        // The inner block ends this writer's life without a Commit, so its destructor has to
        // discard the half-written text.
        SafeFileWriter abandoned(GetParam());
        ASSERT_TRUE(abandoned.Open(folder.File("link.dat")));
        std::fputs("half", abandoned.Stream());
        // Pushes the text out of the stdio buffer; otherwise the target could look untouched
        // merely because nothing had been written yet.
        std::fflush(abandoned.Stream());
        EXPECT_EQ(Contents(target), "new");
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.dat", "t.dat"}));

    SafeFileWriter over(GetParam());
    ASSERT_TRUE(Write(over, folder.File("link.dat"), "replaced"));
    EXPECT_EQ(Contents(target), "replaced");
    struct stat info {};
    // lstat does not follow links, so a link put in place of the target would be noticed, as would
    // a link replaced by a file.
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions set by chmod above.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(::lstat(folder.File("link.dat").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.dat", "t.dat"}));

    SafeFileWriter missing(GetParam());
    EXPECT_FALSE(missing.Open(folder.File("no/such.dat")));
    EXPECT_FALSE(missing.Commit());
}

INSTANTIATE_TEST_SUITE_P(BothForms, SafeFileWriterForms,
                         ::testing::Values(SafeFileWriter::Form::Best, SafeFileWriter::Form::Named));

// Where the folder can hold unnamed files, a process killed in the middle of
// a write leaves the folder exactly as it was.
TEST(SafeFileWriter, AKilledWriterLeavesNothingBehind) {
    ScratchFolder folder;
    const int probe = ::open(folder.path.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) {
        // Under CI a skip could go unnoticed, so there the missing support counts as a failure.
        if (std::getenv("CI") != nullptr) FAIL() << "the scratch folder cannot hold unnamed files";
        GTEST_SKIP() << "the scratch folder cannot hold unnamed files";
    }
    ::close(probe);
    const std::string target = folder.File("keep.dat");
    Put(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeFileWriter writer;
        if (writer.Open(target)) {
            std::fputs("half of the new contents", writer.Stream());
            std::fflush(writer.Stream());
        }
        // SIGKILL cannot be caught, so neither destructors nor exit handlers get to tidy up.
        std::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Confirms that the child died from a signal and did not exit normally.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"keep.dat"});
}

} // namespace
