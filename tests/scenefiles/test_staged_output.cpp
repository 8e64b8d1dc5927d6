// How the scene writer puts files in place: all of one write or nothing,
// links followed, modes kept, buffers named per write.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "scenefiles/StagedOutput.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
using scenefiles::StagedOutput;

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next check reads it.
void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, so a missing file fails a comparison with
// its expected content.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sorted names joined by spaces, so one comparison also catches a leftover staging file.
// Subfolders appear by name only.
std::string Listing(const QuorvelTest::ScratchFolder& folder) {
    std::string text;
    for (const std::string& name : folder.Names()) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Stages a glTF text naming a buffer after the staged file, as a glTF writer
// does; returns the buffer's name.
std::string StageGltf(StagedOutput& out, const std::string& content) {
    const fs::path staged(out.Path());
    // The buffer takes over the staged file's tag: model-Ab12Cd.gltf gives model-Ab12Cd.bin, in
    // the same folder.
    const std::string buffer = staged.stem().string() + ".bin";
    Write((staged.parent_path() / buffer).string(), content);
    // The content stands in both the text and the buffer, so a test can tell which write each of
    // them came from.
    Write(out.Path(), "{\"buffers\":[{\"uri\":\"" + buffer + "\"}]," + "\"content\":\"" + content + "\"}");
    return buffer;
}

TEST(StagedOutput, CompanionsGetNamesOfTheirOwnAndTheFileComesLast) {
    QuorvelTest::ScratchFolder folder("staged");
    const std::string target = folder.File("model.gltf");
    std::string firstBuffer;
    {
        // The inner block ends the object's life before the checks below, so they also cover what
        // its destructor does.
        StagedOutput first(target);
        ASSERT_EQ(first.Create(), "");
        EXPECT_TRUE(std::regex_match(fs::path(first.Path()).filename().string(), std::regex("model-[A-Za-z0-9]{6}\\.gltf")));
        firstBuffer = StageGltf(first, "one");
        EXPECT_FALSE(fs::exists(target)) << "nothing is in place before the commit";
        ASSERT_EQ(first.Commit(), "");
    }
    EXPECT_EQ(Read(folder.File(firstBuffer)), "one");
    EXPECT_NE(Read(target).find(firstBuffer), std::string::npos);

    // Two writes to one target at once: the one that commits last wins with
    // its complete pair, and no buffer nothing refers to stays behind.
    std::string secondBuffer;
    {
        // Both are staged while the target still names the first buffer. The third commits before
        // the second, so the second has to replace the text and buffer of a write that began after
        // it.
        StagedOutput second(target), third(target);
        ASSERT_EQ(second.Create(), "");
        ASSERT_EQ(third.Create(), "");
        secondBuffer = StageGltf(second, "two");
        StageGltf(third, "three");
        ASSERT_EQ(third.Commit(), "");
        ASSERT_EQ(second.Commit(), "");
    }
    EXPECT_NE(Read(target).find("\"two\""), std::string::npos);
    EXPECT_EQ(Read(folder.File(secondBuffer)), "two");
    // The buffer comes first in the listing because '-' sorts before '.', as in model-Ab12Cd.bin
    // and model.gltf.
    EXPECT_EQ(Listing(folder), secondBuffer + " model.gltf") << "old and lost buffers removed, staging gone";

    // A buffer the old file names without a write's tag is not ours to remove.
    Write(target, "{\"buffers\":[{\"uri\":\"model.bin\"}]}");
    // The replaced text refers to this file, but its name lacks the six-character tag, so the
    // commit must leave it alone.
    Write(folder.File("model.bin"), "theirs");
    StagedOutput fourth(target);
    ASSERT_EQ(fourth.Create(), "");
    StageGltf(fourth, "four");
    ASSERT_EQ(fourth.Commit(), "");
    EXPECT_EQ(Read(folder.File("model.bin")), "theirs");
}

TEST(StagedOutput, AWriteThatIsNotCommittedChangesNothing) {
    QuorvelTest::ScratchFolder folder("staged");
    const std::string target = folder.File("model.gltf");
    Write(target, "precious");
    {
        // Leaving the block without Commit makes the destructor responsible for removing both the
        // staged text and its buffer.
        StagedOutput out(target);
        ASSERT_EQ(out.Create(), "");
        StageGltf(out, "half");
    }
    EXPECT_EQ(Read(target), "precious");
    EXPECT_EQ(Listing(folder), "model.gltf");

    StagedOutput empty(target); // the writer wrote nothing
    ASSERT_EQ(empty.Create(), "");
    // Commit has to report an error here, as putting an empty result in place would destroy the
    // old content.
    EXPECT_NE(empty.Commit(), "");
    EXPECT_EQ(Read(target), "precious");
}

TEST(StagedOutput, ALinkIsFollowedAndTheModeKept) {
    QuorvelTest::ScratchFolder folder("staged");
    fs::create_directory(folder.path / "real");
    const std::string real = folder.File("real/model.glb");
    Write(real, "old");
    ::chmod(real.c_str(), 0600);
    // The link's text is relative and is resolved from the folder holding the link, not from the
    // working folder of the test.
    fs::create_symlink("real/model.glb", folder.path / "model.glb");
    StagedOutput out(folder.File("model.glb"));
    ASSERT_EQ(out.Create(), "");
    Write(out.Path(), "new");
    ASSERT_EQ(out.Commit(), "");
    EXPECT_TRUE(fs::is_symlink(folder.path / "model.glb"));
    EXPECT_EQ(Read(real), "new");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Listing(folder), "model.glb real");
}

TEST(StagedOutput, ATargetThatIsNoFileIsRefused) {
    QuorvelTest::ScratchFolder folder("staged");
    // A blocking write-only open of a FIFO waits for a reader, and there is none here, so Create
    // has to refuse it without such a wait.
    ASSERT_EQ(::mkfifo(folder.File("pipe.glb").c_str(), 0600), 0);
    fs::create_directory(folder.path / "folder.glb");
    for (const char* name : {"pipe.glb", "folder.glb", "missing/x.glb"}) {
        StagedOutput out(folder.File(name));
        const std::string error = out.Create();
        // rfind with position 0 tests for a prefix only, which leaves the reason after the colon
        // open.
        EXPECT_EQ(error.rfind("cannot write " + folder.File(name) + ": ", 0), 0u) << error;
    }
    EXPECT_EQ(Listing(folder), "folder.glb pipe.glb");
}

} // namespace
} // namespace scenetest
