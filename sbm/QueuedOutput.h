#pragma once

#include <sys/uio.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace MeshImporterExporter_sbm {

// The bytes of a file on their way to its descriptor. Small pieces are
// gathered in buffers of kBufferSize bytes; large ones that already lie in
// memory in the file's form are not copied but handed to the system beside
// the gathered bytes before them (one writev). Once more than one buffer's
// worth is under way, the writes go on a thread of their own, so that the
// caller turns the next piece into the file's form while the last is being
// written.
//
// Memory handed to Write must stay unchanged until Finish or Abandon has
// returned. A failed write is remembered: Failed() then answers true, later
// pieces are dropped, and Finish answers false.
class QueuedOutput {
public:
    static constexpr std::size_t kBufferSize = 0x400000;
    // Pieces of at least this many bytes are written from where they lie.
    static constexpr std::size_t kDirectSize = 0x10000;

    explicit QueuedOutput(int fd);
    QueuedOutput(const QueuedOutput&) = delete;
    QueuedOutput& operator=(const QueuedOutput&) = delete;
    ~QueuedOutput() { Abandon(); }

    void Write(const void* source, std::size_t n);
    // Room for n bytes (at most kBufferSize) to be filled and then handed on
    // with Commit(n).
    unsigned char* Space(std::size_t n);
    void Commit(std::size_t n) noexcept { pending += n; }

    bool Failed() const noexcept;
    // Writes what is left and waits for every write. True when all succeeded.
    bool Finish() noexcept;
    // Drops what is not yet written and waits for the writes under way.
    void Abandon() noexcept;

private:
    static constexpr int kBuffers = 2;
    struct Job {
        int buffer;             // -1: none
        std::size_t bufferBytes;
        const void* direct;     // written after the buffer's bytes
        std::size_t directBytes;
    };

    // Hands the current buffer's bytes (and a direct piece) on, then takes a
    // free buffer for what follows.
    void Submit(const void* direct, std::size_t directBytes);
    void Run(const Job& job) noexcept;
    void WriterLoop() noexcept;
    bool WriteAll(iovec* parts, int count) noexcept;

    const int fd;
    std::unique_ptr<unsigned char[]> storage; // kBuffers buffers
    int current = 0;
    std::size_t pending = 0;

    // Shared with the writing thread.
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool busy[kBuffers] = {};
    bool failed = false;
    bool stopping = false;
    std::thread writer;
};

} // namespace MeshImporterExporter_sbm
